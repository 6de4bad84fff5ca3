// orva-host: loads an add-on bundle, starts it as the host application
// does, and puts it in front of a user: the person at the terminal, a
// script, or nobody (the menu is listed and the host ends).
#include "AddonSession.hpp"
#include "CrashReport.hpp"
#include "HostMenuBar.hpp"
#include "HostReport.hpp"
#include "HostTexts.hpp"
#include "ProjectDescription.hpp"
#include "screen/Screen.hpp"
#include "screen/Script.hpp"
#include "screen/ScriptUser.hpp"
#include "screen/TerminalUser.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

constexpr GSResModule kFirstResModule = 1;

enum ExitCode {
    kExitDone = 0,
    kExitAddonFailed = 1, // the add-on could not be started, or did not end cleanly
    kExitUsage = 2,
    kExitBadScript = 3,  // the script cannot be read or has a mistake
    kExitGaveUp = 4,     // a step of the script did not hold, or the input ended
    kExitBadProject = 5, // the project description cannot be read or has a mistake
};

enum class Mode { Chosen, Interactive, List, Script };

struct Options {
    std::string addon;
    std::string project;
    std::string script;
    Mode mode = Mode::Chosen; // by whether the input is a terminal
    bool help = false;
    bool version = false;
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
            if (!OptionValue(argc, argv, i, "PATH", options.addon, error))
                return false;
            continue;
        }
        if (arg == "--project") {
            if (!OptionValue(argc, argv, i, "FILE", options.project, error))
                return false;
            continue;
        }
        Mode mode = Mode::List;
        if (arg == "--script") {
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
    return true;
}

// The add-on built with this host, found from where the executable lies (in
// the build folder, even moved, or where it was installed); the build path
// otherwise.
std::string DefaultAddonPath() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (const char* relative : {ORVA_DEFAULT_ADDON_RELATIVE, ORVA_INSTALLED_ADDON_RELATIVE}) {
            const fs::path near = (exe.parent_path() / relative).lexically_normal();
            if (fs::exists(near, ec))
                return near.string();
        }
    return ORVA_DEFAULT_ADDON_ABSOLUTE;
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

} // namespace

int main(int argc, char** argv) {
    orva::CrashReport::Install();
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::cerr << "orva-host: " << error << '\n';
        return kExitUsage;
    }
    if (options.help) {
        std::cout << orva::Text(orva::HostText::HostUsage) << '\n';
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

    orva::MenuRegistry menus;
    std::unique_ptr<orva::AddonSession> session =
        orva::AddonSession::Start(options.addon.empty() ? DefaultAddonPath() : options.addon, APIAppl_Host,
                                  kFirstResModule, menus, error, &project);
    if (session == nullptr) {
        std::cerr << "orva-host: " << error << '\n';
        return kExitAddonFailed;
    }

    int result = kExitDone;
    switch (options.mode) {
    case Mode::List:
    case Mode::Chosen:
        orva::PrintAddon(std::cout, *session, menus);
        break;
    case Mode::Interactive: {
        std::cout << session->Name().ToUTF8() << '\n';
        orva::screen::TerminalUser user(STDIN_FILENO, std::cout);
        if (!Serve(user, menus))
            result = kExitGaveUp;
        break;
    }
    case Mode::Script: {
        std::cout << session->Name().ToUTF8() << '\n';
        orva::screen::ScriptUser user(std::move(script), std::cout);
        if (!Serve(user, menus) || user.Failed()) {
            if (user.Failed())
                std::cerr << "orva-host: " << user.Failure() << '\n';
            result = kExitGaveUp;
        }
        break;
    }
    }

    const GSErrCode freeData = session->End();
    if (freeData != NoError) {
        std::cerr << "orva-host: "
                  << orva::Format(orva::HostText::HostFreeDataFailed,
                                  {session->Name().ToUTF8(), std::to_string(freeData)})
                  << '\n';
        return kExitAddonFailed;
    }
    return result;
}
