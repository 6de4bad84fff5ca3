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
    bool Serve(std::string& screenText, std::string* transcriptText = nullptr, int input = -1) {
        std::ostringstream out;
        std::ostringstream transcript;
        bool quit = false;
        {
            TerminalUser person(input >= 0 ? input : fds_[0], out, &transcript);
            orva::screen::Screen& screen = orva::screen::Screen::Get();
            screen.SetUser(&person);
            screen.SetMenuBar(&menu);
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

TEST_F(TerminalFixture, BadInputGetsAClearMessageAndThePromptAgain) {
    ScratchFolder folder;
    Type("bogus\ns\n@20 1\n6\nopen\nx y z\n4\n3 9\n7\n?\n1\n" // menus, then window 10
         "4\n7\n\n2\n"                                        // the alert
         "5\n/nonexistent-folder/x.txt\n" +
         folder.Path() +
         "\n-\n" // a save dialog, cancelled
         "5\n" +
         folder.Path() + "/n.txt\nq\n");
    std::string shown;
    EXPECT_TRUE(Serve(shown));
    EXPECT_EQ((std::vector<short>{1, 4, 5, 5}), menu.picks);
    EXPECT_EQ(folder.Path() + "/n.txt", menu.saved);
    const std::string savePrompt = "File name (Enter for “notes.txt”, - to cancel): ";
    const std::string alertPrompt = "Number of the button to press: ";
    EXPECT_TRUE(InOrder(
        shown, {kHostPrompt,
                "bogus\n",
                "No menu item begins with “bogus”.\n",
                kHostPrompt,
                "s\n",
                // Wrapped to the 80 columns of a screen whose width is not known.
                "Several menu items begin with “s”: “Start later”, “Save as”. Type more of the\n"
                "name, or the item’s number.\n",
                kHostPrompt,
                "@20 1\n",
                "No window 20 is open.\n",
                kHostPrompt,
                "6\n",
                "no such item\n",
                kHostPrompt,
                "open\n",
                "┌─ Window 10 “Ten”",
                kTenPrompt,
                "x y z\n",
                "“x y z” is not understood here; type ? for help.\n",
                kTenPrompt,
                "4\n",
                "Item 4 cannot be clicked (kind: text); only buttons can.\n",
                kTenPrompt,
                "3 9\n",
                "List 3 has no row 9; it has 2 rows.\n",
                kTenPrompt,
                "7\n",
                "Item 7 is hidden.\n",
                kTenPrompt,
                "?\n",
                "Type the number of a button to click it, for example 1.\n",
                kTenPrompt,
                "1\n",
                "Window 10 “Ten” closed with item 1.\n",
                kHostPrompt,
                "4\n",
                "┌─ Alert: Careful",
                "│  Danger ahead",
                "│  [1] “Go on”   [2] “Stop”",
                alertPrompt,
                "7\n",
                "The alert has no button “7”.\n",
                alertPrompt,
                "\n",
                "The alert has no button “”.\n",
                alertPrompt,
                "2\n",
                kHostPrompt,
                "5\n",
                "┌─ Save dialog: Save the notes",
                "Folder: (the current folder)",
                "Name: “notes.txt”",
                savePrompt,
                "/nonexistent-folder/x.txt\n",
                "The folder /nonexistent-folder does not exist.\n",
                savePrompt,
                folder.Path() + "\n",
                folder.Path() + " is a folder; a file name is needed.\n",
                savePrompt,
                "-\n",
                kHostPrompt,
                "5\n",
                savePrompt,
                folder.Path() + "/n.txt\n",
                kHostPrompt,
                "q\n"}));
}

TEST_F(TerminalFixture, AnAlertWithOneButtonTakesEnterAndTheEndOfInputGivesUp) {
    Type("1\n");
    EndInput();
    std::string shown;
    std::string transcript;
    EXPECT_FALSE(Serve(shown, &transcript));
    // Window 10 was waiting when the input ended: it closed with no item.
    EXPECT_EQ(0, menu.lastResult);
    EXPECT_TRUE(InOrder(shown, {kTenPrompt, "\nThe input has ended; the host gives up.\n",
                                "Window 10 “Ten” closed with item 0.\n"}));
    EXPECT_EQ(shown, transcript); // the transcript holds what was shown and typed

    orva::screen::AlertView alert;
    alert.largeText = U("Saved.");
    alert.buttons[0] = U("OK");
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    ASSERT_EQ(1, ::write(fds[1], "\n", 1));
    std::ostringstream out;
    {
        TerminalUser person(fds[0], out);
        EXPECT_EQ(1, person.Alert(alert));
    }
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_TRUE(InOrder(out.str(), {"┌─ Alert", "│  Saved.", "│  [1] “OK”", "Press Enter for “OK”: "}));
}

TEST_F(TerminalFixture, TheRunLoopTurnsWhileAModalWindowWaits) {
    // Window 10 can only close if the timer fires while it waits: the timer
    // types the answer.
    Type("1\n");
    bool modalWhenFired = false;
    Platform::RunLoop::Main().AddTimer(
        0.05, 0.0,
        [&](auto) {
            modalWhenFired = orva::screen::Screen::Get().Asking() != nullptr;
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
                                "Window 20 “Twenty” closed with item 0.\n"}));
}

// With one window open its number may be left out.
TEST_F(TerminalFixture, TheOnlyOpenWindowNeedsNoNumber) {
    for (const char* answer : {"@1", "@x"}) {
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

} // namespace

namespace {

using namespace dgtest;

using TextDrawingFixture = DialogFixture;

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
