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
#include <unistd.h>

namespace {

using namespace dgtest;
using orva::screen::TerminalUser;

// Tests write the person's typing into fds_[1] and Serve reads it from fds_[0]. The pipe keeps the
// bytes until they are read, so a whole session can be typed before Serve starts; a test whose
// answer must come later types it from a run loop timer.
class TerminalFixture : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // This runs after the base SetUp, and TearDown undoes the two in the opposite order.
        ASSERT_EQ(0, ::pipe(fds_));
    }
    void TearDown() override {
        ::close(fds_[0]);
        // EndInput may already have closed this end and left -1 here. Closing the same number
        // twice could close a descriptor that has since been given to something else.
        if (fds_[1] >= 0)
            ::close(fds_[1]);
        DialogFixture::TearDown();
    }
    // The text must go in with one write. A text larger than the pipe can hold would block here,
    // because the reader runs on this same thread; the test of the over-long line feeds a file
    // instead. A failed ASSERT leaves Type, not the test that called it.
    void Type(const std::string& text) {
        ASSERT_EQ(static_cast<ssize_t>(text.size()), ::write(fds_[1], text.data(), text.size()));
    }
    // With the write end closed, the reader first gets what is still in the pipe and then the end
    // of input. The -1 tells TearDown that this end is gone.
    void EndInput() {
        ::close(fds_[1]);
        fds_[1] = -1;
    }
    // Serves the typed input (or what input holds); the screen as the person saw it.
    bool Serve(std::string& screenText, std::string* transcriptText = nullptr, int input = -1) {
        std::ostringstream out;
        std::ostringstream transcript;
        bool quit = false;
        {
            // An input of 0 or more replaces the pipe, and stays the caller's to close. The inner
            // block ends the life of person before the two streams are read.
            TerminalUser person(input >= 0 ? input : fds_[0], out, &transcript);
            orva::screen::Screen& screen = orva::screen::Screen::Get();
            screen.SetUser(&person);
            screen.SetMenuBar(&menu);
            // True means that the person quit with q, false that the input ended first.
            quit = screen.Serve();
            // The screen was handed pointers to menu and person. Both are taken back before person
            // goes out of scope, and the fixture's own user is put back for whatever runs next.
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
            // The search goes on behind the part just found, so a part listed twice must occur
            // twice: for "a", "a" in the text "ab", the first is found at 0 and the second is
            // missing after offset 1. Text between the parts is allowed, so the absence of
            // something needs a check of its own.
            at = found + part.size();
        }
        return ::testing::AssertionSuccess();
    }

    // GoogleTest builds a new fixture for each test, so the picks recorded here are those of one
    // test.
    DemoMenu menu;
    // Read end, then write end; -1 marks an end that is not open.
    int fds_[2] = {-1, -1};
};

// The prompts are compared to the letter, so a change of wording in the program has to be made
// here too. Tests list them between answers to show that each answer was taken at the prompt meant
// for it.
const char kHostPrompt[] = "Menu item, @window item, or q to quit (? for help): ";
const char kTenPrompt[] = "10 “Ten” — item to click, or list and row to select (? for help): ";

TEST_F(TerminalFixture, DrawsWindowsAndTakesClicksAndSelections) {
    // 2 toggles a menu item and 1 opens window 10. There "3 2" selects row 2 of list 3 and 1
    // clicks OK; the q is then read by the host again.
    Type("2\n1\n3 2\n1\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    // The same digit means different things at the two prompts: the second 1 clicked OK in the
    // window, so it adds no pick.
    EXPECT_EQ((std::vector<short>{2, 1}), menu.picks);
    EXPECT_EQ(1, menu.lastResult);
    // The typed answers are looked for as well. A pipe echoes nothing, so they are in this text
    // because they were written to the output.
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

TEST_F(TerminalFixture, BadInputGetsAClearMessageAndThePromptAgain) {
    // The folder is new, so its path can be expected in the messages and no earlier file gets in
    // the way of the names typed below.
    ScratchFolder folder;
    // The save dialog opens in the documents folder, here the home folder.
    ::setenv("HOME", folder.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    // The lines are used up strictly in order, each by whichever prompt is waiting. A refused
    // answer leaves the same prompt waiting, so adding or removing one line shifts the meaning of
    // those after it. Here "open" picks item 1 by the beginning of its name, in spite of the
    // capital in “Open ten”.
    Type("bogus\ns\n@20 1\n6\n2.1\nopen\nx y z\n4\n3 9\n7\n?\n1\n" // menus, then window 10
         "4\n7\n\nq\n?\n2\n"                                       // the alert
         "5\n/nonexistent-folder/x.txt\n" +
         folder.Path() +
         "\n?\n-\n" // a save dialog, cancelled
         "5\nn.txt\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    // The refused answers, the disabled item 6 among them, leave no pick. The 1 comes from "open",
    // and 5 stands twice because the first save dialog was cancelled and then opened again.
    EXPECT_EQ((std::vector<short>{1, 4, 5, 5}), menu.picks);
    // A name without a folder is joined to the folder that the dialog showed.
    EXPECT_EQ(folder.Path() + "/n.txt", menu.saved);
    const std::string savePrompt = "File name (Enter for “notes.txt”, - to cancel): ";
    const std::string alertPrompt = "Number of the button to press (? for help): ";
    EXPECT_TRUE(InOrder(
        shown,
        {kHostPrompt, "bogus\n", "No menu item begins with “bogus”.\n", kHostPrompt, "s\n",
         // Wrapped to the 80 columns of a screen whose width is not known.
         "Several menu items begin with “s”: “Start later”, “Save as”. Type more of the\n"
         "name, or the item’s number.\n",
         kHostPrompt, "@20 1\n", "No window 20 is open.\n", kHostPrompt, "6\n", "no such item\n", kHostPrompt,
         // There is a menu, and the message says how to pick from it.
         "2.1\n",
         "There is only one menu, so there is no menu 2: type the item’s number alone, for\n"
         "example 2.\n",
         kHostPrompt, "open\n", "┌─ Window 10 “Ten”", kTenPrompt, "x y z\n",
         "“x y z” is not understood here; type ? for help.\n", kTenPrompt, "4\n",
         "Item 4 cannot be clicked (kind: text); only buttons can.\n", kTenPrompt, "3 9\n",
         "List 3 has no row 9; it has 2 rows.\n", kTenPrompt, "7\n", "Item 7 is hidden.\n", kTenPrompt, "?\n",
         "Type the number of a button to click it, for example 1.\n", kTenPrompt, "1\n",
         "Window 10 “Ten” closed with item 1.\n", kHostPrompt, "4\n", "┌─ Alert: Careful", "│  Danger ahead",
         "│  [1] “Go on”   [2] “Stop”", alertPrompt, "7\n", "The alert has no button “7”.\n", alertPrompt,
         "\n", "The alert has no button “”.\n", alertPrompt,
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
    // The line "1" is still in the pipe and is served first, so the end of input is met inside
    // window 10 and not at the host's prompt.
    EndInput();
    std::string shown;
    std::string transcript;
    EXPECT_FALSE(Serve(shown, &transcript));
    // Window 10 was waiting when the input ended: it closed with no item.
    EXPECT_EQ(0, menu.lastResult);
    EXPECT_TRUE(InOrder(
        shown, {kTenPrompt, "\nThe input has ended; the host gives up.\n", "Window 10 “Ten” closed.\n"}));
    EXPECT_EQ(shown, transcript); // the transcript holds what was shown and typed

    // From here the alert is asked for directly, without the screen or the run loop, and on a pipe
    // of its own because the fixture's has been closed for writing.
    orva::screen::AlertView alert;
    alert.largeText = U("Saved.");
    alert.buttons[0] = U("OK");
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    // Three lines in five bytes: the empty one answers the first alert, and "?" and "q" go to the
    // second.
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
    // With two buttons an empty line is refused with this message; with a single button Enter
    // presses it.
    EXPECT_EQ(out.str().find("has no button"), std::string::npos);
}

TEST_F(TerminalFixture, TheRunLoopTurnsWhileAModalWindowWaits) {
    // Window 10 can only close if the timer fires while it waits: the timer
    // types the answer once it sees the modal window asking (a busy machine
    // may take a while to open it), or gives up after five seconds.
    Type("1\n");
    bool modalWhenFired = false;
    int ticks = 0;
    // The timer comes every 0.01 seconds, so the limit of 500 ticks below makes the five seconds.
    Platform::RunLoop::Main().AddTimer(
        0.01, 0.01,
        [&](Platform::RunLoop::TimerId self) {
            modalWhenFired = orva::screen::Screen::Get().Asking() != nullptr;
            // Ticks are counted just while no modal window is asking. On the 500th such tick the
            // answer is typed all the same, with modalWhenFired still false, and the check after
            // Serve reports it.
            if (!modalWhenFired && ++ticks < 500)
                return;
            // The timer repeats, so without this the next tick would type the answers a second
            // time.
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
    // The answer waits for 0.05 seconds because window 20 is not open yet when item 3 is picked.
    // Typed together with the 3, it could be read too early and be told that no window 20 is open.
    Platform::RunLoop::Main().AddTimer(
        0.05, 0.0, [&](auto) { Type("@20 1\nq\n"); }, Platform::RunLoop::kCommonModes,
        Platform::RunLoop::TimeBase::Steady);
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    // The second prompt is followed by a line break that nobody typed: the window is drawn below
    // the waiting prompt, and the prompt is then written again under it.
    EXPECT_TRUE(InOrder(shown, {kHostPrompt, "3\n", kHostPrompt, "\n┌─ Window 20 “Twenty”, 200 × 100",
                                "│    2  text       “Status”", "└─\n", kHostPrompt, "@20 1\n",
                                "Window 20 “Twenty” closed.\n"}));
}

// With one window open its number may be left out.
TEST_F(TerminalFixture, TheOnlyOpenWindowNeedsNoNumber) {
    // Both answers leave out the 20 and must close the window. Each round closes it, so the next
    // one has to open it again with 3.
    for (const char* answer : {"@1", "@x"}) {
        SCOPED_TRACE(answer);
        Type("3\n");
        // The reference to answer holds when the timer fires: Serve goes on until it reads the q
        // that this same timer types.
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

TEST_F(TerminalFixture, FolderAnswersMustBeFolders) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Write("file.txt", "x"));
    orva::screen::FolderDialogView view;
    view.title = U("Where is the library?");
    view.folder = IO::Location(U(folder.Path().c_str()));
    // Three answers for one call: a path that exists but is a file, a path that does not exist,
    // and an empty line that accepts the offer. The first two get the same message and the prompt
    // again.
    Type(folder.Path() + "/file.txt\n/nonexistent-folder\n\n");
    std::ostringstream out;
    std::optional<IO::Location> chosen;
    {
        TerminalUser person(fds_[0], out);
        chosen = person.ChooseFolder(view);
    }
    // The optional is empty when no folder was chosen, so this has to stop the test before chosen
    // is used.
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
    // Four million bytes would not fit in the pipe before the reader starts, so this input comes
    // from a file.
    ASSERT_TRUE(folder.Write("typed", std::string(4u * 1000u * 1000u, '2') + "\n2\nq\n"));
    const int input = ::open((folder / "typed").c_str(), O_RDONLY);
    ASSERT_GE(input, 0);
    std::string shown;
    EXPECT_TRUE(Serve(shown, nullptr, input));
    ::close(input);
    // Exactly one pick: no piece of the long line, which is made of the digit 2, was taken as an
    // answer.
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
    // Six lines around the limit: exactly at it, at it with "\r\n", one byte over, empty, three
    // times the limit, and a last one without a line end. The short line after each long one shows
    // that the rest of the long line was dropped with it.
    ASSERT_TRUE(folder.Write("typed", std::string(limit, 'a') + "\n" + std::string(limit, 'b') + "\r\n" +
                                          std::string(limit + 1, 'c') + "\n\r\n" +
                                          std::string(3 * limit, 'd') + "\r\nlast"));
    const int fd = ::open((folder / "typed").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::vector<std::pair<Read, std::string>> read;
    {
        LineInput input(fd);
        // Eight reads for six lines: the two extra ones show that the end is reported again when
        // asked again.
        for (int i = 0; i < 8; ++i) {
            // The text put in beforehand shows that a read replaces it: for the empty line the
            // result must be "", not "unchanged".
            std::string line = "unchanged";
            const Read r = input.ReadLine(line);
            // What the string holds after TooLong or Ended is left out of the comparison.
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
    // Compared as a plain bool, so a failure does not print strings as long as the limit.
    EXPECT_TRUE(read == expected);
}

// What a terminal sends for keys that are no text: the escape sequences of
// arrow keys are left out of the answer, and Ctrl-L draws the screen again.
TEST_F(TerminalFixture, ControlKeysAreLeftOutAndCtrlLDrawsTheScreenAgain) {
    // Without the control keys the four lines are an empty one, "2", Ctrl-L alone and "q". A hex
    // escape in C++ takes in every hex digit that follows, so a letter from a to f or a digit
    // placed directly behind one would change the byte.
    Type("\x1b[A\n"
         "\x1b[D2\x1bOB\n"
         "\x0c\n"
         "\x1b[1;5C\x7fq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_EQ((std::vector<short>{2}), menu.picks);
    EXPECT_TRUE(InOrder(shown, {kHostPrompt, "\n", kHostPrompt, "2\n", "  2  ✓ Toggle", kHostPrompt, "\n",
                                "┌─ Menu 5 “Demo”", "  2  ✓ Toggle", kHostPrompt, "q\n"}));
    // The menu is drawn at the start, after item 2 and after Ctrl-L, which makes three. The first
    // line, empty once its arrow key is left out, brings back the prompt without a drawing.
    std::size_t menusDrawn = 0;
    for (std::size_t at = shown.find("┌─ Menu 5"); at != std::string::npos;
         at = shown.find("┌─ Menu 5", at + 1))
        ++menusDrawn;
    EXPECT_EQ(3u, menusDrawn);
    EXPECT_EQ(shown.find("No menu item begins"), std::string::npos) << shown;
    // The control bytes must be missing from the echo too, where a real terminal would act on
    // them.
    EXPECT_EQ(shown.find_first_of("\x1b\x0c\x7f"), std::string::npos) << shown;
}

// An alert that comes while the host waits for a command (from a timer, as
// a failed update check's does) is drawn below the prompt, and once it is
// answered the prompt is there again and takes input.
TEST_F(TerminalFixture, AnAlertDuringTheWaitIsDrawnBelowThePromptWhichComesBack) {
    // The function is copied into the timer's own callback, since the parameter is gone by the
    // time the timer fires.
    auto later = [](double seconds, std::function<void()> what) {
        Platform::RunLoop::Main().AddTimer(
            seconds, 0.0, [what](auto) { what(); }, Platform::RunLoop::kCommonModes,
            Platform::RunLoop::TimeBase::Steady);
    };
    // No button has the number -1, so a callback that did not run cannot pass for a pressed
    // button.
    short pressed = -1;
    // DGAlert returns once it is answered. Until then this callback has not finished, and the
    // timer at 0.1 seconds has to fire inside the alert's wait.
    later(0.05, [&] { pressed = DGAlert(-1, U(""), U("Check failed"), U(""), U("OK"), U(""), U("")); });
    later(0.1, [&] { Type("\n"); });     // answers the alert, during its wait
    later(0.3, [&] { Type("2\nq\n"); }); // the prompt that waited all along
    std::string shown;
    EXPECT_TRUE(Serve(shown)) << shown;
    EXPECT_EQ(1, pressed);
    EXPECT_EQ((std::vector<short>{2}), menu.picks);
    // Prompt and alert are joined into one part, so nothing but the line break may stand between
    // them.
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
    // The call lasts until the window closes and returns the item that closed it, here 1 for OK.
    later(0.05, [&] { closedWith = DGModalDialog(kModule, 10, kModule, &DemoMenu::TenCallBack, 0); });
    later(0.1, [&] { Type("3 2\n1\n"); });
    // The q comes well after the answers of the window, so that it is the host's prompt that reads
    // it.
    later(0.4, [&] { Type("q\n"); });
    std::string shown;
    EXPECT_TRUE(Serve(shown)) << shown;
    EXPECT_EQ(1, closedWith);
    EXPECT_TRUE(
        InOrder(shown, {std::string(kHostPrompt) + "\n┌─ Window 10 “Ten”", kTenPrompt, "3 2\n", "“b chosen”",
                        kTenPrompt, "1\n", "Window 10 “Ten” closed with item 1.\n", kHostPrompt, "q\n"}));
    // InOrder allows any text between its parts, so it cannot show that the host's prompt stayed
    // away. The stretch from the window's first prompt to its closing message is searched for
    // that.
    const std::size_t first = shown.find(kTenPrompt);
    const std::size_t closed = shown.find("Window 10 “Ten” closed");
    // substr throws when it is given npos as its start, so the test stops here first.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(shown.substr(first, closed - first).find(kHostPrompt), std::string::npos) << shown;
}

// Saving over a file that is there is asked first; q goes back to the save
// dialog, as its Cancel does.
TEST_F(TerminalFixture, AFileThatIsThereIsReplacedOnlyWhenThePersonSaysSo) {
    ScratchFolder folder;
    ::setenv("HOME", folder.Path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    // The file has the very name that the dialog offers, so Enter alone leads to the question
    // about replacing it.
    ASSERT_TRUE(folder.Write("notes.txt", "mine"));
    // 5 opens the dialog and Enter takes the offered name. At the question, ? gives help and q
    // cancels. The dialog is back, Enter takes the name again, 1 replaces, and the last q quits
    // the host.
    Type("5\n\n?\nq\n\n1\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    // Cancelling the question goes back to the dialog within the same pick; the menu item is not
    // run a second time.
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

TEST_F(TextDrawingFixture, ItemTextsLineUpInEveryLanguage) {
    // Columns on the screen, not bytes or characters: each corner bracket is two columns wide, so
    // 1 + 2 + 1 + 2 makes 6. The accented letters below take more than one byte each but a single
    // column.
    EXPECT_EQ(6u, orva::screen::DisplayColumns("a「b」"));
    EXPECT_EQ(3u, orva::screen::DisplayColumns("éçü"));
    // The words and quotation marks around the texts can differ in width from language to
    // language, so the alignment is checked in each one.
    for (int language = 0; language < orva::kLanguageCount; ++language) {
        SCOPED_TRACE(orva::LanguageSuffix(language));
        orva::SetHostLanguage(language);
        Recorder recorder;
        // Short markers that are the same in every language replace the item texts, so they can be
        // found in any drawing. Item 4 gets two lines to show where a continued line begins.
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
        // The drawing is made while the window is open and after the init message has set the
        // markers; the click on item 1 then answers the window.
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
        // The width of the opening quotation mark alone: 1 for “ and 2 for 「.
        const std::size_t open = orva::screen::DisplayColumns(quoted.substr(0, quoted.find('x')));
        // All five must be there before the comparisons: the map's [] adds a missing marker with
        // column 0, and two missing ones would compare equal.
        ASSERT_EQ(5u, columns.size()) << drawing;
        EXPECT_EQ(columns["T1"], columns["T2"]) << drawing;
        EXPECT_EQ(columns["T1"], columns["T6"]) << drawing;
        EXPECT_EQ(columns["T1"], columns["T4a"]) << drawing;
        // With T1 at column 22 and an opening mark two columns wide, T4b has to begin at column
        // 20.
        EXPECT_EQ(columns["T1"] - open, columns["T4b"]) << drawing; // continues under the opening quote
    }
}

} // namespace
