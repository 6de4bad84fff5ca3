// orva-host at a real terminal, tried as a new user tries it: the host runs
// in a tmux session of the test's own, keys are typed into it and the screen
// is read back.
#include "OrvaHostRun.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char kPrompt[] = "Menu item, @window item, or q to quit (? for help): ";

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return folder + "/" + name;
    return std::string();
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// One tmux server on a socket in a scratch folder, with one window running
// the command; the server goes with the object.
class Terminal {
public:
    Terminal(const std::string& tmux, const std::vector<std::string>& command)
        : tmux_(tmux), socket_(folder_ / "tmux.socket") {
        std::vector<std::string> args = {"new-session", "-d", "-s", "host", "-x", "100", "-y", "50"};
        args.insert(args.end(), command.begin(), command.end());
        // The window stays when its program ends, so that its last words can be read.
        for (const char* word : {";", "set-option", "-t", "host", "remain-on-exit", "on"})
            args.push_back(word);
        started_ = Tmux(args).exitCode == 0;
    }
    ~Terminal() { Tmux({"kill-server"}); }

    bool Started() const { return started_; }
    // Types the text and presses Enter.
    void Type(const std::string& text) const {
        Tmux({"send-keys", "-t", "host", "-l", text});
        Tmux({"send-keys", "-t", "host", "Enter"});
    }
    // Everything the window showed, its history included, wrapped lines joined.
    std::string Screen() const { return Tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "host"}).out; }
    // Waits, a little at a time, until the screen satisfies done; false after ten seconds.
    bool WaitFor(const std::function<bool(const std::string&)>& done) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done(Screen())) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    ProgramRun Tmux(std::vector<std::string> args) const {
        args.insert(args.begin(), {"-u", "-f", "/dev/null", "-S", socket_});
        return RunProgram(tmux_, args, {"TERM=xterm-256color"});
    }

    ScratchFolder folder_;
    std::string tmux_;
    std::string socket_;
    bool started_ = false;
};

// The last menu drawn on the screen, from its heading to its end.
std::string LastMenu(const std::string& screen) {
    const std::size_t start = screen.rfind("┌─ Menu");
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = screen.find("└─", start);
    return screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(OrvaHostTerminalTest, ANewUserPicksFromTheMenuAndIsToldWhatWentWrong) {
    const std::string tmux = FindProgram("tmux");
    if (tmux.empty())
        GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    SettingsFolder settings;
    // Started as a person starts it: no options, the input a terminal. The
    // shell around it writes its exit status on the screen when it ends.
    const Terminal terminal(tmux, {"env", settings.Environment(), "ORVA_HOST_LANGUAGE=int", "sh", "-c",
                                   "\"$0\"; echo \"[exit status $?]\"", ORVA_HOST_EXE});
    ASSERT_TRUE(terminal.Started());
    auto prompts = [](std::size_t n) {
        return [n](const std::string& screen) { return Count(screen, kPrompt) >= n; };
    };

    ASSERT_TRUE(terminal.WaitFor(prompts(1))) << terminal.Screen();
    std::string screen = terminal.Screen();
    EXPECT_EQ(screen.rfind("OrvaSuiteLibrary 22.0 (AC220)\n┌─ Menu 32501 “OrvaSuite Library”\n", 0), 0u)
        << screen;
    EXPECT_NE(LastMenu(screen).find("│    4  ✓ Automatic update check\n"), std::string::npos) << screen;

    struct Step {
        const char* typed;
        std::vector<std::string> shown; // after what was typed, before the prompt comes back
        const char* itemFour;           // item 4 in the last menu drawn afterwards
    };
    const Step steps[] = {
        {"4", {}, "│    4    Automatic update check\n"},
        {"9", {"The menu “OrvaSuite Library” has no item 9; its items are numbered 1 to 5.\n"}, nullptr},
        {"reboot", {"No menu item begins with “reboot”.\n"}, nullptr},
        {"@5 1", {"No window 5 is open.\n"}, nullptr},
        {"?", {"Type the number of a menu item to pick it"}, nullptr},
        {"automatic", {}, "│    4  ✓ Automatic update check\n"},
        {"1.4", {}, "│    4    Automatic update check\n"},
    };
    std::size_t promptsSeen = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        terminal.Type(step.typed);
        ASSERT_TRUE(terminal.WaitFor(prompts(++promptsSeen))) << terminal.Screen();
        screen = terminal.Screen();
        // What was typed, at the end of the prompt before.
        const std::size_t answered = screen.find(std::string(kPrompt) + step.typed + "\n");
        ASSERT_NE(answered, std::string::npos) << screen;
        std::size_t at = answered;
        for (const std::string& part : step.shown) {
            at = screen.find(part, at);
            EXPECT_NE(at, std::string::npos) << part << "\n" << screen;
        }
        if (step.itemFour != nullptr) {
            EXPECT_NE(LastMenu(screen.substr(answered)).find(step.itemFour), std::string::npos) << screen;
        }
    }

    terminal.Type("q");
    ASSERT_TRUE(terminal.WaitFor([](const std::string& screen) {
        return screen.find("[exit status ") != std::string::npos;
    })) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find(std::string(kPrompt) + "q\n[exit status 0]\n"), std::string::npos)
        << terminal.Screen();
    // Switched off, on, and off again: the switch is stored as off.
    EXPECT_EQ(settings.Own(), "$AutoUpdate: 0\n");
}

} // namespace
