// The script user when windows nest: an alert, a modal window or a save
// dialog that comes up while a step is under way (a wait, a pick, a click),
// and a modal window opened from another. Every step is played once, in
// order, whoever asks for it, so a check after the nested part is played
// and can fail.
#include "DialogTestSupport.hpp"

#include "screen/MenuBar.hpp"
#include "screen/ScriptUser.hpp"

#include <algorithm>
#include <sstream>

namespace {

using namespace dgtest;
using orva::screen::Script;
using orva::screen::ScriptUser;

// Menu 7: each item brings up something that nests. What was answered shows
// in the text of item 8, so that a check after the nested part sees it.
class NestingMenu : public orva::screen::MenuBar {
public:
    // The number the scripts name with "menu 7"; Pick refuses any other.
    static constexpr short kNumber = 7;

    // Builds the menu anew from the current state on each call, which is how a changed status
    // reaches the text of item 8.
    std::vector<orva::screen::MenuView> Menus() const override {
        orva::screen::MenuView menu;
        menu.number = kNumber;
        menu.title = U("Nesting");
        // The position in this list is the item number that Pick switches on, counted from 1, so
        // both must be changed together.
        for (const char* text : {"Alert soon", "Alert, then twenty", "Twenty, closed after an alert",
                                 "Alert now", "Modal soon", "Ten that saves", "Ten that opens thirty"})
            menu.items.push_back({U(text), false, true});
        // Becomes item 8. It only displays the status: Pick accepts items up to 7.
        menu.items.push_back({U(status.c_str()), false, true});
        return {menu};
    }

    bool Pick(short number, short item, std::string& reason) override {
        if (number != kNumber || item < 1 || item > 7) {
            reason = "no such item";
            return false;
        }
        Platform::RunLoop& loop = Platform::RunLoop::Main();
        switch (item) {
        case 1:
            // The timer lets Pick return first, so the alert comes up 0.01 s later, inside the
            // script's following "wait 0.2".
            loop.AddTimer(0.01, 0.0, [this](auto) { Warn(); });
            break;
        case 2:
            // Warn does not return until the alert is answered, so window 20 opens after the
            // press. The script's "wait window 20 5" is therefore interrupted by the alert and
            // must go on waiting afterwards.
            loop.AddTimer(0.01, 0.0, [this](auto) {
                Warn();
                DGShowModelessDialog(DGModelessInit(kModule, 20, kModule, &NestingMenu::Ignore, 0), 0);
            });
            break;
        case 3: {
            // Opened at once, so the script can name window 20 before the timer brings up the
            // alert.
            const short twenty = DGModelessInit(kModule, 20, kModule, &NestingMenu::Ignore, 0);
            DGShowModelessDialog(twenty, 0);
            // The window's number is captured by value, because the local variable is gone when
            // the timer fires.
            loop.AddTimer(0.01, 0.0, [this, twenty](auto) {
                Warn();
                DGModelessClose(twenty);
            });
            break;
        }
        case 4:
            // Without a timer the alert runs inside Pick, so the steps that answer it are played
            // before the pick itself has returned.
            Warn();
            break;
        case 5:
            loop.AddTimer(0.01, 0.0, [this](auto) {
                // DGModalDialog returns the item that closed the window, so a click on item 1
                // gives "thirty closed with 1".
                status = "thirty closed with " +
                         std::to_string(DGModalDialog(kModule, 30, kModule, &NestingMenu::CloseOnClick, 0));
            });
            break;
        case 6:
            // The menu travels as user data, because the callback is static and has to write the
            // status.
            DGModalDialog(kModule, 10, kModule, &NestingMenu::TenThatSaves,
                          reinterpret_cast<DGUserData>(this));
            break;
        case 7:
            // No user data is needed here: the callback reports its result in item 4 of window 10,
            // not in the menu.
            DGModalDialog(kModule, 10, kModule, &NestingMenu::TenThatOpensThirty, 0);
            break;
        }
        return true;
    }

    // The starting text. Several checks that must fail expect it, which proves that the nested
    // part has replaced it.
    std::string status = "Status";

private:
    // Blocks until the alert is answered, then records the button: pressing the first gives
    // "pressed 1".
    void Warn() {
        status = "pressed " + std::to_string(DGAlert(-1, U(""), U("Soon"), U(""), U("OK"), U(""), U("")));
    }
    // Returning 0 to every message means that no click closes the window; that takes
    // DGModelessClose.
    static short Ignore(short, short, short, DGUserData, DGMessageData) { return 0; }
    // A result other than 0 closes the window and becomes the result of DGModalDialog; 0 keeps it
    // open.
    static short CloseOnClick(short message, short, short item, DGUserData, DGMessageData) {
        return message == DG_MSG_CLICK ? item : 0;
    }
    // OK asks for a file, then closes the window.
    static short TenThatSaves(short message, short, short item, DGUserData data, DGMessageData) {
        if (message != DG_MSG_CLICK || item != 1)
            return 0;
        DG::FileDialog dialog(DG::FileDialog::Save);
        dialog.SetTitle(U("Save from ten"));
        // Invoke runs the save dialog while the click on window 10 is still being handled. It
        // gives false on cancel, hence "saved nothing".
        reinterpret_cast<NestingMenu*>(data)->status = dialog.Invoke() ? "saved" : "saved nothing";
        // Closes window 10 with item 1 whether or not a file was chosen.
        return 1;
    }
    // OK opens window 30 and stays open, telling how 30 was closed; Cancel closes it.
    static short TenThatOpensThirty(short message, short id, short item, DGUserData, DGMessageData) {
        if (message != DG_MSG_CLICK)
            return 0;
        if (item == 2)
            return 2;
        if (item == 1) {
            // The second modal window runs inside the first one's callback, so window 10 cannot go
            // on until 30 is closed.
            const short closed = DGModalDialog(kModule, 30, kModule, &NestingMenu::CloseOnClick, 0);
            DGSetItemText(id, 4, U(("thirty closed with " + std::to_string(closed)).c_str()));
        }
        // Keeps window 10 open, so the script can read item 4 before it closes the window with
        // "click 2".
        return 0;
    }
};

class ScriptNesting : public DialogFixture {
protected:
    // What a run leaves behind, copied out before its player and menu are destroyed.
    struct Played {
        bool quit = false;
        std::string failure;
        std::string transcript;
    };

    // Plays a text as a script on the shared screen: it parses the text, installs a player and a
    // new NestingMenu, serves until the run ends, then puts the fixture's own user back and closes
    // leftover windows.
    Played Play(const std::string& text) {
        Script script;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE(Script::Parse(text, "s.txt", script, error)) << error;
        std::ostringstream transcript;
        Played played;
        {
            // The inner scope ends the life of menu and player. The script and the transcript are
            // declared outside it and so outlive the player that uses them.
            NestingMenu menu;
            ScriptUser player(script, transcript);
            orva::screen::Screen& screen = orva::screen::Screen::Get();
            screen.SetUser(&player);
            screen.SetMenuBar(&menu);
            played.quit = screen.Serve();
            // The screen must let go of the menu and the player before the scope ends, or it would
            // keep pointers to destroyed objects.
            screen.SetMenuBar(nullptr);
            screen.SetUser(&user);
            played.failure = player.Failure();
            // Serve reports a quit exactly when the player reached the end of its script without
            // failing.
            EXPECT_EQ(played.quit, player.Finished() && !player.Failed());
        }
        played.transcript = transcript.str();
        // A script may leave a modeless window open, as the wait for window 20 does. Closing it
        // lets the next run start without windows.
        for (const orva::dg::Dialog* window : Manager().ShownWindows())
            DGModelessClose(window->Id());
        return played;
    }
};

// The lines of the steps the transcript shows as played, in its order.
std::vector<int> PlayedLines(const std::string& transcript) {
    std::vector<int> lines;
    // The mark is the English wording, so this works only while the host language writes "line".
    const std::string mark = "▶ line ";
    for (std::size_t at = transcript.find(mark); at != std::string::npos; at = transcript.find(mark, at + 1))
        lines.push_back(std::stoi(transcript.substr(at + mark.size())));
    return lines;
}

struct NestingCase {
    const char* name;
    const char* script; // CHECK stands for the check after the nested part
    const char* holds;  // a check that holds there
    const char* fails;  // one that does not
};

// Each script is played twice, with either check in place of CHECK. Where a window was open, "menu
// 7" comes before the check to make the steps about the menu again; after an alert that followed a
// pick this is not needed. The scripts have no blank lines, because the test takes their number of
// steps as the number of their last line.
const NestingCase kCases[] = {
    {"an alert during a wait",
     "menu 7\npick 1\nwait 0.2\nalert\nexpect text \"Soon\"\npress 1\nCHECK\nquit\n",
     "expect item 8 text \"pressed 1\"", "expect item 8 text \"Status\""},
    {"an alert during a wait for a window",
     "menu 7\npick 2\nwait window 20 5\nalert\npress 1\nCHECK\nexpect item 2 text \"Status\"\n",
     "expect title \"Twenty\"", "expect title \"Ten\""},
    {"an alert during a wait for a window to close",
     "menu 7\npick 3\nwindow 20\nwait closed 20 5\nalert\npress 1\nexpect no window 20\nmenu 7\nCHECK\n",
     "expect item 8 text \"pressed 1\"", "expect item 8 text \"Status\""},
    {"an alert after a pick", "menu 7\npick 4\nalert\npress 1\nCHECK\n", "expect item 8 text \"pressed 1\"",
     "expect item 8 text \"pressed 2\""},
    {"a modal window during a wait", "menu 7\npick 5\nwait 0.2\nwindow 30\nclick 1\nmenu 7\nCHECK\n",
     "expect item 8 text \"thirty closed with 1\"", "expect item 8 text \"Status\""},
    {"a save dialog after a click", "menu 7\npick 6\nwindow 10\nclick 1\nsave\ncancel\nmenu 7\nCHECK\n",
     "expect item 8 text \"saved nothing\"", "expect item 8 text \"saved\""},
    {"a modal window inside a modal window",
     "menu 7\npick 7\nwindow 10\nclick 1\nwindow 30\nexpect title \"Thirty\"\nclick 1\nwindow "
     "10\nCHECK\nclick "
     "2\n",
     "expect item 4 text \"thirty closed with 1\"", "expect item 4 text \"Note\""},
};

TEST_F(ScriptNesting, EveryStepAfterANestedPartIsPlayedOnce) {
    for (const NestingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string script = c.script;
        const std::size_t at = script.find("CHECK");
        ASSERT_NE(at, std::string::npos);
        const int checkLine = 1 + static_cast<int>(std::count(script.begin(), script.begin() + at, '\n'));
        int steps = 0;
        // Counts the lines that are not empty. The newline at the end yields one last empty line,
        // which is left out: the first case has 8 steps.
        for (std::istringstream in(script); !in.eof();) {
            std::string line;
            std::getline(in, line);
            steps += line.empty() ? 0 : 1;
        }

        // Skips the five letters of CHECK. The check put in holds no newline, so the lines keep
        // their numbers.
        const Played holds = Play(script.substr(0, at) + c.holds + script.substr(at + 5));
        EXPECT_TRUE(holds.quit) << holds.failure << "\n" << holds.transcript;
        EXPECT_EQ(holds.failure, "");
        // Each step once, in the order of the script.
        std::vector<int> expected;
        for (int line = 1; line <= steps; ++line)
            expected.push_back(line);
        // The whole sequence is compared, so a step that is skipped, repeated or played out of
        // turn shows up.
        EXPECT_EQ(PlayedLines(holds.transcript), expected) << holds.transcript;

        // The same script with a check that is false. Without this second run, a check that was
        // never played could pass for one that held.
        const Played fails = Play(script.substr(0, at) + c.fails + script.substr(at + 5));
        EXPECT_FALSE(fails.quit) << fails.transcript;
        // Tests that the message starts with the check's own line, such as "s.txt:7: expected ";
        // the rest differs from case to case.
        EXPECT_EQ(fails.failure.rfind("s.txt:" + std::to_string(checkLine) + ": expected ", 0), 0u)
            << fails.failure << "\n"
            << fails.transcript;
        // After a failure inside nested windows nothing may still be asking, or the next case
        // would meet that window.
        EXPECT_EQ(nullptr, orva::screen::Screen::Get().Asking());
    }
}

} // namespace
