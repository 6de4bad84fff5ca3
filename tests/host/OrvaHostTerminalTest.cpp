// orva-host at a real terminal, tried as a new user tries it: the host runs
// in a tmux session of the test's own, keys are typed into it and the screen
// is read back.
#include "OrvaHostRun.hpp"
#include "TmuxTerminal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kPrompt[] = "Menu item, @window item, or q to quit (? for help): ";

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
    // Started as a person starts it: no options, the input a terminal.
    const Terminal terminal(tmux, {"env", settings.Environment(), "ORVA_HOST_LANGUAGE=int", ORVA_HOST_EXE});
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
    EXPECT_EQ(terminal.ExitStatus(), 0) << terminal.Screen();
    // Switched off, on, and off again: the switch is stored as off.
    EXPECT_EQ(settings.Own(), "$AutoUpdate: 0\n");
}

} // namespace
