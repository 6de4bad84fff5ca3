// The terminal user, typed at through a pipe: what it draws, how it takes
// clicks, selections, alert answers and file names, and how it meets bad
// input and the end of input.
#include "DemoMenu.hpp"

#include "screen/LineInput.hpp"
#include "screen/TerminalUser.hpp"
#include "screen/TextDrawing.hpp"
#include "screen/WindowNames.hpp"

#include "ScratchFolder.hpp"

#include <fcntl.h>
#include <map>
#include <sstream>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace dgtest;
using orva::screen::TerminalUser;

class TerminalFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_EQ(0, ::pipe(fds_));
    }
    void TearDown() override {
        ::close(fds_[0]);
        if (fds_[1] >= 0)
            ::close(fds_[1]);
        DialogFixture::TearDown();
    }
    void Type(const std::string& text) {
        ASSERT_EQ(static_cast<ssize_t>(text.size()), ::write(fds_[1], text.data(), text.size()));
    }
    void EndInput() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    // Serves the typed input (or what input holds); the screen as the person saw it.
    bool Serve(std::string& screenText, std::string* transcriptText = nullptr, int input = -1,
               orva::screen::MenuBar* bar = nullptr) {
        std::ostringstream out;
        std::ostringstream transcript;
        bool quit = false;
        {
            TerminalUser person(input >= 0 ? input : fds_[0], out, &transcript);
            orva::screen::Screen& screen = orva::screen::Screen::Get();
            screen.SetUser(&person);
            screen.SetMenuBar(bar != nullptr ? bar : &menu);
            quit = screen.Serve();
            screen.SetMenuBar(nullptr);
            screen.SetUser(&user);
        }
        screenText = out.str();
        if (transcriptText != nullptr)
            *transcriptText = transcript.str();
        return quit;
    }
    // Whether the parts appear in this order.
    static ::testing::AssertionResult InOrder(const std::string& text,
                                              const std::vector<std::string>& parts) {
        std::size_t at = 0;
        for (const std::string& part : parts) {
            const std::size_t found = text.find(part, at);
            if (found == std::string::npos)
                return ::testing::AssertionFailure() << "missing after offset " << at << ": " << part << "\n"
                                                     << text;
            at = found + part.size();
        }
        return ::testing::AssertionSuccess();
    }

    DemoMenu menu;
    int fds_[2] = {-1, -1};
};

const char kHostPrompt[] = "Menu item, @window item, or q to quit (? for help): ";
const char kTenPrompt[] = "10 “Ten” — item to click, or list and row to select (? for help): ";

TEST_F(TerminalFixture, DrawsWindowsAndTakesClicksAndSelections) {
    Type("2\n1\n3 2\n1\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_EQ((std::vector<short>{2, 1}), menu.picks);
    EXPECT_EQ(1, menu.lastResult);
    EXPECT_TRUE(InOrder(shown, {"┌─ Menu 5 “Demo”",
                                "  1    Open ten",
                                "  6    Never  (disabled)",
                                kHostPrompt,
                                "2\n",
                                "  2  ✓ Toggle",
                                "┌─ Window 10 “Ten”, modal, 300 × 200",
                                "  1  button     “OK”",
                                "  3  list       rows: 2",
                                "●  1  [Flag] “a”",
                                "○  2  “b”",
                                "  5  picture    Logo",
                                "  6  button     “Off”  (disabled)",
                                "Hidden items: 7",
                                kTenPrompt,
                                "3 2\n",
                                "●  2  “b”",
                                "“b chosen”",
                                kTenPrompt,
                                "1\n",
                                "Window 10 “Ten” closed with item 1.",
                                kHostPrompt,
                                "q\n"}));
}

TEST_F(TerminalFixture, TypesIntoFieldsTicksBoxesAndChoosesRowsAndButtons) {
    InputMenu inputs;
    Type("1\n?\n3 Zoë\n4 12\n\n4 7\n6\n8\n10 bye\n10 3\n11 \"two\\nlines\"\n3 \"\"\n7 he\n1\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown, nullptr, -1, &inputs));
    EXPECT_EQ("|7|0.00|0|1|3", inputs.kept);
    EXPECT_TRUE(InOrder(shown, {"┌─ Window 40 “Forty”, modal, 360 × 240",
                                "  2  group box           “Person”",
                                "  3  text field          “Anna”  (at most 8 characters)",
                                "  4  whole-number field  1  (from 1 to 10)",
                                "  5  number field        0.00  (from 0.00 to 2.50)",
                                "  6  check box           ☑ “Greet”",
                                "  7  radio button        ◉ “Hello”  (group 1)",
                                "  8  radio button        ○ “Hi”  (group 1)",
                                " 10  pop-up menu         “Best wishes”",
                                "●  1  “Best wishes”",
                                "○  2  “Bye”",
                                "40 “Forty” — item, list and row, or field and text (? for help): ",
                                "Type the number of a field and what goes into it",
                                "3 Zoë\n",
                                "“Zoë”  (at most 8 characters)",
                                "4 12\n",
                                "┌─ Alert: Entry not accepted",
                                "“12” is outside the range of this field.",
                                "6\n",
                                "☐ “Greet”",
                                "8\n",
                                "◉ “Hi”  (group 1)",
                                "10 bye\n",
                                "“Bye”",
                                "10 3\n",
                                "●  3  “Best regards”",
                                "“two\n",
                                "lines”",
                                "7 he\n",
                                "Several choices of item 7 begin with “he”: 1 “Hello”, 3 “Hey”.",
                                "Window 40 “Forty” closed with item 1."}));
}

TEST_F(TerminalFixture, BadInputGetsAClearMessageAndThePromptAgain) {
    ScratchFolder folder;
    // The save dialog opens in the documents folder, here the home folder.
    ::setenv("HOME", folder.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    Type("bogus\ns\n@20 1\n6\n2.1\nopen\nx y z\n4\n3 9\n7\n?\n1\n" // menus, then window 10
         "4\n7\n\nq\n?\n2\n"                                       // the alert
         "5\n/nonexistent-folder/x.txt\n" +
         folder.Path() +
         "\n?\n-\n" // a save dialog, cancelled
         "5\nn.txt\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_EQ((std::vector<short>{1, 4, 5, 5}), menu.picks);
    EXPECT_EQ(folder.Path() + "/n.txt", menu.saved);
    const std::string savePrompt = "File name (Enter for “notes.txt”, - to cancel): ";
    const std::string alertPrompt = "Number of the button to press (? for help): ";
    EXPECT_TRUE(InOrder(
        shown,
        {kHostPrompt, "bogus\n", "No menu item begins with “bogus”.\n", kHostPrompt, "s\n",
         // Wrapped to the 80 columns of a screen whose width is not known.
         "Several menu items begin with “s”: “Start later”, “Save as”. Type more of the\n"
         "name, or the item’s number.\n",
         kHostPrompt, "@20 1\n", "No window is open.\n", kHostPrompt, "6\n", "no such item\n", kHostPrompt,
         // There is a menu, and the message says how to pick from it.
         "2.1\n",
         "There is only one menu, so there is no menu 2: type the item’s number alone, for\n"
         "example 2.\n",
         kHostPrompt, "open\n", "┌─ Window 10 “Ten”", kTenPrompt, "x y z\n",
         "No button of window 10 “Ten” begins with “x y z”.\n", kTenPrompt, "4\n",
         "Item 4 cannot be clicked (kind: text); only buttons can.\n", kTenPrompt, "3 9\n",
         "List 3 has no row 9; it has 2 rows.\n", kTenPrompt, "7\n", "Item 7 is hidden.\n", kTenPrompt, "?\n",
         "Type the number of a button to click it, for example 1, or the beginning of its\n", kTenPrompt,
         "1\n", "Window 10 “Ten” closed with item 1.\n", kHostPrompt, "4\n", "┌─ Alert: Careful",
         "│  Danger ahead", "│  [1] “Go on”   [2] “Stop”", alertPrompt, "7\n",
         "The alert has no button “7”.\n", alertPrompt, "\n", "The alert has no button “”.\n", alertPrompt,
         // No button of this alert only closes it.
         "q\n",
         "This alert has several buttons and none of them only closes it: type the number\n"
         "of the one to press.\n",
         alertPrompt, "?\n", "Type the number of the button to press, for example 1: 1 “Go on”, 2 “Stop”.\n",
         alertPrompt, "2\n", kHostPrompt, "5\n", "┌─ Save dialog: Save the notes",
         "Folder: " + folder.Path() + "\n", "Name: “notes.txt”", savePrompt, "/nonexistent-folder/x.txt\n",
         "The folder /nonexistent-folder does not exist.\n", savePrompt, folder.Path() + "\n",
         folder.Path() + " is a folder; a file name is needed.\n", savePrompt,
         // Help, not a file named "?".
         "?\n", "Type the file’s name, or its path: a name alone is saved in the folder shown", folder.Path(),
         savePrompt, "-\n", kHostPrompt, "5\n", savePrompt, "n.txt\n", kHostPrompt, "q\n"}));
    EXPECT_FALSE(folder.Exists("?"));
}

TEST_F(TerminalFixture, AnAlertWithOneButtonTakesEnterAndTheEndOfInputGivesUp) {
    Type("1\n");
    EndInput();
    std::string shown;
    std::string transcript;
    EXPECT_FALSE(Serve(shown, &transcript));
    // Window 10 was waiting when the input ended: it closed with no item.
    EXPECT_EQ(0, menu.lastResult);
    EXPECT_TRUE(InOrder(
        shown, {kTenPrompt, "\nThe input has ended; the host gives up.\n", "Window 10 “Ten” closed.\n"}));
    EXPECT_EQ(shown, transcript); // the transcript holds what was shown and typed

    orva::screen::AlertView alert;
    alert.largeText = U("Saved.");
    alert.buttons[0] = U("OK");
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    ASSERT_EQ(5, ::write(fds[1], "\n?\nq\n", 5));
    std::ostringstream out;
    {
        TerminalUser person(fds[0], out);
        EXPECT_EQ(1, person.Alert(alert)); // Enter
        EXPECT_EQ(1, person.Alert(alert)); // help, then q
    }
    ::close(fds[0]);
    ::close(fds[1]);
    const std::string prompt = "Press Enter for “OK” (? for help): ";
    EXPECT_TRUE(
        InOrder(out.str(),
                {"┌─ Alert", "│  Saved.", "│  [1] “OK”", prompt, "\n", "┌─ Alert", prompt, "?\n",
                 "Press Enter, or type 1 or q, to press the alert’s only button, “OK”.\n", prompt, "q\n"}));
    EXPECT_EQ(out.str().find("has no button"), std::string::npos);
}

TEST_F(TerminalFixture, TheRunLoopTurnsWhileAModalWindowWaits) {
    // Window 10 can only close if the timer fires while it waits: the timer
    // types the answer once it sees the modal window asking (a busy machine
    // may take a while to open it), or gives up after five seconds.
    Type("1\n");
    bool modalWhenFired = false;
    int ticks = 0;
    Platform::RunLoop::Main().AddTimer(
        0.01, 0.01,
        [&](Platform::RunLoop::TimerId self) {
            modalWhenFired = orva::screen::Screen::Get().Asking() != nullptr;
            if (!modalWhenFired && ++ticks < 500)
                return;
            Platform::RunLoop::Main().RemoveTimer(self);
            Type("1\nq\n");
        },
        Platform::RunLoop::kCommonModes, Platform::RunLoop::TimeBase::Steady);
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_TRUE(modalWhenFired);
    EXPECT_EQ(1, menu.lastResult);
}

TEST_F(TerminalFixture, AWindowShownWhileThePersonTypesIsDrawnWithThePromptAgain) {
    Type("3\n");
    Platform::RunLoop::Main().AddTimer(
        0.05, 0.0, [&](auto) { Type("@20 1\nq\n"); }, Platform::RunLoop::kCommonModes,
        Platform::RunLoop::TimeBase::Steady);
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_TRUE(InOrder(shown, {kHostPrompt, "3\n", kHostPrompt, "\n┌─ Window 20 “Twenty”, 200 × 100",
                                "│    2  text       “Status”", "└─\n", kHostPrompt, "@20 1\n",
                                "Window 20 “Twenty” closed.\n"}));
}

// With one window open its number may be left out; a button goes by the
// beginning of its text too.
TEST_F(TerminalFixture, TheOnlyOpenWindowNeedsNoNumber) {
    for (const char* answer : {"@1", "@x", "@go", "@20 GO", "@20 x"}) {
        SCOPED_TRACE(answer);
        Type("3\n");
        Platform::RunLoop::Main().AddTimer(
            0.05, 0.0, [&](auto) { Type(std::string(answer) + "\nq\n"); }, Platform::RunLoop::kCommonModes,
            Platform::RunLoop::TimeBase::Steady);
        std::string shown;
        EXPECT_TRUE(Serve(shown));
        EXPECT_TRUE(InOrder(shown, {"┌─ Window 20 “Twenty”", kHostPrompt, std::string(answer) + "\n",
                                    "Window 20 “Twenty” closed"}));
        EXPECT_EQ(shown.find("not understood"), std::string::npos);
    }
}

// At a window's prompt a button goes by the beginning of its text, in any
// case; q and x click its Cancel (item 2); a window without one says so,
// and so does a beginning that names no button or several.
TEST_F(TerminalFixture, AWindowTakesAButtonsNameAndQOrXForItsCancel) {
    struct Case {
        short resource;
        const char* typed;
        short closedWith;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {10, "ok\n", 1, {}},
        {10, "CAN\n", 2, {}},
        {10, "q\n", 2, {}},
        {10, "x\n", 2, {}},
        {10,
         "o\nOFF\nst\ncancel\n",
         2,
         {"Several buttons of window 10 “Ten” begin with “o”: 1 “OK”, 6 “Off”. Type more of\nthe name, or "
          "the "
          "button’s number.\n",
          "Item 6 is disabled.\n", "No button of window 10 “Ten” begins with “st”.\n"}},
        {30,
         "q\nx\ndo\n",
         1,
         {"Window 30 “Thirty” has no Cancel button.\n", "Window 30 “Thirty” closes with one of its buttons: "
                                                        "type its number or the\nbeginning of its text.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        std::ostringstream out;
        Recorder recorder;
        recorder.answer = [](short message, short, short item) -> short {
            return message == DG_MSG_CLICK ? item : 0;
        };
        short result = 0;
        {
            TerminalUser person(fds_[0], out);
            orva::screen::Screen::Get().SetUser(&person);
            result = RunModal(c.resource, recorder);
            orva::screen::Screen::Get().SetUser(&user);
        }
        EXPECT_EQ(result, c.closedWith);
        EXPECT_TRUE(InOrder(out.str(), c.told));
    }
}

// What window 40 held when its button 1 closed it.
struct FortyClosed {
    short result = 0;
    std::string field; // field 3
    long checked = -1; // check box 6
    long radio = -1;   // radio button 8
    short chosen = -1; // the pop-up's row
};

// A line at a window's prompt is read by its first word: q and x alone are
// its Cancel; the number of a field, list, pop-up or radio button gives that
// item the rest of the line, even where a button's text begins with the
// whole line; any other line is the beginning of a button's text when one
// begins so, else a number first stays an item's.
TEST_F(TerminalFixture, ALineBothAnItemAndAButtonCouldTakeGoesByItsFirstWord) {
    struct Case {
        const char* button; // item 1's text
        const char* typed;
        std::string field;
        long checked;
        short chosen;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        // The field's number first: typed into it, not the button "3 copies".
        {"3 copies", "3 copies\n1\n", "copies", 1, 1, {}},
        // The pop-up's too: its row, not the button.
        {"10 bye", "10 bye\n1\n", "Anna", 1, 2, {}},
        // A check box takes no text, and there is no item 99: the button,
        // whatever its case.
        {"6 copies", "6 CO\n", "Anna", 1, 1, {}},
        {"99 pages", "99 pa\n", "Anna", 1, 1, {}},
        // No button begins so: the check box's number stays its own.
        {"OK", "6 x\n1\n", "Anna", 1, 1, {"“6 x” is not understood here; type ? for help.\n"}},
        // q and x alone are the Cancel, which window 40 lacks (its item 2 is
        // a group box), even beside a button that begins with q or x; more
        // of the text is the button.
        {"Quit", "q\nQU\n", "Anna", 1, 1, {"Window 40 “Forty” has no Cancel button.\n"}},
        {"xylophone", "x\nxy\n", "Anna", 1, 1, {"Window 40 “Forty” closes with one of its buttons"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        std::ostringstream out;
        Recorder recorder;
        FortyClosed closed;
        recorder.answer = [&](short message, short id, short item) -> short {
            if (message == DG_MSG_INIT) {
                FillPopUp(id);
                DGSetItemText(id, 1, U(c.button));
            }
            if (message != DG_MSG_CLICK || item != 1)
                return 0;
            closed.field = DGGetItemText(id, 3).ToUTF8();
            closed.checked = DGGetItemValLong(id, 6);
            closed.chosen = DGPopUpGetSelected(id, 10);
            return item;
        };
        {
            TerminalUser person(fds_[0], out);
            orva::screen::Screen::Get().SetUser(&person);
            closed.result = RunModal(40, recorder);
            orva::screen::Screen::Get().SetUser(&user);
        }
        EXPECT_EQ(closed.result, 1) << out.str();
        EXPECT_EQ(closed.field, c.field);
        EXPECT_EQ(closed.checked, c.checked);
        EXPECT_EQ(closed.chosen, c.chosen);
        EXPECT_TRUE(InOrder(out.str(), c.told));
        if (c.told.empty()) {
            EXPECT_EQ(out.str().find("not understood"), std::string::npos) << out.str();
        }
    }
}

// A row of a pop-up or a list, or a radio button of a group, goes by the
// beginning of its text as menu items and buttons do: whatever its case, in
// every alphabet.
TEST_F(TerminalFixture, ARowOrARadioButtonGoesByTheBeginningOfItsTextInAnyCase) {
    const struct {
        const char* typed;
        short chosen;
        long radio;
    } cases[] = {
        {"10 à bi\n1\n", 1, 0},
        {"10 параметры\n1\n", 2, 0},
        {"10 STRASSE\n1\n", 3, 0},
        {"7 üB\n1\n", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        std::ostringstream out;
        Recorder recorder;
        FortyClosed closed;
        recorder.answer = [&](short message, short id, short item) -> short {
            if (message == DG_MSG_INIT) {
                for (const char* row : {"À bientôt", "Параметры", "Straße"}) {
                    DGPopUpInsertItem(id, 10, DG_POPUP_BOTTOM);
                    DGPopUpSetItemText(id, 10, DGPopUpGetItemCount(id, 10), U(row));
                }
                DGSetItemText(id, 8, U("Über"));
            }
            if (message != DG_MSG_CLICK || item != 1)
                return 0;
            closed.chosen = DGPopUpGetSelected(id, 10);
            closed.radio = DGGetItemValLong(id, 8);
            return item;
        };
        {
            TerminalUser person(fds_[0], out);
            orva::screen::Screen::Get().SetUser(&person);
            closed.result = RunModal(40, recorder);
            orva::screen::Screen::Get().SetUser(&user);
        }
        EXPECT_EQ(closed.result, 1) << out.str();
        EXPECT_EQ(closed.chosen, c.chosen) << out.str();
        EXPECT_EQ(closed.radio, c.radio) << out.str();
    }
}

// A pseudo-terminal: what the tests type goes in at its master side, and
// the terminal user reads at its slave side, a real terminal.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
    }
    bool IsOpen() const { return slave_ >= 0; }
    int Slave() const { return slave_; }
    void Type(const std::string& keys) const {
        ASSERT_EQ(static_cast<ssize_t>(keys.size()), ::write(master_, keys.data(), keys.size()));
    }
    // The terminal's line editing and echo, as the user left them.
    bool Canonical() const {
        termios mode{};
        return ::tcgetattr(slave_, &mode) == 0 && (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

// At a terminal a window is drawn as the person sees it: its texts,
// picture, buttons and list, the buttons and the list with their numbers,
// nothing of kinds, sizes, hidden items; "?" draws its details, and so
// does every drawing with details asked for.
TEST_F(TerminalFixture, AtATerminalAWindowIsDrawnAsThePersonSeesIt) {
    for (const bool details : {false, true}) {
        SCOPED_TRACE(details);
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.IsOpen());
        std::ostringstream out;
        {
            TerminalUser person(terminal.Slave(), out, nullptr, details);
            // Typed once the host has the terminal: its line editing is the host's now.
            terminal.Type("1\n?\n1\nq\n");
            orva::screen::Screen& screen = orva::screen::Screen::Get();
            screen.SetUser(&person);
            screen.SetMenuBar(&menu);
            EXPECT_TRUE(screen.Serve());
            screen.SetMenuBar(nullptr);
            screen.SetUser(&user);
        }
        // The terminal is left as it was found.
        EXPECT_TRUE(terminal.Canonical());
        const std::string shown = out.str();
        const std::string detailed = "┌─ Window 10 “Ten”, modal, 300 × 200\n";
        const std::size_t first = shown.find("┌─ Window 10 “Ten”");
        const std::size_t end = shown.find("└─\n", first);
        ASSERT_NE(end, std::string::npos) << shown;
        const std::string drawing = shown.substr(first, end - first);
        const std::string after = shown.substr(end);
        if (details) {
            EXPECT_EQ(drawing.rfind(detailed, 0), 0u) << shown;
            EXPECT_EQ(after.find("Above, each window with its details"), std::string::npos) << shown;
            EXPECT_NE(after.find("Type the number of a button to click it"), std::string::npos) << shown;
            continue;
        }
        EXPECT_TRUE(InOrder(drawing, {"┌─ Window 10 “Ten”\n", "│    1  [ OK ]\n", "│    2  [ Cancel ]\n",
                                      "│    3  ●  1  [Flag] a\n", "│       ○  2  b\n", "│       Note\n",
                                      "│       [Logo]\n", "│    6  [ Off ]  (disabled)\n"}));
        for (const char* detail : {"button", "300 × 200", "Hidden items", "rows: 2", "“OK”"})
            EXPECT_EQ(drawing.find(detail), std::string::npos) << detail << "\n" << shown;
        EXPECT_TRUE(InOrder(after, {kTenPrompt, detailed, "│    1  button     “OK”", "│  Hidden items: 7\n",
                                    "Above, each window with its details: every item with its",
                                    "Type the number of a button to click it", kTenPrompt}));
    }
}

// At a terminal Ctrl-L draws the screen again at once, before Enter, and
// what was typed stays, to be edited on; Backspace takes back a character
// (a whole one, of any width), Ctrl-U the line, and arrow keys are no text.
TEST_F(TerminalFixture, AtATerminalCtrlLRedrawsAtOnceAndTypingIsEdited) {
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.IsOpen());
    std::ostringstream out;
    {
        TerminalUser person(terminal.Slave(), out);
        // Typed once the host has the terminal: its line editing is the host's now.
        terminal.Type("bo\x0cgus\r" // Ctrl-L in the middle of a line
                      "x\x7f\xC3\xA9\x7f"
                      "2\n"              // Backspace: "x", "é" taken back: 2
                      "zzz\x15\x1b[A3\n" // Ctrl-U, an arrow key: 3
                      "q\n");
        orva::screen::Screen& screen = orva::screen::Screen::Get();
        screen.SetUser(&person);
        screen.SetMenuBar(&menu);
        EXPECT_TRUE(screen.Serve());
        screen.SetMenuBar(nullptr);
        screen.SetUser(&user);
    }
    EXPECT_EQ((std::vector<short>{2, 3}), menu.picks);
    const std::string shown = out.str();
    // Typed ahead, the next lines are echoed at once, as a terminal would.
    EXPECT_TRUE(
        InOrder(shown, {kHostPrompt, "bo", "\x1b[H\x1b[2J", "┌─ Menu 5 “Demo”", "└─\n",
                        std::string(kHostPrompt) + "bo", "gus", "\n", "x", "\r\x1b[J", "\xC3\xA9", "\r\x1b[J",
                        "2", "\n", "zzz", "\r\x1b[J", "3", "\n", "No menu item begins with “bogus”.\n"}))
        << shown;
    EXPECT_EQ(shown.find("\x1b[A"), std::string::npos) << "the arrow key echoed";
}

TEST_F(TerminalFixture, FolderAnswersMustBeFolders) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Write("file.txt", "x"));
    orva::screen::FolderDialogView view;
    view.title = U("Where is the library?");
    view.folder = IO::Location(U(folder.Path().c_str()));
    Type(folder.Path() + "/file.txt\n/nonexistent-folder\n\n");
    std::ostringstream out;
    std::optional<IO::Location> chosen;
    {
        TerminalUser person(fds_[0], out);
        chosen = person.ChooseFolder(view);
    }
    ASSERT_TRUE(chosen.has_value());
    GS::UniString path;
    chosen->ToPath(&path);
    EXPECT_EQ(folder.Path(), path.ToUTF8()); // Enter takes the offered folder
    const std::string prompt = "Folder (Enter for “" + folder.Path() + "”, - to cancel): ";
    EXPECT_TRUE(InOrder(out.str(), {"┌─ Folder dialog: Where is the library?", prompt,
                                    folder.Path() + "/file.txt is not a folder.\n", prompt,
                                    "/nonexistent-folder is not a folder.\n", prompt}));
}

// A line over the limit is dropped as it arrives, told, and asked again.
TEST_F(TerminalFixture, ALineOverTheLimitIsToldAndAskedAgain) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Write("typed", std::string(4u * 1000u * 1000u, '2') + "\n2\nq\n"));
    const int input = ::open((folder / "typed").c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    std::string shown;
    EXPECT_TRUE(Serve(shown, nullptr, input));
    ::close(input);
    EXPECT_EQ((std::vector<short>{2}), menu.picks);
    EXPECT_TRUE(InOrder(
        shown, {kHostPrompt, "\nThe line is longer than 65536 bytes and is not read; type a shorter one.\n",
                kHostPrompt, "2\n", "  2  ✓ Toggle", kHostPrompt, "q\n"}));
    EXPECT_LT(shown.size(), 10000u) << "the long line is not shown";
}

TEST(LineInput, TakesLinesUpToTheLimitAndDropsLongerOnesWhole) {
    using orva::screen::LineInput;
    using Read = LineInput::Read;
    const std::size_t limit = LineInput::kLineLimit;
    ScratchFolder folder;
    ASSERT_TRUE(folder.Write("typed", std::string(limit, 'a') + "\n" + std::string(limit, 'b') + "\r\n" +
                                          std::string(limit + 1, 'c') + "\n\r\n" +
                                          std::string(3 * limit, 'd') + "\r\nlast"));
    const int fd = ::open((folder / "typed").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<std::pair<Read, std::string>> read;
    {
        LineInput input(fd);
        for (int i = 0; i < 8; ++i) {
            std::string line = "unchanged";
            const Read r = input.ReadLine(line);
            read.emplace_back(r, r == Read::Line ? line : std::string());
        }
    }
    ::close(fd);
    const std::vector<std::pair<Read, std::string>> expected = {
        {Read::Line, std::string(limit, 'a')},
        {Read::Line, std::string(limit, 'b')}, // "\r\n" ends it, and is not counted
        {Read::TooLong, ""},
        {Read::Line, ""},
        {Read::TooLong, ""},
        {Read::Line, "last"}, // the last line needs no end
        {Read::Ended, ""},
        {Read::Ended, ""},
    };
    EXPECT_TRUE(read == expected);
}

// What a terminal sends for keys that are no text: the escape sequences of
// arrow keys are left out of the answer, and Ctrl-L draws the screen again.
TEST_F(TerminalFixture, ControlKeysAreLeftOutAndCtrlLDrawsTheScreenAgain) {
    Type("\x1b[A\n"
         "\x1b[D2\x1bOB\n"
         "\x0c\n"
         "\x1b[1;5C\x7fq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_EQ((std::vector<short>{2}), menu.picks);
    EXPECT_TRUE(InOrder(shown, {kHostPrompt, "\n", kHostPrompt, "2\n", "  2  ✓ Toggle", kHostPrompt, "\n",
                                "┌─ Menu 5 “Demo”", "  2  ✓ Toggle", kHostPrompt, "q\n"}));
    std::size_t menusDrawn = 0;
    for (std::size_t at = shown.find("┌─ Menu 5"); at != std::string::npos;
         at = shown.find("┌─ Menu 5", at + 1))
        ++menusDrawn;
    EXPECT_EQ(3u, menusDrawn);
    EXPECT_EQ(shown.find("No menu item begins"), std::string::npos) << shown;
    EXPECT_EQ(shown.find_first_of("\x1b\x0c\x7f"), std::string::npos) << shown;
}

// An alert that comes while the host waits for a command (from a timer, as
// a failed update check's does) is drawn below the prompt, and once it is
// answered the prompt is there again and takes input.
TEST_F(TerminalFixture, AnAlertDuringTheWaitIsDrawnBelowThePromptWhichComesBack) {
    auto later = [](double seconds, std::function<void()> what) {
        Platform::RunLoop::Main().AddTimer(
            seconds, 0.0, [what](auto) { what(); }, Platform::RunLoop::kCommonModes,
            Platform::RunLoop::TimeBase::Steady);
    };
    short pressed = -1;
    later(0.05, [&] { pressed = DGAlert(-1, U(""), U("Check failed"), U(""), U("OK"), U(""), U("")); });
    later(0.1, [&] { Type("\n"); });     // answers the alert, during its wait
    later(0.3, [&] { Type("2\nq\n"); }); // the prompt that waited all along
    std::string shown;
    EXPECT_TRUE(Serve(shown)) << shown;
    EXPECT_EQ(1, pressed);
    EXPECT_EQ((std::vector<short>{2}), menu.picks);
    EXPECT_TRUE(InOrder(shown, {std::string(kHostPrompt) + "\n┌─ Alert", "│  Check failed",
                                "Press Enter for “OK” (? for help): ", "\n", kHostPrompt, "2\n", "✓ Toggle",
                                kHostPrompt, "q\n"}));
    EXPECT_EQ(shown.find("The input has ended"), std::string::npos) << shown;
}

// A modal window that comes during the wait takes its answers at its own
// prompt; the host's prompt comes back once it has closed, not between.
TEST_F(TerminalFixture, AModalWindowDuringTheWaitHasItsOwnPromptsUntilItCloses) {
    auto later = [](double seconds, std::function<void()> what) {
        Platform::RunLoop::Main().AddTimer(
            seconds, 0.0, [what](auto) { what(); }, Platform::RunLoop::kCommonModes,
            Platform::RunLoop::TimeBase::Steady);
    };
    short closedWith = -1;
    later(0.05, [&] { closedWith = DGModalDialog(kModule, 10, kModule, &DemoMenu::TenCallBack, 0); });
    later(0.1, [&] { Type("3 2\n1\n"); });
    later(0.4, [&] { Type("q\n"); });
    std::string shown;
    EXPECT_TRUE(Serve(shown)) << shown;
    EXPECT_EQ(1, closedWith);
    EXPECT_TRUE(
        InOrder(shown, {std::string(kHostPrompt) + "\n┌─ Window 10 “Ten”", kTenPrompt, "3 2\n", "“b chosen”",
                        kTenPrompt, "1\n", "Window 10 “Ten” closed with item 1.\n", kHostPrompt, "q\n"}));
    const std::size_t first = shown.find(kTenPrompt);
    const std::size_t closed = shown.find("Window 10 “Ten” closed");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(shown.substr(first, closed - first).find(kHostPrompt), std::string::npos) << shown;
}

// Saving over a file that is there is asked first; q goes back to the save
// dialog, as its Cancel does.
TEST_F(TerminalFixture, AFileThatIsThereIsReplacedOnlyWhenThePersonSaysSo) {
    ScratchFolder folder;
    ::setenv("HOME", folder.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ASSERT_TRUE(folder.Write("notes.txt", "mine"));
    Type("5\n\n?\nq\n\n1\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_EQ((std::vector<short>{5}), menu.picks);
    EXPECT_EQ(1, menu.lastResult);
    EXPECT_EQ(folder.Path() + "/notes.txt", menu.saved);
    const std::string savePrompt = "File name (Enter for “notes.txt”, - to cancel): ";
    const std::string replacePrompt = "Number of the button to press (q for “Cancel”, ? for help): ";
    EXPECT_TRUE(
        InOrder(shown, {savePrompt,
                        "\n",
                        "┌─ Save the notes — replace the file?",
                        "│  A file named “notes.txt” is already in the folder",
                        folder.Path(),
                        "Replacing it overwrites what it holds.",
                        "│  [1] “Replace”   [2] “Cancel”",
                        replacePrompt,
                        "?\n",
                        "Type the number of the button to press, for example 1: 1 “Replace”, 2 “Cancel”.\n"
                        "q presses “Cancel”.\n",
                        replacePrompt,
                        "q\n",
                        "┌─ Save dialog: Save the notes",
                        savePrompt,
                        "\n",
                        "replace the file?",
                        replacePrompt,
                        "1\n",
                        kHostPrompt,
                        "q\n"}));
}

} // namespace

namespace {

using namespace dgtest;

using TextDrawingFixture = DialogFixture;

// The person sees what the input items hold: a field's value with its
// limit, check marks, radio buttons with their group, a pop-up's rows with
// the chosen one, each numbered for typing; no kinds, sizes or empty texts.
TEST_F(TextDrawingFixture, APersonSeesTheValuesMarksAndRowsOfTheInputItems) {
    Recorder recorder;
    recorder.answer = [](short message, short id, short item) -> short {
        if (message == DG_MSG_INIT) {
            FillPopUp(id);
            DGPopUpSelectItem(id, 10, 3);
            DGDisableItem(id, 10);
        }
        return message == DG_MSG_CLICK ? item : 0;
    };
    std::string person;
    std::string full;
    user.OnWindow(40, [&](const orva::dg::Dialog& window) {
        person = orva::screen::DrawWindow(window, 0, orva::screen::WindowDetail::Person);
        full = orva::screen::DrawWindow(window, 0, orva::screen::WindowDetail::Full);
        return orva::screen::Action::Click(window.Id(), 1);
    });
    RunModal(40, recorder);
    EXPECT_EQ(person, "┌─ Window 40 “Forty”\n"
                      "│    1  [ OK ]\n"
                      "│       ── Person ──\n"
                      "│    3  “Anna”  (at most 8 characters)\n"
                      "│    4  1  (from 1 to 10)\n"
                      "│    5  0.00  (from 0.00 to 2.50)\n"
                      "│    6  ☑ Greet\n"
                      "│    7  ◉ Hello  (group 1)\n"
                      "│    8  ○ Hi  (group 1)\n"
                      "│    9  ○ Formal  (group 2)\n"
                      "│   10  ○  1  Best wishes  (disabled)\n"
                      "│       ○  2  Bye\n"
                      "│       ●  3  Best regards\n"
                      "│   11  “”  (at most 255 characters)\n"
                      "│   13  ○ Hey  (group 1)  (disabled)\n"
                      "└─\n");
    // The details, as transcripts keep them.
    EXPECT_NE(full.find("│   10  pop-up menu         “Best regards”  (disabled)\n"
                        "│                       ○  1  “Best wishes”\n"),
              std::string::npos)
        << full;
    EXPECT_NE(full.find("│  Items without text: 12\n"), std::string::npos) << full;
}

TEST_F(TextDrawingFixture, ItemTextsLineUpInEveryLanguage) {
    EXPECT_EQ(6u, orva::screen::DisplayColumns("a「b」"));
    EXPECT_EQ(3u, orva::screen::DisplayColumns("éçü"));
    for (int language = 0; language < orva::kLanguageCount; ++language) {
        SCOPED_TRACE(orva::LanguageSuffix(language));
        orva::SetHostLanguage(language);
        Recorder recorder;
        recorder.answer = [](short message, short id, short item) -> short {
            if (message == DG_MSG_INIT) {
                DGSetItemText(id, 1, U("T1"));
                DGSetItemText(id, 2, U("T2"));
                DGSetItemText(id, 6, U("T6"));
                DGSetItemText(id, 4, U("T4a\nT4b"));
            }
            return message == DG_MSG_CLICK ? item : 0;
        };
        std::string drawing;
        user.OnWindow(10, [&](const orva::dg::Dialog& window) {
            drawing = orva::screen::DrawWindow(window);
            return orva::screen::Action::Click(window.Id(), 1);
        });
        RunModal(10, recorder);
        std::map<std::string, std::size_t> columns; // where each marker begins
        std::istringstream lines(drawing);
        for (std::string line; std::getline(lines, line);)
            for (const char* marker : {"T1", "T2", "T4a", "T4b", "T6"})
                if (const std::size_t at = line.find(marker); at != std::string::npos)
                    columns[marker] = orva::screen::DisplayColumns(line.substr(0, at));
        const std::string quoted = orva::screen::Quoted("x");
        const std::size_t open = orva::screen::DisplayColumns(quoted.substr(0, quoted.find('x')));
        ASSERT_EQ(5u, columns.size()) << drawing;
        EXPECT_EQ(columns["T1"], columns["T2"]) << drawing;
        EXPECT_EQ(columns["T1"], columns["T6"]) << drawing;
        EXPECT_EQ(columns["T1"], columns["T4a"]) << drawing;
        EXPECT_EQ(columns["T1"] - open, columns["T4b"]) << drawing; // continues under the opening quote
    }
}

} // namespace
