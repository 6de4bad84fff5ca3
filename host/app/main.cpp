// orva-host: loads add-on bundles, starts them as the host application
// does, and puts them in front of a user: the person at the terminal, a
// script, or nobody (the menus are listed and the host ends).
#include "CrashReport.hpp"
#include "FileNearProgram.hpp"
#include "FreshSettings.hpp"
#include "HostMenuBar.hpp"
#include "HostReport.hpp"
#include "InterruptSignals.hpp"
#include "LoadedAddons.hpp"
#include "PageModuleLoader.hpp"
#include "ProjectDescription.hpp"
#include "StandardOutput.hpp"
#include "open/DesktopOpener.hpp"
#include "resources/HostTexts.hpp"
#include "screen/Screen.hpp"
#include "screen/Script.hpp"
#include "screen/ScriptUser.hpp"
#include "screen/TerminalUser.hpp"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr GSResModule kFirstResModule = 1;

enum ExitCode {
    kExitDone = 0,
    kExitAddonFailed = 1, // the add-on could not be started, or did not end cleanly
    kExitUsage = 2,
    kExitBadScript = 3,  // the script cannot be read or has a mistake
    kExitGaveUp = 4,     // a step of the script did not hold, or the input ended
    kExitBadProject = 5, // the project description cannot be read or has a mistake
    kExitNoPage = 6,     // --web: the page's module cannot be loaded, or its server cannot listen
};

enum class Mode { Chosen, Interactive, List, Script, Web };

struct Options {
    std::vector<std::string> addons; // bundles or add-ons folders, in the order given
    std::string project;
    std::string script;
    Mode mode = Mode::Chosen; // by whether the input is a terminal
    bool help = false;
    bool version = false;
    bool fresh = false;   // a settings folder of the run's own, no server
    bool details = false; // windows drawn with their details at a terminal too
    std::string port;     // --web: the page's port ("" or 0: one the system chooses)
    bool open = false;    // --web: the page's address handed to the opener
};

// The value of the option at argv[i], taken into value; false with a message
// when it is missing or the option was given before.
bool OptionValue(int argc, char** argv, int& i, const char* metavariable, std::string& value,
                 std::string& error) {
    const std::string option = argv[i];
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = orva::Format(orva::HostText::HostOptionNeedsValue, {option, metavariable});
        return false;
    }
    if (!value.empty()) {
        error = orva::Format(orva::HostText::HostOptionTwice, {option});
        return false;
    }
    value = argv[++i];
    return true;
}

// False with a one-line message in the host's language.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "--version") {
            if (argc != 2) {
                error = orva::Format(orva::HostText::HostAloneOption, {arg});
                return false;
            }
            (arg == "--help" ? options.help : options.version) = true;
            continue;
        }
        if (arg == "--addon") {
            std::string path;
            if (!OptionValue(argc, argv, i, "PATH", path, error))
                return false;
            options.addons.push_back(path);
            continue;
        }
        if (arg == "--project") {
            if (!OptionValue(argc, argv, i, "FILE", options.project, error))
                return false;
            continue;
        }
        if (arg == "--fresh" || arg == "--details") {
            bool& flag = arg == "--fresh" ? options.fresh : options.details;
            if (flag) {
                error = orva::Format(orva::HostText::HostOptionTwice, {arg});
                return false;
            }
            flag = true;
            continue;
        }
        if (arg == "--port") {
            if (!OptionValue(argc, argv, i, "N", options.port, error))
                return false;
            continue;
        }
        if (arg == "--open") {
            if (options.open) {
                error = orva::Format(orva::HostText::HostOptionTwice, {arg});
                return false;
            }
            options.open = true;
            continue;
        }
        Mode mode = Mode::List;
        if (arg == "--web") {
            mode = Mode::Web;
        } else if (arg == "--script") {
            if (!OptionValue(argc, argv, i, "FILE", options.script, error))
                return false;
            mode = Mode::Script;
        } else if (arg == "--interactive") {
            mode = Mode::Interactive;
        } else if (arg != "--list") {
            error = orva::Format(orva::HostText::HostUnknownOption, {arg});
            return false;
        }
        if (options.mode == mode) {
            error = orva::Format(orva::HostText::HostOptionTwice, {arg});
            return false;
        }
        if (options.mode != Mode::Chosen) {
            error = orva::Text(orva::HostText::HostModesExclusive);
            return false;
        }
        options.mode = mode;
    }
    if ((!options.port.empty() || options.open) && options.mode != Mode::Web) {
        error = orva::Format(orva::HostText::WebOptionNeedsWeb, {options.open ? "--open" : "--port"});
        return false;
    }
    return true;
}

// --port N: 0 to 65535; false with a message for anything else.
bool ParsePort(const std::string& text, std::uint16_t& port, std::string& error) {
    unsigned long value = 0;
    bool digits = !text.empty() && text.size() <= 5;
    for (char c : text)
        digits = digits && c >= '0' && c <= '9';
    if (digits)
        value = std::stoul(text);
    if (!digits || value > 65535) {
        error = orva::Format(orva::HostText::WebPortNotANumber, {text});
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

// The add-on built with this host, or the add-ons folder where it was
// installed, which is then told as missing.
std::string DefaultAddonPath() {
    return orva::FileNearProgram(ORVA_DEFAULT_ADDON_RELATIVE, ORVA_INSTALLED_ADDON_RELATIVE,
                                 orva::WhenNeitherExists::TellTheInstalled);
}

// Puts the user in front of the add-on's menus until the user quits or
// gives up; true when the user quit.
bool Serve(orva::screen::User& user, orva::MenuRegistry& menus) {
    orva::HostMenuBar bar(menus);
    orva::screen::Screen& screen = orva::screen::Screen::Get();
    screen.SetMenuBar(&bar);
    screen.SetUser(&user);
    const bool quit = screen.Serve();
    screen.SetUser(nullptr);
    screen.SetMenuBar(nullptr);
    return quit;
}

// Plays the script; done only when the host quit with every step played.
int PlayScript(orva::screen::Script script, orva::MenuRegistry& menus) {
    orva::screen::ScriptUser user(std::move(script), std::cout);
    const bool quit = Serve(user, menus);
    if (user.Failed())
        std::cerr << "orva-host: " << user.Failure() << '\n';
    return quit && user.Finished() && !user.Failed() ? kExitDone : kExitGaveUp;
}

// Starts the add-ons of the command line (the default add-on when none is
// given), telling each one that cannot be started; true when every one started.
bool StartAddons(const Options& options, orva::LoadedAddons& addons) {
    std::vector<std::string> errors;
    if (options.addons.empty())
        addons.Start(DefaultAddonPath(), errors);
    for (const std::string& path : options.addons)
        addons.Start(path, errors);
    for (const std::string& error : errors)
        std::cerr << "orva-host: " << error << '\n';
    return errors.empty();
}

void PrintNames(const orva::LoadedAddons& addons) {
    for (const auto& session : addons.Sessions())
        std::cout << session->Name().ToUTF8() << '\n';
}

// Ends the add-ons. A FreeData that fails is told, and is the run's result
// unless the run had already failed: that failure was told first and keeps
// its code.
int EndAddons(orva::LoadedAddons& addons, int result) {
    std::vector<std::string> errors;
    addons.End(errors);
    for (const std::string& line : errors)
        std::cerr << "orva-host: " << line << '\n';
    return errors.empty() || result != kExitDone ? result : kExitAddonFailed;
}

// The run; main checks what it wrote.
int Run(int argc, char** argv) {
    orva::CrashReport::Install();
    orva::InterruptSignals::Install();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::cerr << "orva-host: " << error << '\n';
        return kExitUsage;
    }
    if (options.help) {
        std::cout << orva::Text(orva::HostText::HostUsage) << "\n\n"
                  << orva::Text(orva::HostText::HostEnvironment) << '\n';
        return kExitDone;
    }
    if (options.version) {
        std::cout << "orva-host " << ORVA_HOST_VERSION << '\n';
        return kExitDone;
    }
    if (options.mode == Mode::Chosen)
        options.mode = ::isatty(STDIN_FILENO) ? Mode::Interactive : Mode::List;

    // A script with a mistake is reported before any add-on is started.
    orva::screen::Script script;
    if (options.mode == Mode::Script && !orva::screen::Script::Load(options.script, script, error)) {
        std::cerr << "orva-host: " << error << '\n';
        return kExitBadScript;
    }

    // The project, like the script, is read before any add-on is started.
    orva::Project project;
    if (options.project.empty()) {
        const char* fromEnvironment = std::getenv("ORVA_PROJECT");
        if (fromEnvironment != nullptr)
            options.project = fromEnvironment;
    }
    if (!options.project.empty() && !orva::LoadProjectDescription(options.project, project, error)) {
        std::cerr << "orva-host: " << error << '\n';
        return kExitBadProject;
    }

    // The page's server listens before any add-on is started, so that a port
    // that is taken is told at once.
    std::unique_ptr<orva::web::PageSession> web;
    if (options.mode == Mode::Web) {
        std::uint16_t port = 0;
        if (!options.port.empty() && !ParsePort(options.port, port, error)) {
            std::cerr << "orva-host: " << error << '\n';
            return kExitUsage;
        }
        web = orva::LoadPageSession(std::cout, error);
        if (!web || !web->Start(port, error)) {
            std::cerr << "orva-host: " << error << '\n';
            return kExitNoPage;
        }
        std::cerr << orva::Format(orva::HostText::WebAddress, {web->Address()}) << std::endl;
        if (options.open && !orva::StartDesktopOpener(web->Address()))
            std::cerr << "orva-host: "
                      << orva::Format(orva::HostText::WebOpenFailed, {orva::DesktopOpenerProgram()}) << '\n';
    }

    // Made before the add-ons start, and removed after they have ended.
    orva::FreshSettings fresh;
    if (options.fresh && !fresh.Start(error)) {
        std::cerr << "orva-host: " << orva::Format(orva::HostText::HostFreshFailed, {error}) << '\n';
        return kExitAddonFailed;
    }

    // An add-on that cannot be started is left out; the others run.
    orva::MenuRegistry menus;
    orva::LoadedAddons addons(menus, kFirstResModule, APIAppl_Host, &project);
    const bool addonsClean = StartAddons(options, addons);
    if (addons.Sessions().empty())
        return kExitAddonFailed;

    int result = kExitDone;
    switch (options.mode) {
    case Mode::List:
    case Mode::Chosen:
        for (const auto& session : addons.Sessions())
            orva::PrintAddon(std::cout, *session, menus);
        break;
    case Mode::Interactive: {
        PrintNames(addons);
        orva::screen::TerminalUser user(STDIN_FILENO, std::cout, nullptr, options.details);
        if (!Serve(user, menus))
            result = kExitGaveUp;
        break;
    }
    case Mode::Script:
        PrintNames(addons);
        result = PlayScript(std::move(script), menus);
        break;
    case Mode::Web:
        PrintNames(addons);
        if (!Serve(web->User(), menus))
            result = kExitGaveUp;
        web->End();
        break;
    }

    // An add-on that could not be started was told first, and decides the code.
    result = EndAddons(addons, addonsClean ? result : kExitAddonFailed);
    if (!fresh.Remove(error))
        std::cerr << "orva-host: "
                  << orva::Format(orva::HostText::HostFreshNotRemoved, {fresh.Folder(), error}) << '\n';
    // A host that a signal ended says so, whatever else the run met.
    if (const int signal = orva::InterruptSignals::Received())
        return orva::InterruptSignals::ExitCode(signal);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const int result = Run(argc, argv);
    return orva::output::Finish("orva-host", result, orva::Text(orva::HostText::HostOutputNotWritten));
}
