// orva-host at a real terminal, tried as a new user tries it: the host runs
// in a tmux session of the test's own, keys are typed into it and the screen
// is read back.
#include "OrvaHostRun.hpp"
#include "TmuxTerminal.hpp"

#include <gtest/gtest.h>

#include <sstream>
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
        {"@5 1", {"No window is open.\n"}, nullptr},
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

// What a new user met at a terminal and no longer meets: a menu number that
// is not there told as "no menu", keys that are no text echoed into a
// message, an alert drawn on the prompt's line, "?" and "q" refused at an
// alert, a window told as closed with item 0, empty items listed as texts,
// "?" taken as a file name; and, in French, the same in the host's words.
TEST(OrvaHostTerminalTest, TheRoughEdgesAreGone) {
    const std::string tmux = FindProgram("tmux");
    if (tmux.empty())
        GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    struct Case {
        const char* language;
        const char* prompt;
        const char* noMenuTwo;
        const char* alertPrompt;
        const char* alertHelp;
        const char* closed;
        const char* emptyItems;
        const char* folderLine;
        const char* saveHelp;
    } cases[] = {
        {"int", kPrompt, "There is only one menu, so there is no menu 2: type the item’s number alone",
         "Press Enter for “OK” (? for help): ",
         "Press Enter, or type 1 or q, to press the alert’s only button, “OK”.",
         "Window 32755 “OrvaSuiteLibrary” closed.\n", "│  Items without text: 11, 12, 13\n",
         "│  Folder: ", "Type the file’s name, or its path: a name alone is saved in the folder shown"},
        {"fra", "Commande de menu, @fenêtre élément, ou q pour quitter (? pour l’aide) : ",
         "Il n’y a qu’un seul menu, donc pas de menu 2 : tapez seulement le numéro de la commande",
         "Appuyez sur Entrée pour « OK » (? pour l’aide) : ",
         "Appuyez sur Entrée, ou tapez 1 ou q, pour appuyer sur le seul bouton de l’alerte, « OK ».",
         "La fenêtre 32755 « OrvaSuiteLibrary » s’est fermée.\n", "│  Éléments sans texte : 11, 12, 13\n",
         "│  Dossier : ",
         "Tapez le nom du fichier, ou son chemin : un nom seul est enregistré dans le dossier affiché"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The automatic check is off: the check below is the only one, and fails at once.
        SettingsFolder settings("$AutoUpdate: 0\n$Language_str: int\n");
        ScratchFolder home;
        ASSERT_TRUE(home.MakeFolder("Documents"));
        const Terminal terminal(tmux, {"env", settings.Environment(),
                                       std::string("ORVA_HOST_LANGUAGE=") + c.language, "HOME=" + home.Path(),
                                       "XDG_CONFIG_HOME=" + home.Path() + "/config",
                                       "ORVA_UPDATE_SERVER=http://127.0.0.1:9", ORVA_HOST_EXE});
        ASSERT_TRUE(terminal.Started());
        const std::string prompt = c.prompt;
        auto shows = [&](const std::string& part, std::size_t times = 1) {
            return terminal.WaitFor([&](const std::string& screen) { return Count(screen, part) >= times; });
        };
        ASSERT_TRUE(shows(prompt)) << terminal.Screen();

        terminal.Type("2.1");
        ASSERT_TRUE(shows(c.noMenuTwo)) << terminal.Screen();

        // Ctrl-L draws the screen again at once, before Enter, and what was
        // typed stays, to be edited on: "2.x", Backspace, "1" is "2.1".
        terminal.Press("2");
        terminal.Press(".");
        terminal.Press("x");
        terminal.Press("C-l");
        ASSERT_TRUE(terminal.WaitFor([&](const std::string&) {
            const std::string visible = terminal.Visible();
            return visible.rfind("┌─ Menu 32501", 0) == 0 &&
                   visible.find(prompt + "2.x") != std::string::npos &&
                   visible.find(c.noMenuTwo) == std::string::npos;
        })) << terminal.Visible();
        terminal.Press("BSpace");
        terminal.Type("1");
        ASSERT_TRUE(shows(c.noMenuTwo, 2)) << terminal.Screen();
        EXPECT_NE(terminal.Screen().find(prompt + "2.1\n"), std::string::npos) << terminal.Screen();
        // An arrow key is no menu item's name.
        terminal.Press("Up");
        terminal.Press("Enter");
        ASSERT_TRUE(shows(prompt, 5)) << terminal.Screen();

        // The check fails: its window closes and the alert comes, below the prompt.
        terminal.Type("3");
        ASSERT_TRUE(shows("┌─ ")) << terminal.Screen();
        ASSERT_TRUE(shows(c.closed)) << terminal.Screen();
        ASSERT_TRUE(shows(c.alertPrompt)) << terminal.Screen();
        terminal.Type("?");
        ASSERT_TRUE(shows(c.alertHelp)) << terminal.Screen();
        // q closes the alert, and the host's prompt, which waited, is there again.
        const std::size_t prompts = Count(terminal.Screen(), prompt);
        terminal.Type("q");
        ASSERT_TRUE(shows(prompt, prompts + 1)) << terminal.Screen();

        // The Information window as a person sees it; its items without
        // text are told with the details, which ? draws.
        terminal.Type("5");
        ASSERT_TRUE(shows("│   16  [ ")) << terminal.Screen();
        EXPECT_EQ(Count(terminal.Screen(), c.emptyItems), 0u) << terminal.Screen();
        terminal.Type("?");
        ASSERT_TRUE(shows(c.emptyItems)) << terminal.Screen();
        terminal.Type("16");
        ASSERT_TRUE(shows(c.folderLine + home.Path() + "/Documents\n")) << terminal.Screen();
        terminal.Type("?");
        ASSERT_TRUE(shows(c.saveHelp)) << terminal.Screen();
        terminal.Type("-");
        terminal.Type("1");
        terminal.Type("q");
        EXPECT_EQ(terminal.ExitStatus(), 0) << terminal.Screen();

        const std::string screen = terminal.Screen();
        EXPECT_EQ(screen.find("No menu item begins"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Aucune commande de menu"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("“”"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("« »"), std::string::npos) << screen;
        EXPECT_FALSE(home.Exists("Documents/?"));
        // Every frame starts on a line of its own.
        std::istringstream lines(screen);
        for (std::string line; std::getline(lines, line);)
            for (const char* frame : {"┌─", "└─"})
                EXPECT_TRUE(line.find(frame) == 0 || line.find(frame) == std::string::npos) << line;
    }
}

} // namespace

namespace {

// The beginning of a text finds a menu item or a button whatever its case,
// in every alphabet, and a window takes q and x for its Cancel: in French,
// “à propos” picks “À propos de la Bibliothèque OrvaSuite…”, “INF” the
// Information window, whose “annuler” is its Cancel button.
TEST(OrvaHostTerminalTest, ItemsAndButtonsAreFoundByTheBeginningOfTheirTextInAnyCase) {
    const std::string tmux = FindProgram("tmux");
    if (tmux.empty())
        GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    SettingsFolder settings("$AutoUpdate: 0\n$Language_str: fra\n");
    const Terminal terminal(tmux, {"env", settings.Environment(), "ORVA_HOST_LANGUAGE=fra",
                                   "ORVA_UPDATE_SERVER=http://127.0.0.1:9", ORVA_HOST_EXE});
    ASSERT_TRUE(terminal.Started());
    const std::string prompt = "Commande de menu, @fenêtre élément, ou q pour quitter (? pour l’aide) : ";
    // The end of a window's prompt, which the terminal's width may have wrapped.
    const std::string windowPrompt = "sélectionner (? pour l’aide) : ";
    auto shows = [&](const std::string& part, std::size_t times) {
        return terminal.WaitFor([&](const std::string& screen) { return Count(screen, part) >= times; });
    };
    ASSERT_TRUE(shows(prompt, 1)) << terminal.Screen();

    terminal.Type("à propos");
    ASSERT_TRUE(shows("┌─ Fenêtre 32500 « ", 1)) << terminal.Screen();
    ASSERT_TRUE(shows(windowPrompt, 1)) << terminal.Screen();
    terminal.Type("Ok");
    ASSERT_TRUE(shows("s’est fermée avec l’élément 1.", 1)) << terminal.Screen();

    // Each closes the window with its Cancel, item 2.
    std::size_t windows = 0;
    for (const char* cancel : {"annuler", "q", "x", "ANN"}) {
        SCOPED_TRACE(cancel);
        terminal.Type("INF");
        ASSERT_TRUE(shows("┌─ Fenêtre 32501 « ", ++windows)) << terminal.Screen();
        ASSERT_TRUE(shows(windowPrompt, windows + 1)) << terminal.Screen();
        terminal.Type(cancel);
        ASSERT_TRUE(shows("s’est fermée avec l’élément 2.", windows)) << terminal.Screen();
    }
    // No window is open for @: it says so.
    terminal.Type("@7");
    ASSERT_TRUE(shows("Aucune fenêtre n’est ouverte.\n", 1)) << terminal.Screen();
    terminal.Type("q");
    EXPECT_EQ(terminal.ExitStatus(), 0) << terminal.Screen();
    EXPECT_EQ(terminal.Screen().find("Aucune commande de menu"), std::string::npos) << terminal.Screen();
}

} // namespace
