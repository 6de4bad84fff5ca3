// The update check's result window: its items in each state of the check,
// its registration with the host, and what its buttons do, in that order:
// the window goes, then the page is asked for.
#include "BW_AddonUpdate_ResultWindow.hpp"
#include "ScopedLanguage.hpp"
#include "UpdateCheckWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace updatetest;
using orva::screen::Action;
using orva::screen::OpenRequest;

// The tests share one path: Publish sets what the server will answer, Check starts a check, Settle
// lets it come to its end, and Click sends a button press through the dialog manager. A test that
// needs the checking state looks at the window before calling Settle; one that needs a result goes
// through ShowResult.
class ResultWindowTest : public UpdateCheckWorld {
protected:
    // A manual check whose result is on the screen.
    void ShowResult(const char* versions, const char* library = "OrvaSuite") {
        // The text has to be on the server before the check starts, because the check fetches it
        // from there. A failed ASSERT leaves just this helper, so the calling test carries on with
        // its next line.
        Publish(versions);
        ASSERT_TRUE(Check(true, kInstalled, library));
        Settle();
        ASSERT_TRUE(WindowShown());
    }
    bool Click(short id, short item) {
        std::string reason;
        // Deliver explains a refused click in reason, which is printed when the expectation fails.
        // ASSERT cannot be used in a function that returns a value, so the result goes back for
        // the caller to assert on.
        const bool done = Manager().Deliver(Action::Click(id, item), reason);
        EXPECT_TRUE(done) << reason;
        return done;
    }
};

struct Item {
    short number;
    bool visible;
    bool enabled;
    const char* text;
};

// Looks items up by number and checks just those listed, so a case may name a few items and leave
// the others open. A missing item ends the comparison, since its fields could not be read.
void ExpectItems(const orva::dg::Dialog& window, const std::vector<Item>& expected) {
    for (const Item& e : expected) {
        SCOPED_TRACE("item " + std::to_string(e.number));
        const orva::dg::DialogItem* item = window.FindItem(e.number);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->visible, e.visible);
        EXPECT_EQ(item->enabled, e.enabled);
        EXPECT_EQ(item->text.ToUTF8(), e.text);
    }
}

TEST_F(ResultWindowTest, WhileTheCheckRunsOnlyCancelAndTheCheckingTextAreShown) {
    Publish(kNewRelease);
    // An automatic check stays out of sight until it has a result.
    ASSERT_TRUE(Check(false));
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(Window()->IsShown());
    // The loop has not run since the check began, so this closes a window whose check is still
    // under way. The check must then end quietly, without an alert.
    DGModelessClose(WindowId());
    Settle();
    EXPECT_TRUE(AlertTexts().empty());

    // Someone who asked sees the check running at once.
    host.ClearCalls();
    // Settle is deliberately not called after this check: the expectations below describe the
    // window before any answer has been handled.
    ASSERT_TRUE(Check(true));
    const orva::dg::Dialog* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->Title().ToUTF8(), "OrvaSuiteLibrary");
    EXPECT_EQ(window->Width(), 655);
    EXPECT_EQ(window->Height(), 172);
    ExpectItems(*window, {{1, false, true, "Web site"},
                          {2, true, true, "Cancel"},
                          {3, true, true, "Checking..."},
                          {4, false, true, ""},
                          {5, false, true, "Download"},
                          {6, false, true, ""},
                          {7, false, true, "Download"}});
    // The calls were cleared after the first window closed, so exactly one registration may
    // appear, with this window's id. The host's list must hold this id alone, which also shows
    // that the closed window has left it.
    EXPECT_EQ(host.Calls("RegisterModelessWindow"),
              std::vector<std::string>{"RegisterModelessWindow " + std::to_string(WindowId()) + " 7"});
    EXPECT_EQ(host.ModelessWindows(), std::vector<Int32>{WindowId()});
}

TEST_F(ResultWindowTest, TheResultIsLaidOutByStateAndLibrary) {
    struct Case {
        const char* name;
        const char* versions;
        const char* library;
        std::vector<Item> items;
    };
    // With a library name, item 3 tells the state and item 4 describes the add-on, while items 6
    // and 7 serve the library. Without one, item 4 tells the state and items 3, 6 and 7 are
    // hidden, still holding their texts from the checking state. Item 5 is enabled only when there
    // is an update; item 7 stays enabled with a library even when the add-on is up to date.
    const Case cases[] = {
        {"up to date, with a library",
         kNothingNew,
         "OrvaSuite",
         {{1, true, true, "Web site"},
          {2, true, true, "Cancel"},
          {3, true, true, "Up to date."},
          {4, true, true, "OrvaSuiteLibrary is current (OrvaSuiteLibrary)."},
          {5, true, false, "Download"},
          {6, true, true, "Library OrvaSuite: see the download page."},
          {7, true, true, "Download library"}}},
        {"an update, with a library",
         kNewRelease,
         "Orva Suite 2",
         {{1, true, true, "Web site"},
          {2, true, true, "Cancel"},
          {3, true, true, "Update available."},
          {4, true, true, "OrvaSuiteLibrary has a new version."},
          {5, true, true, "Download"},
          {6, true, true, "Library Orva Suite 2: see the download page."},
          {7, true, true, "Download library"}}},
        {"up to date, without a library",
         kNothingNew,
         "",
         {{1, true, true, "Web site"},
          {2, true, true, "Cancel"},
          {3, false, true, "Checking..."},
          {4, true, true, "Up to date."},
          {5, true, false, "Download"},
          {6, false, true, ""},
          {7, false, true, "Download"}}},
        {"an update, without a library",
         kNewRelease,
         "",
         {{3, false, true, "Checking..."},
          {4, true, true, "Update available."},
          {5, true, true, "Download"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowResult(c.versions, c.library);
        EXPECT_EQ(Window()->Title().ToUTF8(), "OrvaSuiteLibrary");
        ExpectItems(*Window(), c.items);
        // Each case has to start without a window, so that the next ShowResult looks at its own.
        DGModelessClose(WindowId());
    }
}

TEST_F(ResultWindowTest, EachButtonClosesTheWindowBeforeItsPageIsOpened) {
    const std::string page = server.Url("/update_plugins/updates.htm?acver=22&lang=");
    struct Case {
        const char* name;
        short item;
        short language;
        std::string opened; // "" for nothing
    };
    const Case cases[] = {
        {"the web site", 1, 1, kWebSite},
        {"the download page", 5, 1, page + "1&addon=OrvaSuiteLibrary"},
        {"the library's download page", 7, 1, page + "1&addon=OrvaSuiteLibrary&lib=Unknown"},
        {"the download page in Italian", 5, 0, page + "0&addon=OrvaSuiteLibrary"},
        {"the library's page in Russian", 7, 6, page + "6&addon=OrvaSuiteLibrary&lib=Unknown"},
        {"cancel", 2, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language is set before the check starts and holds through the click. Its number ends
        // up in the address: for Italian, 0 gives "lang=0&addon=OrvaSuiteLibrary".
        ScopedLanguage language(c.language);
        ShowResult(kNewRelease);
        const short id = WindowId();
        host.ClearCalls();
        openWhileWindowOpen.clear();
        // The list of opened addresses grows from case to case, so a case is judged by what it
        // adds: one entry for a page, none for Cancel.
        const std::size_t openedBefore = user.Opened().size();

        ASSERT_TRUE(Click(id, c.item));
        EXPECT_EQ(Manager().Find(id), nullptr);
        EXPECT_EQ(host.Calls("UnregisterModelessWindow"),
                  std::vector<std::string>{"UnregisterModelessWindow " + std::to_string(id)});
        EXPECT_TRUE(host.ModelessWindows().empty());
        if (c.opened.empty()) {
            EXPECT_EQ(user.Opened().size(), openedBefore);
            continue;
        }
        ASSERT_EQ(user.Opened().size(), openedBefore + 1);
        EXPECT_EQ(user.Opened().back().kind, OpenRequest::Kind::Address);
        EXPECT_EQ(user.Opened().back().target, c.opened);
        // One entry is recorded for each opening, telling whether the window was still open at
        // that moment. A single false therefore proves both that one page was asked for and that
        // the window had gone first.
        EXPECT_EQ(openWhileWindowOpen, std::vector<bool>{false});
    }
}

TEST_F(ResultWindowTest, OtherItemsAndMessagesLeaveTheWindowAsItIs) {
    ShowResult(kNewRelease);
    const short id = WindowId();
    struct Case {
        short message;
        short item;
        short answer;
    };
    // Items 1 and 5 do open pages when clicked, so the last two cases show that the message counts
    // as well as the item. Item -1 is the one case answered with -1.
    const Case cases[] = {
        {DG_MSG_CLICK, 0, 0},   {DG_MSG_CLICK, 3, 0},  {DG_MSG_CLICK, 4, 0}, {DG_MSG_CLICK, 6, 0},
        {DG_MSG_CLICK, -1, -1}, {DG_MSG_CHANGE, 5, 0}, {99, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.message) + " on item " + std::to_string(c.item));
        // The handler is called directly, so that its answer can be read and messages other than
        // clicks can be tried. One window serves all the cases, because none of them may close it.
        EXPECT_EQ(BW_AddonUpdate_ResultUpdate_Handler(c.message, id, c.item, 0, 0), c.answer);
        EXPECT_TRUE(WindowShown());
    }
    EXPECT_TRUE(user.Opened().empty());
}

TEST_F(ResultWindowTest, CancellingDuringTheCheckStopsTheDownloadAndLeavesNoFile) {
    struct Case {
        const char* name;
        TestHttpServer::Route route;
        bool fileBeforeCancel; // the body had begun to arrive
    };
    // The leading asterisks lengthen the body, so that the download is still going on when Cancel
    // is clicked. The silent server covers a check that has received nothing yet.
    const Case cases[] = {
        {"while the body trickles in", TestHttpServer::Trickle(std::string(200, '*') + kNewRelease, 0.01),
         true},
        {"while the server says nothing", TestHttpServer::Silent(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve(kVersionsPath, c.route);
        ASSERT_TRUE(Check(true));
        const short id = WindowId();
        ASSERT_TRUE(WindowShown());
        if (c.fileBeforeCancel) {
            ASSERT_TRUE(loop.RunUntil([&] { return DownloadLeftBehind(); }, 10.0));
        } else {
            // No file can be waited for here, since nothing arrives; one short turn of the loop
            // lets the request get under way.
            loop.RunOnce(0.05);
        }

        ASSERT_TRUE(Click(id, 2));
        EXPECT_EQ(Manager().Find(id), nullptr);
        EXPECT_FALSE(DownloadLeftBehind());
        // The server is left with no one to send to, and nothing follows:
        // no alert, no result, not even at the time-out.
        EXPECT_TRUE(server.WaitIdle());
        // Moving the clock instead of waiting makes any time-out left behind by the cancelled
        // check fall due now, where it would show up as an alert or a window.
        loopClock.Advance(120.0);
        Settle();
        EXPECT_TRUE(Manager().ShownWindows().empty());
        EXPECT_TRUE(AlertTexts().empty());
        EXPECT_TRUE(host.ModelessWindows().empty());
        EXPECT_FALSE(DownloadLeftBehind());
        EXPECT_EQ(Platform::RunLoop::RunResult::Finished, loop.RunOnce(0.0));
    }
    // The next check runs as usual.
    Publish(kNewRelease);
    ASSERT_TRUE(Check(true));
    Settle();
    EXPECT_EQ(ItemText(3), "Update available.");
}

} // namespace
