// Scripts: their parsing, and the script user playing them against the
// demonstration menu, passing and failing with the line and what was seen.
#include "DemoMenu.hpp"

#include "screen/ScriptUser.hpp"

#include "ScratchFolder.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace dgtest;
using orva::screen::Script;
using orva::screen::ScriptUser;

// Plays scripts against the demonstration menus. The menus are members and not locals of Play, so
// a test can read afterwards what the script did to them, such as the picks or the saved path.
class ScriptFixture : public DialogFixture {
protected:
    // The outcome of a run, kept as plain values because the player is gone when Play returns.
    struct Played {
        bool quit = false;
        std::string failure;
        std::string transcript;
    };

    Played Play(const std::string& text) { return Play(text, menu); }
    // Puts a player and a menu on the shared screen, serves until the script ends or fails, then
    // restores the fixture's user. Modeless windows left open by the script stay open, so a test
    // that plays several scripts has to close them itself.
    Played Play(const std::string& text, orva::screen::MenuBar& bar) {
        Script script;
        std::string error;
        // A text that does not parse is reported here but cannot stop the function, since ASSERT
        // does not work where a value is returned.
        EXPECT_TRUE(Script::Parse(text, "s.txt", script, error)) << error;
        std::ostringstream transcript;
        ScriptUser player(script, transcript);
        orva::screen::Screen& screen = orva::screen::Screen::Get();
        // The user and the menu must both be in place before Serve, which asks them for everything
        // that happens.
        screen.SetUser(&player);
        screen.SetMenuBar(&bar);
        Played played;
        played.quit = screen.Serve();
        // The player is a local, so the screen has to be given another user before Play returns.
        // The menu is detached as well.
        screen.SetMenuBar(nullptr);
        screen.SetUser(&user);
        played.failure = player.Failure();
        played.transcript = transcript.str();
        // Ties the two views together: the host quits exactly when the script has finished and has
        // not failed.
        EXPECT_EQ(played.quit, player.Finished() && !player.Failed());
        return played;
    }

    // New for each test, but shared by all the scripts one test plays: the check mark and the
    // picks carry over from one Play to the next.
    DemoMenu menu;
    InputMenu inputs;
};

TEST(ScriptParse, RefusesStepsThatDoNotFitNamingTheLine) {
    struct Case {
        const char* text;
        // Null stands for the long list of forms that an "expect" step may take; the loop then
        // compares only its beginning.
        const char* error;
    } cases[] = {
        {"window 1\nfly away", "s.txt:2: unknown step “fly”"},
        {"window", "s.txt:1: wrong arguments; the step is written: window N"},
        {"\n\nwindow x", "s.txt:3: wrong arguments; the step is written: window N"},
        {"click 1 2", "s.txt:1: wrong arguments; the step is written: click I"},
        {"press 4", "s.txt:1: wrong arguments; the step is written: press B"},
        {"select",
         "s.txt:1: wrong arguments; the step is written: select I R | select I \"TEXT\" | select I"},
        {"select 3 \"\"",
         "s.txt:1: wrong arguments; the step is written: select I R | select I \"TEXT\" | select I"},
        {"select 3 0",
         "s.txt:1: wrong arguments; the step is written: select I R | select I \"TEXT\" | select I"},
        {"type 3", "s.txt:1: wrong arguments; the step is written: type I \"TEXT\""},
        {"type 3 hello", "s.txt:1: wrong arguments; the step is written: type I \"TEXT\""},
        {"check", "s.txt:1: wrong arguments; the step is written: check I"},
        {"uncheck 3 4", "s.txt:1: wrong arguments; the step is written: uncheck I"},
        {"expect item 3 chosen", nullptr},
        {"expect item 3 text contains", nullptr},
        {"expect text contains", nullptr},
        {"choose path", "s.txt:1: wrong arguments; the step is written: choose \"PATH\" [filter K]"},
        {"choose \"p\" filter", "s.txt:1: wrong arguments; the step is written: choose \"PATH\" [filter K]"},
        {"wait -1",
         "s.txt:1: wrong arguments; the step is written: wait S | wait window N S | wait closed N S"},
        {"wait window 3",
         "s.txt:1: wrong arguments; the step is written: wait S | wait window N S | wait closed N S"},
        {"menu", "s.txt:1: wrong arguments; the step is written: menu N | menu \"TITLE\""},
        {"cancel now", "s.txt:1: wrong arguments; the step is written: cancel"},
        {"replace", "s.txt:1: wrong arguments; the step is written: replace yes | replace no"},
        {"replace maybe", "s.txt:1: wrong arguments; the step is written: replace yes | replace no"},
        {"expect item 3 purple", nullptr},
        {"expect title Ten", nullptr},
        {"expect item 3 row 1 colour 5", nullptr},
        {"window 1\n\"window\" 2", "s.txt:2: unknown step “window”"},
        {"window 1\nexpect item 4 text \"unclosed",
         "s.txt:2: expected a closing quote, found the end of the line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Script script;
        std::string error;
        // One bad step refuses the whole script, even when the steps before it are well formed.
        EXPECT_FALSE(Script::Parse(c.text, "s.txt", script, error));
        if (c.error != nullptr)
            EXPECT_EQ(c.error, error);
        else
            EXPECT_EQ(0u, error.find("s.txt:1: wrong arguments; the step is written: expect title \"T\""));
    }
    Script script;
    std::string error;
    // The file is not read at all, so the message names the path without a line.
    EXPECT_FALSE(Script::Load("/nonexistent/script.txt", script, error));
    EXPECT_EQ("The script /nonexistent/script.txt cannot be read.", error);
}

// Goes once through the demonstration menu: a check mark toggled, a modal window, an alert, a save
// dialog, and a modeless window opened by a timer.
TEST_F(ScriptFixture, PlaysMenusWindowsListsAlertsSaveDialogsAndWaits) {
    ScratchFolder folder;
    ::setenv("ORVA_SCRIPT_TEST_DIR", folder.Path().c_str(), 1);
    const Played played = Play(R"(# every kind of step
menu 5
expect title "Demo"
expect items 6
expect item 2 unchecked
expect item 6 disabled
pick 2
expect item 2 checked
pick 1
window 10
expect title "Ten"
expect size 300 200
expect item 7 hidden
expect item 6 disabled
expect item 4 text "Note"
expect item 4 contains "ot"
expect item 3 rows 2
expect item 3 selected 1
expect item 3 row 1 icon 51
expect item 3 row 2 text "b"
expect focus none
click 2
select 3 2
expect item 4 text "b chosen"
click 1
expect no window 10
pick 4
alert
expect title "Careful"
expect text "Danger ahead"
expect small ""
expect buttons 2
expect button 2 "Stop"
press 2
pick 5
save
expect title "Save the notes"
expect name "notes.txt"
expect filters 0
choose "${ORVA_SCRIPT_TEST_DIR}/mine.txt"
pick 3
wait window 20 5
expect item 2 text "Status"
click 1
wait closed 20 5
)");
    EXPECT_TRUE(played.quit) << played.failure << "\n" << played.transcript;
    EXPECT_EQ("", played.failure);
    // The picks in script order, each recorded once.
    EXPECT_EQ((std::vector<short>{2, 1, 4, 5, 3}), menu.picks);
    // Toggled a single time from its starting value, false.
    EXPECT_TRUE(menu.checked);
    // The variable in the chosen path was replaced by the folder before the dialog took it.
    EXPECT_EQ(folder.Path() + "/mine.txt", menu.saved);
    // The transcript shows each step and what was shown.
    for (const char* part : {"▶ line 9: pick 1", "┌─ Window 10 “Ten”, modal, 300 × 200", "[Flag] “a”",
                             "Window 10 “Ten” closed with item 1.", "Alert: Careful", "[2] “Stop”",
                             "Save dialog: Save the notes", "Window 20 “Twenty”, 200 × 100",
                             "The script has finished: every step held."})
        EXPECT_NE(std::string::npos, played.transcript.find(part)) << part << "\n" << played.transcript;
}

// Works on the input items of window 40. Values are checked twice: by steps while the window is
// open, and in the text the callback stores when OK closes it.
TEST_F(ScriptFixture, TypesTicksAndChoosesInAWindowsInputItemsAndReadsTheirValues) {
    ::setenv("ORVA_SCRIPT_NAME", "Zoë", 1);
    // Typing 12 in a field that runs from 1 to 10 brings up an alert, which must be answered
    // before the next step, and the field keeps 1. "1,255" is accepted with a comma and reads back
    // as 1.26. Selecting radio button 8 clears 7; "hel" then finds “Hello”, so a text may be the
    // beginning of a choice in other case.
    const Played played = Play(R"(menu "Inputs"
pick 1
window 40
expect item 3 value "Anna"
expect item 4 value "1"
expect item 5 value "0.00"
expect item 6 checked
expect item 7 checked
expect item 8 unchecked
expect item 7 chosen 1
expect item 10 chosen 1
expect item 10 value "Best wishes"
type 3 "${ORVA_SCRIPT_NAME}"
expect item 3 value "${ORVA_SCRIPT_NAME}"
expect item 12 text contains "3"
# what the field cannot take is told, and the field keeps its value
type 4 "12"
alert
expect title "Entry not accepted"
expect text contains "outside the range"
expect small "Type a whole number from 1 to 10. The field keeps “1”."
press 1
expect item 4 value "1"
type 4 "7"
type 5 "1,255"
expect item 5 value "1.26"
uncheck 6
expect item 6 unchecked
select 8
expect item 7 unchecked
expect item 7 chosen 2
select 7 "hel"
expect item 8 unchecked
select 10 "bye"
expect item 10 chosen 2
select 10 3
expect item 10 value "Best regards"
expect item 12 text "changed 10"
check 6
click 1
expect no window 40
)",
                               inputs);
    EXPECT_TRUE(played.quit) << played.failure << "\n" << played.transcript;
    // The name, the whole number, the real number, check box 6, radio button 8 and the pop-up row.
    // The check box is 1 because it was ticked again before OK, and the radio button is 0 because
    // 7 was chosen last.
    EXPECT_EQ("Zoë|7|1.26|1|0|3", inputs.kept);
    // The transcript draws the values, the marks and the chosen rows.
    for (const char* part :
         {"“Zoë”  (at most 8 characters)", "7  (from 1 to 10)", "☐ “Greet”", "◉ “Hello”  (group 1)",
          "○ “Hi”  (group 1)", "“Best regards”", "●  3  “Best regards”", "┌─ Alert: Entry not accepted"})
        EXPECT_NE(std::string::npos, played.transcript.find(part)) << part << "\n" << played.transcript;
}

// What a web session records a person typing comes back as typed, and the
// transcript shows its step as it was written: no escape, quote or "${" of
// the text is read as a variable or lost.
TEST_F(ScriptFixture, ATextWrittenAsAScriptWritesItIsTypedBackAsItWas) {
    // Were any of them read as a variable, the step would fail.
    ::unsetenv("NOPE");
    ::unsetenv("NO");
    // Variants of a dollar sign and braces, then a quote, a backslash and a tab, and the empty
    // text. The field takes at most 8 characters and "$${NOPE}" uses all of them, so a longer text
    // would not fit.
    for (const std::string text : {"${NOPE}", "$${NOPE}", "$$${NO}", "a${", "${}", "$", "\"q\\\t", ""}) {
        SCOPED_TRACE(text);
        // The result already has its quotes, so it can be put into a step as it is.
        const std::string written = orva::screen::ScriptText(text);
        // The written form is read twice, by the "type" step and by the "expect" step, and once
        // more independently below through what the window kept.
        const Played played = Play("menu 6\npick 1\nwindow 40\ntype 3 " + written + "\nexpect item 3 value " +
                                       written + "\nclick 1\n",
                                   inputs);
        EXPECT_TRUE(played.quit) << played.failure << "\n" << played.transcript;
        // The name is the part before the first "|", so none of the texts above may contain that
        // character.
        EXPECT_EQ(inputs.kept.substr(0, inputs.kept.find('|')), text);
        // The line end belongs to the search, so anything added after the text would be noticed.
        EXPECT_NE(played.transcript.find("line 4: type 3 " + written + "\n"), std::string::npos)
            << played.transcript;
    }
}

// Covers wrong values, steps that do not suit the kind of item, an ambiguous choice and an alert
// that is still up.
TEST_F(ScriptFixture, FailsOnAnInputItemNamingTheLineAndWhatWasSeen) {
    struct Case {
        const char* steps; // after "menu 6", "pick 1", "window 40"
        const char* failure;
    } cases[] = {
        {"expect item 3 value \"Bob\"",
         "s.txt:4: expected the value of item 3 to read “Bob”, but it reads “Anna”"},
        {"expect item 3 text contains \"Bob\"",
         "s.txt:4: expected item 3 to contain “Bob”, but it reads “Anna”"},
        {"expect item 1 value \"OK\"",
         "s.txt:4: item 1 shows no value (kind: button); values are read of fields and pop-up menus"},
        {"expect item 10 chosen 3", "s.txt:4: expected the choice of item 10 to be 3, but it is 1"},
        {"expect item 9 chosen 1", "s.txt:4: expected the choice of item 9 to be 1, but it is none"},
        {"expect item 6 unchecked", "s.txt:4: expected item 6 to be unchecked, but it is checked"},
        {"type 1 \"x\"",
         "s.txt:4: the step could not be done: Item 1 takes no typing (kind: button); only text and number "
         "fields do."},
        {"uncheck 7",
         "s.txt:4: the step could not be done: The radio button 7 is cleared by choosing another one of its "
         "group."},
        {"select 10 \"Best\"", "s.txt:4: the step could not be done: Several choices of item 10 begin with "
                               "“Best”: 1 “Best wishes”, "
                               "3 “Best regards”. Type more of it."},
        {"type 4 \"x\"\nclick 1",
         "s.txt:5: an alert is up: ““x” is not a whole number.”; answer it with “press B” first"},
        {"type 4 \"x\"\nalert\nexpect text contains \"zz\"",
         "s.txt:6: expected the alert’s text to contain “zz”, but it reads ““x” is not a whole number.”"},
        {"expect title \"${ORVA_NO_SUCH_VARIABLE}\"",
         "s.txt:4: the environment has no variable for ${ORVA_NO_SUCH_VARIABLE}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const Played played = Play(std::string("menu 6\npick 1\nwindow 40\n") + c.steps, inputs);
        EXPECT_FALSE(played.quit);
        // The whole message is compared: the line, what was expected and what was seen instead.
        EXPECT_EQ(c.failure, played.failure);
        // Window 40 is modal and was open when the script failed, so it must have been closed on
        // the way out.
        EXPECT_EQ(nullptr, orva::screen::Screen::Get().Asking());
    }
}

// Covers the other faults: the wrong window, alert or dialog, steps made while something else
// waits, scripts that end too early, and waits that cannot succeed.
TEST_F(ScriptFixture, FailsNamingTheLineAndWhatWasSeen) {
    struct Case {
        const char* script;
        const char* failure;
    } cases[] = {
        {"menu 5\npick 1\nwindow 30",
         "s.txt:3: expected window 30, but window 10 “Ten” is waiting for input"},
        {"menu 5\npick 1\nwindow 10\nexpect item 4 text \"X\"",
         "s.txt:4: expected item 4 to read “X”, but it reads “Note”"},
        {"menu 5\npick 1\nwindow 10\nexpect item 4 contains \"zz\"",
         "s.txt:4: expected item 4 to contain “zz”, but it reads “Note”"},
        {"menu 5\npick 1\nwindow 10",
         "s.txt:3: the script has ended, but window 10 “Ten” is waiting for input"},
        {"menu 5\npick 1\nwindow 10\nclick 7", "s.txt:4: the step could not be done: Item 7 is hidden."},
        {"menu 5\npick 1\nwindow 10\nexpect item 7 shown",
         "s.txt:4: expected item 7 to be shown, but it is hidden"},
        {"menu 5\npick 1\nwindow 10\nexpect item 3 selected 2",
         "s.txt:4: expected the selected row of list 3 to be 2, but it is 1"},
        {"menu 5\npick 1\nwindow 10\nexpect item 3 row 2 icon 51",
         "s.txt:4: expected the icon of row 2 of list 3 to be 51, but it is 0"},
        {"menu 5\npick 1\nwindow 10\nexpect item 2 checked",
         "s.txt:4: item 2 has no check mark (kind: button); “checked” and “unchecked” are for check boxes, "
         "radio buttons and menu items"},
        {"menu 5\npick 1\nwindow 10\nexpect item 40 text \"\"", "s.txt:4: 10 “Ten” has no item 40."},
        {"menu 5\npick 1\nalert", "s.txt:3: expected an alert, but window 10 “Ten” is waiting for input"},
        {"menu 5\npick 1\nwindow 10\npick 2",
         "s.txt:4: the step could not be done: Window 10 “Ten” is waiting for an answer first."},
        {"menu 5\npick 1\nwindow 10\nquit", "s.txt:4: cannot quit: window 10 “Ten” is waiting for input"},
        {"menu 5\npick 4\nwindow 10", "s.txt:3: expected window 10, but an alert is up: “Danger ahead”"},
        {"menu 5\npick 4\nalert\npress 3", "s.txt:4: the alert has no button 3"},
        {"menu 5\npick 4\nalert\nclick 1",
         "s.txt:4: an alert is up: “Danger ahead”; answer it with “press B” first"},
        {"menu 5\npick 4\nalert\nexpect name \"x\"",
         "s.txt:4: this check is about the save dialog, but the steps are about the alert"},
        {"menu 5\npick 4", "s.txt:2: the script has ended, but an alert is up: “Danger ahead”"},
        {"menu 5\npick 5\nsave\nchoose \"${ORVA_NO_SUCH_VARIABLE}/x\"",
         "s.txt:4: the environment has no variable for ${ORVA_NO_SUCH_VARIABLE}"},
        {"menu 5\npick 5\nsave\nchoose \"x\" filter 2",
         "s.txt:4: there is no file type 2; the dialog offers 0"},
        {"menu 5\npick 5\nsave\nexpect name \"other.txt\"",
         "s.txt:4: expected the offered name to read “other.txt”, but it reads “notes.txt”"},
        {"menu 5\npick 5\nsave\npress 1", "s.txt:4: the save dialog “Save the notes” is up; answer it with "
                                          "“choose \"PATH\"” or “cancel” first"},
        {"menu 5\nexpect item 2 checked", "s.txt:2: expected item 2 to be checked, but it is unchecked"},
        {"menu 5\nexpect item 1 text \"Close ten\"",
         "s.txt:2: expected item 1 to read “Close ten”, but it reads “Open ten”"},
        {"menu 9", "s.txt:1: there is no menu 9"},
        // The host ends at quit: what follows is never played.
        {"menu 5\nquit\nexpect item 2 checked", "s.txt:3: this step cannot be played: the run ends with the "
                                                "quit step of line 2; the host is waiting "
                                                "for a command and no window is open"},
        {"menu 5\npick 6", "s.txt:2: the step could not be done: no such item"},
        {"click 1", "s.txt:1: no window has been named; write “window N” first"},
        {"pick 1", "s.txt:1: no menu has been named; write “menu N” first"},
        {"press 1",
         "s.txt:1: there is no alert to answer: the host is waiting for a command and no window is open"},
        {"cancel",
         "s.txt:1: there is no save or folder dialog to answer: the host is waiting for a command and no "
         "window is open"},
        {"replace yes",
         "s.txt:1: no save dialog asks whether to replace a file: the host is waiting for a command and no "
         "window is open"},
        {"menu 5\npick 5\nsave\nreplace no",
         "s.txt:4: the save dialog “Save the notes” is up; answer it with "
         "“choose \"PATH\"” or “cancel” first"},
        {"expect title \"x\"",
         "s.txt:1: this check is about a window or a menu, but the steps are about nothing (no "
         "window, alert, dialog or menu has been named yet)"},
        // Nothing could ever open the window: the wait fails at once.
        {"wait window 20 30",
         "s.txt:1: window 20 cannot appear any more: nothing is left that could open it; the "
         "host is waiting for a command and no window is open"},
        {"menu 5\npick 3\nwait window 20 5\nwindow 10",
         "s.txt:4: expected window 10, but the host is waiting for a command; open windows: 20 “Twenty”"},
        {"menu 5\npick 3\nwait window 20 5\nexpect no window 20",
         "s.txt:4: expected no window 20, but 20 “Twenty” is open"},
        {"menu 5\npick 3\nwait window 20 5\nclick 1\nexpect item 2 text \"\"",
         "s.txt:5: the window the steps are about has closed; name the next one with “window N”"},
    };
    // All cases share one DemoMenu. The case that expects item 2 to be unchecked depends on no
    // earlier case toggling it; the one "pick 2" above it is refused because window 10 is open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Played played = Play(c.script);
        EXPECT_FALSE(played.quit);
        EXPECT_EQ(c.failure, played.failure);
        // The failure is also written to the transcript, with the same wording as Failure returns.
        EXPECT_NE(std::string::npos, played.transcript.find(std::string("SCRIPT FAILED: ") + c.failure));
        // The run unwound: no modal window is left waiting.
        EXPECT_EQ(nullptr, orva::screen::Screen::Get().Asking());
        // Modeless window 20 is not closed by the failure. Left open, it would appear in the next
        // case's messages, several of which say that no window is open.
        for (const orva::dg::Dialog* window : Manager().ShownWindows())
            DGModelessClose(window->Id());
    }
}

// The save dialog asks before it replaces a file; a step answers, and the
// steps after it go on from there, each played once.
TEST_F(ScriptFixture, TheQuestionWhetherToReplaceAFileIsAnsweredByAStep) {
    ScratchFolder folder;
    // The file must exist before the script runs, since the question comes up only for a name that
    // is taken.
    ASSERT_TRUE(folder.Write("notes.txt", "mine"));
    ::setenv("ORVA_SCRIPT_TEST_DIR", folder.Path().c_str(), 1);
    // The dialog opens in the documents folder: here, the home folder.
    ::setenv("HOME", folder.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    // "replace no" returns to the same save dialog, so the next step is "save" again without a new
    // pick. other.txt does not exist, so choosing it closes the dialog without a question. A bare
    // name such as "notes.txt" is looked up in the folder the dialog shows.
    const Played played = Play(R"(menu 5
pick 5
save
expect folder "${ORVA_SCRIPT_TEST_DIR}"
choose "notes.txt"
replace no
save
expect name "notes.txt"
choose "${ORVA_SCRIPT_TEST_DIR}/other.txt"
expect item 2 unchecked
pick 5
save
choose "notes.txt"
replace yes
pick 2
)");
    EXPECT_TRUE(played.quit) << played.failure << "\n" << played.transcript;
    // Two picks of the save item, although the dialog was answered three times: refusing the
    // replacement did not pick it again.
    EXPECT_EQ((std::vector<short>{5, 5, 2}), menu.picks);
    // The second save comes last and overwrites the path of other.txt.
    EXPECT_EQ(folder.Path() + "/notes.txt", menu.saved);
    EXPECT_TRUE(menu.checked);
    // The step lines show that the answers and the steps after them were played at their own
    // places, and the box shows the question a person would see.
    for (const std::string& part :
         {std::string("▶ line 5: choose \"notes.txt\"\n"),
          std::string("┌─ Save the notes — replace the file?\n"),
          "│  A file named “notes.txt” is already in the folder " + folder.Path() +
              ". Replacing it overwrites what it holds.\n",
          std::string("│  [1] “Replace”   [2] “Cancel”\n"), std::string("▶ line 6: replace no\n"),
          std::string("▶ line 7: save\n"), std::string("▶ line 14: replace yes\n"),
          std::string("▶ line 15: pick 2\n")}) {
        const std::size_t at = played.transcript.find(part);
        EXPECT_NE(std::string::npos, at) << part << "\n" << played.transcript;
    }

    // The question names the full path, although the script gives only the file's name.
    const std::string question = "the save dialog asks whether to replace “" + folder.Path() + "/notes.txt”";
    struct Case {
        const char* script;
        std::string failure;
    } cases[] = {
        {"menu 5\npick 5\nsave\nchoose \"notes.txt\"\npick 2",
         "s.txt:5: " + question + "; answer it with “replace yes” or “replace no” first"},
        {"menu 5\npick 5\nsave\nchoose \"notes.txt\"\nsave",
         "s.txt:5: expected the save dialog, but " + question},
        {"menu 5\npick 5\nsave\nchoose \"notes.txt\"", "s.txt:4: the script has ended, but " + question},
    };
    // These runs still use the home folder set above, and notes.txt is still there, so each of
    // them meets the question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Played failed = Play(c.script);
        EXPECT_FALSE(failed.quit);
        // An unanswered question stops a following pick, is not taken for the save dialog, and
        // does not let the script end.
        EXPECT_EQ(c.failure, failed.failure);
    }
    EXPECT_EQ("mine", folder.Read("notes.txt")); // a save dialog writes nothing itself
}

TEST_F(ScriptFixture, AWaitGivesUpAtItsTimeLimit) {
    // A source that could fire but never does keeps the loop waiting.
    int fds[2];
    // Nothing is written to the pipe and its other end stays open, so the read end never becomes
    // readable.
    ASSERT_EQ(0, ::pipe(fds));
    // While this source is registered, something could still open the window. Without it the wait
    // would fail at once, with the message that the window cannot appear any more.
    const auto source =
        Platform::RunLoop::Main().AddFdSource(fds[0], Platform::RunLoop::kReadable, [](int, unsigned) {});
    const Played played = Play("wait window 20 0.2");
    // The source goes before its descriptor is closed, so the loop never watches a closed one.
    Platform::RunLoop::Main().RemoveFdSource(source);
    ::close(fds[0]);
    ::close(fds[1]);
    // The limit appears as the script wrote it, followed by what the host was doing at that
    // moment.
    EXPECT_EQ("s.txt:1: window 20 did not appear within 0.2 s; the host is waiting for a command and no "
              "window is open",
              played.failure);
}

TEST_F(ScriptFixture, AFailedScriptAnswersNothingMore) {
    const Played played = Play("menu 5\npick 1\nwindow 30\nclick 1\npick 4\npress 1");
    EXPECT_FALSE(played.quit);
    // Dialog 10 was closed with no item, and nothing further was picked.
    EXPECT_EQ(0, menu.lastResult);
    // The pick is recorded before its dialog opens, so item 1 is there even though the script
    // failed inside it.
    EXPECT_EQ(std::vector<short>{1}, menu.picks);
}

TEST_F(ScriptFixture, MessagesComeInTheHostsLanguage) {
    // Language 3 gives the German messages compared below.
    orva::SetHostLanguage(3);
    // The words of the script stay English in any host language; only what is reported about them
    // is translated.
    const Played played = Play("menu 5\npick 1\nwindow 10\nexpect item 4 text \"X\"");
    EXPECT_EQ("s.txt:4: Element 4: Text „X“ erwartet, er lautet aber „Note“", played.failure);
    // The transcript follows the language too, so a search for "▶ line" would find nothing here.
    EXPECT_NE(std::string::npos, played.transcript.find("▶ Zeile 2: pick 1"));
}

// The example script of the README, played against the demonstration menu.
TEST_F(ScriptFixture, TheReadmeExamplePlays) {
    std::ifstream in(std::string(ORVA_SOURCE_DIR) + "/README.md");
    std::stringstream readme;
    // Reads the whole file at once. If it could not be opened, the text stays empty and the checks
    // for the markers fail.
    readme << in.rdbuf();
    const std::string text = readme.str();
    // The opening fence is part of the marker, so the script starts right after it.
    const std::string begin = "<!-- example script: begin -->\n```\n";
    const std::size_t from = text.find(begin);
    // This marker starts with the closing fence, so the position found is where the script ends.
    const std::size_t to = text.find("```\n<!-- example script: end -->");
    // Both positions must be valid before the arithmetic below. Changing the markers or the blank
    // space around them in the README makes the test stop here.
    ASSERT_NE(std::string::npos, from);
    ASSERT_NE(std::string::npos, to);
    ScratchFolder folder;
    ::setenv("ORVA_EXAMPLE_DIR", folder.Path().c_str(), 1);
    // The length runs from the end of the opening marker to the closing fence, so neither fence is
    // parsed as a step.
    const Played played = Play(text.substr(from + begin.size(), to - from - begin.size()));
    EXPECT_TRUE(played.quit) << played.failure;
    // The example has to save under the name notes.txt in the folder given by ORVA_EXAMPLE_DIR; an
    // edit of the README that changes either needs the same change here.
    EXPECT_EQ(folder.Path() + "/notes.txt", menu.saved);
}

} // namespace
