// The dialog manager: modal and modeless dialogs, their messages, item
// state, lists with icons, and what the user is told.
#include "DialogTestSupport.hpp"

#include "HostExtensions.hpp"
#include "resources/HostTexts.hpp"

namespace {

using namespace dgtest;
using orva::screen::Action;
using Event = orva::screen::TestUser::Event;

// Fills list 3 with `rows` rows, each with icon 51 and the text "row N".
void FillList(short id, short rows) {
    // The field count is set before the field's data and its cells, because a text for a field
    // beyond the count is dropped, as the list test further down shows with field 2.
    DGListSetTabFieldCount(id, 3, 1);
    DGListSetTabFieldData(id, 3, 1, 5, 115);
    DGListSetItemHeight(id, 3, 30);
    // Drawing stays off while the rows are built and comes back on after the loop, so the two
    // calls have to stay paired around it.
    DGListDisableDraw(id, 3);
    for (short row = 1; row <= rows; ++row) {
        // Rows count from 1 and each one goes in at the current count plus one, which appends it
        // to a list that starts empty. The row has to exist before its icon and text are set,
        // since a text for a missing row is dropped.
        EXPECT_TRUE(DGListInsertItem(id, 3, row));
        DGListSetTabItemIcon(id, 3, row, 1, DG::Icon(kModule, 51));
        DGListSetTabItemText(id, 3, row, 1, U(("row " + std::to_string(row)).c_str()));
    }
    DGListEnableDraw(id, 3);
}

using DialogModal = DialogFixture;

// Each case plays a script of user actions against window 10 and compares the whole message log. A
// modal dialog closes when its callback answers a click with something other than zero, and that
// answer becomes both the item of the close message and the result.
TEST_F(DialogModal, SendsMessagesInOrderAndReturnsTheClosingItem) {
    struct Case {
        const char* name;
        // Played one after another while the window waits. Each entry takes the window's
        // identifier, because that is not known until the dialog has been opened.
        std::vector<std::function<Action(short)>> actions;
        short answerToClick1; // what the callback answers to a click on item 1
        // Written as "message:item": 1 is the init message, 4 a click, 6 a changed list selection
        // and 3 the close. So "3:9" is a close carrying the answer 9, although the clicked item
        // was 1.
        std::vector<std::string> messages;
        short result;
    } cases[] = {
        {"one click", {Click(1)}, 1, {"1:0", "4:1", "3:1"}, 1},
        {"a zero answer keeps it open",
         {Click(2), Click(2), Click(1)},
         1,
         {"1:0", "4:2", "4:2", "4:1", "3:1"},
         1},
        {"the answer is the result", {Click(1)}, 9, {"1:0", "4:1", "3:9"}, 9},
        {"selection changes",
         {Select(3, 2), Select(3, 2), Select(3, 1), Click(1)},
         1,
         {"1:0", "6:3", "6:3", "4:1", "3:1"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        // The list is filled during the init message, so its rows are there before the first
        // scripted selection. A click on item 2 gets zero, which is why the second case needs a
        // third click to end.
        recorder.answer = [&](short message, short id, short item) -> short {
            if (message == DG_MSG_INIT)
                FillList(id, 2);
            return message == DG_MSG_CLICK && item == 1 ? c.answerToClick1 : 0;
        };
        // The script has to be in place before the dialog opens, since RunModal does not return
        // until the window has closed.
        user.OnWindow(10, Actions(c.actions));
        EXPECT_EQ(c.result, RunModal(10, recorder));
        // The second selection of row 2 changed nothing and sent nothing.
        EXPECT_EQ(c.messages, recorder.messages);
        // The identifier noted during the run no longer leads to a dialog once the modal call has
        // returned.
        EXPECT_EQ(nullptr, Manager().Find(recorder.id));
    }
    // A window that finds no scripted answer adds a problem, so an empty list shows that every
    // case closed through its own script.
    EXPECT_TRUE(user.Problems().empty());
}

// Each case tries one impossible action and then a valid click on item 1. The refusal has to give
// its exact reason, leave the window open and send nothing to the callback.
TEST_F(DialogModal, RefusesImpossibleActionsWithAReasonAndStaysOpen) {
    Recorder background;
    // This window is opened and shown before the modal ones, so that one case can aim a click at a
    // window that is really open but behind window 10.
    const short modeless = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(background));
    DGShowModelessDialog(modeless, 0);
    struct Case {
        // The capture-less lambdas ignore the identifier they are given and name another target,
        // such as the modeless window, a menu, or the number 31000 that no open window has.
        std::function<Action(short)> action;
        std::string reason;
    } cases[] = {
        {Click(7), "Item 7 is hidden."},
        {Click(6), "Item 6 is disabled."},
        {Click(4), "Item 4 cannot be clicked (kind: text); only buttons can."},
        {Click(99), "10 “Ten” has no item 99."},
        {Select(4, 1), "Item 4 is not a list."},
        {Select(3, 3), "List 3 has no row 3; it has 2 rows."},
        {[](short id) { return Action::CloseWindow(id); },
         "A modal window has no close box; use one of its buttons."},
        {[](short) { return Action::PickMenu(1, 1); }, "Window 10 “Ten” is waiting for an answer first."},
        {[&](short) { return Action::Click(modeless, 1); },
         "Window 20 “Twenty” is behind the modal window 10 “Ten”; only 10 “Ten” takes input now."},
        {[](short) { return Action::Click(31000, 1); }, "That window is not open."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Recorder recorder;
        // Two rows are filled in for every case, which is what makes a selection of row 3
        // impossible and puts "it has 2 rows" into its reason.
        recorder.answer = [](short message, short id, short item) -> short {
            if (message == DG_MSG_INIT)
                FillList(id, 2);
            return message == DG_MSG_CLICK ? item : 0;
        };
        user.OnWindow(10, Actions({c.action, Click(1)}));
        // The log of refusals keeps growing over the cases, so each one compares with the count
        // taken just before it ran. The assertion on the new count also guards the call to back()
        // below.
        const std::size_t before = user.Log(Event::Kind::Refused).size();
        EXPECT_EQ(1, RunModal(10, recorder));
        const auto refusals = user.Log(Event::Kind::Refused);
        ASSERT_EQ(before + 1, refusals.size());
        EXPECT_EQ(c.reason, refusals.back());
        // The log is the same as for a lone click on item 1: the refused action left no trace in
        // it.
        EXPECT_EQ((std::vector<std::string>{"1:0", "4:1", "3:1"}), recorder.messages);
    }
    // The background window has had its init message and nothing else, so the click aimed at it
    // was stopped before its callback.
    EXPECT_EQ(std::vector<std::string>{"1:0"}, background.messages);
    DGModelessClose(modeless);
}

// Window 30 is opened from inside the callback of window 10. The outer click waits until the inner
// dialog has run to its end; only then does the outer one take its next scripted action.
TEST_F(DialogModal, NestedModalWindowsTakeInputTopFirst) {
    Recorder outer;
    Recorder inner;
    outer.answer = [&](short message, short, short item) -> short {
        if (message == DG_MSG_CLICK && item == 2) {
            EXPECT_EQ(1, RunModal(30, inner)); // from inside the outer click
            // Zero keeps window 10 open after the nested dialog has closed, so that its second
            // action, the click on item 1, still finds it.
            return 0;
        }
        return message == DG_MSG_CLICK ? item : 0;
    };
    std::vector<short> frontToBack;
    user.OnWindow(10, Actions({Click(2), Click(1)}));
    user.OnWindow(30, [&](const orva::dg::Dialog& window) {
        // Taken while both windows are up. The newest comes first, so 30 stands before 10.
        for (const orva::dg::Dialog* w : Manager().ShownWindows())
            frontToBack.push_back(w->ResourceNumber());
        return Action::Click(window.Id(), 1);
    });
    inner.answer = [](short message, short, short item) -> short {
        return message == DG_MSG_CLICK ? item : 0;
    };
    EXPECT_EQ(1, RunModal(10, outer));
    EXPECT_EQ((std::vector<short>{30, 10}), frontToBack);
    // The outer log has no entry for what happened in window 30: its click on item 2 is followed
    // directly by the click on item 1.
    EXPECT_EQ((std::vector<std::string>{"1:0", "4:2", "4:1", "3:1"}), outer.messages);
    EXPECT_EQ((std::vector<std::string>{"1:0", "4:1", "3:1"}), inner.messages);
    // Entries are "resource:item" in the order of closing, the inner window first.
    EXPECT_EQ((std::vector<std::string>{"30:1", "10:1"}), user.Log(Event::Kind::Closed));
}

// Without an answer a modal call still has to return. It closes with item 0, and the callback gets
// both its init and its close message, so an add-on can clean up as usual.
TEST_F(DialogModal, AUserThatGaveUpClosesModalWindowsAtOnceWithNoItem) {
    Recorder first;
    EXPECT_EQ(0, RunModal(10, first)); // no answer for window 10: the test user gives up
    EXPECT_EQ((std::vector<std::string>{"1:0", "3:0"}), first.messages);
    // The missing answer is noted once, and the user stays given up from here on.
    ASSERT_EQ(1u, user.Problems().size());
    EXPECT_TRUE(user.HasGivenUp());

    Recorder second;
    // A script added now does not bring the user back: window 10 closes with 0 although a click on
    // item 1 is ready for it.
    user.OnWindow(10, Actions({Click(1)}));
    EXPECT_EQ(0, RunModal(10, second)); // still given up: not asked again
    EXPECT_EQ((std::vector<std::string>{"1:0", "3:0"}), second.messages);
    // An alert takes the same way out and returns 0 instead of waiting.
    EXPECT_EQ(0, DGAlert(-1, U(""), U("text"), U("")));

    // Having no user has the same outcome as one that gave up: init, close with item 0, result 0.
    orva::screen::Screen::Get().SetUser(nullptr); // nobody at the screen at all
    Recorder third;
    EXPECT_EQ(0, RunModal(10, third));
    EXPECT_EQ((std::vector<std::string>{"1:0", "3:0"}), third.messages);
}

// A failed open returns 0 from the modal and the modeless call alike, and the user gets one notice
// for each attempt, in the order of the calls.
TEST_F(DialogModal, AMissingResourceOpensNothingAndIsNoticed) {
    Recorder recorder;
    EXPECT_EQ(0, RunModal(11, recorder));
    EXPECT_EQ(0, DGModelessInit(kModule, 11, kModule, RecordingCallBack, Data(recorder)));
    // Resource 20 exists in kModule, but a dialog is looked up under the module that is passed in,
    // so module 999 does not find it.
    EXPECT_EQ(0,
              DGModelessInit(999, 20, 999, RecordingCallBack, Data(recorder))); // a module without resources
    // No dialog was built, so the callback did not even get an init message.
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(
        (std::vector<std::string>{"The dialog resource 11 does not exist; the window cannot be opened.",
                                  "The dialog resource 11 does not exist; the window cannot be opened.",
                                  "The dialog resource 20 does not exist; the window cannot be opened."}),
        user.Log(Event::Kind::Notice));
}

TEST_F(DialogModal, FixedTextsComeInTheHostsLanguage) {
    // Language 0 is Italian. It is set before the dialog opens, and the texts are read while the
    // window is up because the dialog is gone after RunModal.
    orva::SetHostLanguage(0);
    Recorder recorder;
    std::string title, ok, cancel, icon;
    user.OnWindow(10, [&](const orva::dg::Dialog& window) {
        title = window.Title().ToUTF8();
        ok = window.FindItem(1)->text.ToUTF8();
        cancel = window.FindItem(2)->text.ToUTF8();
        return Action::Click(window.Id(), 1);
    });
    recorder.answer = [](short message, short, short item) -> short {
        return message == DG_MSG_CLICK ? item : 0;
    };
    RunModal(10, recorder);
    EXPECT_EQ("Dieci", title);
    EXPECT_EQ("Va bene", ok);
    EXPECT_EQ("Cancel", cancel); // one text for every language
}

// An add-on names the language of its own module: its dialogs show their
// fixed texts in it, those already open included, while another module's
// keep the host's.
TEST_F(DialogModal, FixedTextsComeInTheLanguageTheirModuleNamed) {
    // The second module gets the same dialogs as kModule, so a difference between their windows
    // can come from nothing but the language each module has named.
    constexpr GSResModule kAnother = kModule + 1;
    orva::dg::DialogResourceTable dialogs;
    orva::dg::ResourceError error;
    ASSERT_TRUE(orva::dg::ParseDialogResources(kDialogs, dialogs, error));
    Manager().Resources().Set(kAnother, dialogs, {});
    // Named before the first window opens, so that window starts in Italian whatever the host's
    // language is.
    Manager().SetModuleLanguage(kModule, 0);

    struct Look {
        std::string title, ok, note;
    };
    // Collects three looks over two dialogs: entries 0 and 1 come from kModule's window before and
    // after the change of language, entry 2 from the other module's window.
    std::vector<Look> looks;
    const auto look = [&looks](const orva::dg::Dialog& window) {
        looks.push_back(
            {window.Title().ToUTF8(), window.FindItem(1)->text.ToUTF8(), window.FindItem(4)->text.ToUTF8()});
    };
    Recorder recorder;
    // Item 4 gets its text from code during init, which makes it the one text here that must not
    // follow the language. A click on item 2 is answered with zero and leaves the window open for
    // a second look.
    recorder.answer = [](short message, short id, short item) -> short {
        if (message == DG_MSG_INIT)
            DGSetItemText(id, 4, U("Set by the add-on"));
        return message == DG_MSG_CLICK && item == 1 ? item : 0;
    };
    // The script is tied to the resource number 10 and not to a module, so it serves both dialogs.
    // The number of looks so far tells it which step it is at.
    user.OnWindow(10, [&](const orva::dg::Dialog& window) {
        look(window);
        if (looks.size() == 1) {
            // The add-on changes its language while its window is open.
            Manager().SetModuleLanguage(kModule, 1);
            return Action::Click(window.Id(), 2); // kept open
        }
        return Action::Click(window.Id(), 1);
    });
    EXPECT_EQ(1, RunModal(10, recorder));
    // Called directly, since this dialog has to open under the second module. It shares the
    // recorder and its answers with the first one.
    EXPECT_EQ(1, DGModalDialog(kAnother, 10, kAnother, RecordingCallBack, Data(recorder)));
    ASSERT_EQ(3u, looks.size());
    EXPECT_EQ("Dieci", looks[0].title);
    EXPECT_EQ("Va bene", looks[0].ok);
    // The fixed texts follow; the one the add-on set stays.
    EXPECT_EQ("Ten", looks[1].title);
    EXPECT_EQ("OK", looks[1].ok);
    EXPECT_EQ("Set by the add-on", looks[1].note);
    // The other module has named none: the host's language.
    EXPECT_EQ("Ten", looks[2].title);
    EXPECT_EQ("OK", looks[2].ok);
    // Takes out the dialogs that were set for the second module at the start.
    Manager().Resources().Forget(kAnother);
}

// A callback shared by several dialogs tells them apart by their resource.
TEST_F(DialogModal, TellsWhichResourceAnOpenDialogWasBuiltFrom) {
    Recorder modal;
    std::vector<short> seen;
    // The resource is asked for at every message, the close message included, so the dialog must
    // still be known by its identifier while its callback handles the close.
    modal.answer = [&](short message, short id, short item) -> short {
        seen.push_back(DGGetDialogResourceId(id));
        return message == DG_MSG_CLICK ? item : 0;
    };
    Recorder background;
    // This window is built but not shown; its identifier leads to resource 20 all the same, until
    // it is closed.
    const short modeless = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(background));
    user.OnWindow(30, Actions({Click(1)}));
    EXPECT_EQ(1, RunModal(30, modal));
    // Init, click and close all name resource 30; the closed one names none.
    EXPECT_EQ((std::vector<short>{30, 30, 30}), seen);
    EXPECT_EQ(0, DGGetDialogResourceId(modal.id));
    EXPECT_EQ(20, DGGetDialogResourceId(modeless));
    DGModelessClose(modeless);
    EXPECT_EQ(0, DGGetDialogResourceId(modeless));
    EXPECT_EQ(0, DGGetDialogResourceId(0));
}

using DialogModeless = DialogFixture;

// Follows one modeless window from building through showing, a click and closing, and then uses
// its old identifier again to see that it has no effect.
TEST_F(DialogModeless, OutlivesTheCallAndClosesOnRequest) {
    Recorder recorder;
    const short id = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(recorder));
    ASSERT_NE(0, id);
    // The init message arrives inside DGModelessInit, before the caller has the identifier in
    // hand.
    EXPECT_EQ(std::vector<std::string>{"1:0"}, recorder.messages);
    EXPECT_TRUE(Manager().ShownWindows().empty()); // built, not shown yet
    // Items can be changed between building and showing, and the text is still there afterwards.
    DGSetItemText(id, 2, U("Checking"));
    DGShowModelessDialog(id, 0);
    ASSERT_EQ(1u, Manager().ShownWindows().size());
    EXPECT_EQ("Checking", DGGetItemText(id, 2).ToUTF8());
    // The user hears of a window at a flush, not at the call that shows it.
    Manager().Flush(false);
    EXPECT_EQ((std::vector<std::string>{"20"}), user.Log(Event::Kind::Shown));

    std::string reason;
    recorder.answer = [](short message, short, short item) -> short {
        return message == DG_MSG_CLICK ? item : 0;
    };
    // There is no waiting modal call here to fetch actions from the user, so the click is handed
    // to the manager directly.
    EXPECT_TRUE(Manager().Deliver(Action::Click(id, 1), reason));
    EXPECT_NE(nullptr, Manager().Find(id)); // a non-zero answer does not close a modeless window

    DGModelessClose(id);
    // The close carries item 0, not the 1 that the click was answered with.
    EXPECT_EQ((std::vector<std::string>{"1:0", "4:1", "3:0"}), recorder.messages);
    EXPECT_EQ(nullptr, Manager().Find(id));
    EXPECT_EQ((std::vector<std::string>{"20:0"}), user.Log(Event::Kind::Closed));
    // The closed window's identifier names nothing any more.
    DGSetItemText(id, 2, U("late"));
    EXPECT_EQ("", DGGetItemText(id, 2).ToUTF8());
    // A second close sends no further message, so the count stays at three.
    DGModelessClose(id);
    EXPECT_EQ(3u, recorder.messages.size());
    EXPECT_FALSE(Manager().Deliver(Action::Click(id, 1), reason));

    Recorder next;
    const short again = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(next));
    // A new dialog gets a different identifier, so a caller still holding the old one does not
    // reach the new window by accident.
    EXPECT_NE(id, again);
    DGModelessClose(again); // closed before it was ever shown: the user saw nothing
    EXPECT_EQ(1u, user.Log(Event::Kind::Closed).size());
}

TEST_F(DialogModeless, ClosesFromItsOwnClickAndByTheUser) {
    // As a result window does: the click closes the window, then goes on.
    Recorder recorder;
    std::vector<std::string> order;
    recorder.answer = [&](short message, short id, short item) -> short {
        if (message == DG_MSG_CLICK && item == 1) {
            // The close message is sent from within this call, while the click is still being
            // handled, so the callback is entered a second time before the first entry returns.
            DGModelessClose(id);
            // Once the call is back the dialog is already gone from the manager, so code after it
            // must not count on the window.
            order.push_back(Manager().Find(id) == nullptr ? "closed" : "open");
            return 1;
        }
        if (message == DG_MSG_CLOSE)
            DGModelessClose(id); // closing again from the close message changes nothing
        return 0;
    };
    const short id = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(recorder));
    DGShowModelessDialog(id, 0);
    std::string reason;
    EXPECT_TRUE(Manager().Deliver(Action::Click(id, 1), reason));
    EXPECT_EQ((std::vector<std::string>{"1:0", "4:1", "3:0"}), recorder.messages);
    EXPECT_EQ(std::vector<std::string>{"closed"}, order);

    // This recorder has no answer of its own; the close box of a modeless window works without the
    // callback's consent, unlike that of a modal one.
    Recorder second;
    const short other = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(second));
    DGShowModelessDialog(other, 0);
    EXPECT_TRUE(Manager().Deliver(Action::CloseWindow(other), reason));
    EXPECT_EQ((std::vector<std::string>{"1:0", "3:0"}), second.messages);
    EXPECT_EQ(nullptr, Manager().Find(other));
}

// Changes collect until a flush, and a flush between begin and end holds them back, so the user is
// not shown a half-arranged window.
TEST_F(DialogModeless, TheUserIsToldOfChangesOnceTheyAreComplete) {
    Recorder recorder;
    const short id = DGModelessInit(kModule, 20, kModule, RecordingCallBack, Data(recorder));
    DGShowModelessDialog(id, 0);
    Manager().Flush(false);
    EXPECT_EQ(1u, user.Log(Event::Kind::Shown).size());
    Manager().Flush(false);
    EXPECT_EQ(1u, user.Log(Event::Kind::Shown).size()); // nothing new

    DGBeginMoveGrowItems(id);
    DGSetDialogClientSize(id, 400, 120, 0, true);
    DGHideItem(id, 1);
    Manager().Flush(false);
    EXPECT_EQ(1u, user.Log(Event::Kind::Shown).size()); // in the middle of a change
    DGEndMoveGrowItems(id);
    DGEndMoveGrowItems(id); // an unmatched end is harmless
    Manager().Flush(false);
    // The new size and the hidden item are reported together: the count goes from 1 to 2, not to
    // 3.
    EXPECT_EQ(2u, user.Log(Event::Kind::Shown).size());
    // A redraw request is enough for another report, even though no item has changed.
    DGRedrawItem(id, 0);
    Manager().Flush(false);
    EXPECT_EQ(3u, user.Log(Event::Kind::Shown).size());
    DGModelessClose(id);
}

using DialogItems = DialogFixture;

TEST_F(DialogItems, TitleTextsVisibilityStateSizeAndFocusChange) {
    Recorder recorder;
    // All changes are made during init, before the window reaches the user. Item 42 does not exist
    // and is passed over; the calls after it still take effect.
    recorder.answer = [](short message, short id, short item) -> short {
        if (message == DG_MSG_INIT) {
            DGSetDialogTitle(id, U("Changed"));
            DGSetItemText(id, 4, U("Über €"));
            DGSetItemText(id, 42, U("no such item"));
            DGShowItem(id, 7);
            DGHideItem(id, 2);
            DGEnableItem(id, 6);
            DGDisableItem(id, 1);
            DGSetDialogClientSize(id, 960, 510, 0, true);
            DGSetDialogClientSize(id, 0, 510, 0, true); // not a size: ignored
            DGSetFocus(id, 3);
        }
        return message == DG_MSG_CLICK ? item : 0;
    };
    // The flags start with the opposite of what is expected below, so a script that did not run
    // would fail the checks.
    struct Seen {
        std::string title, text4;
        bool visible2 = true, visible7 = false, enabled1 = true, enabled6 = false;
        short width = 0, height = 0, focus = 0;
    } seen;
    user.OnWindow(10, [&](const orva::dg::Dialog& w) {
        {
            // Taken first, because the calls that follow change the focus and the visibility of
            // the same live dialog.
            seen = {w.Title().ToUTF8(),
                    w.FindItem(4)->text.ToUTF8(),
                    w.FindItem(2)->visible,
                    w.FindItem(7)->visible,
                    w.FindItem(1)->enabled,
                    w.FindItem(6)->enabled,
                    w.Width(),
                    w.Height(),
                    w.Focus()};
            DGHideItem(w.Id(), 3); // hiding the focused item takes the focus away
            EXPECT_EQ(DG_NO_ITEM, w.Focus());
            DGSetFocus(w.Id(), 77); // no such item: unchanged
            EXPECT_EQ(DG_NO_ITEM, w.Focus());
            // Hides every item, whatever its state was; the call below shows them all again,
            // without which the click on item 7 would be refused.
            DGHideItem(w.Id(), DG_ALL_ITEMS);
            for (const auto& item : w.Items())
                EXPECT_FALSE(item.visible) << item.number;
            DGShowItem(w.Id(), DG_ALL_ITEMS);
            return Action::Click(w.Id(), 7); // shown by the add-on, so it can be clicked
        }
    });
    EXPECT_EQ(7, RunModal(10, recorder));
    EXPECT_EQ("Changed", seen.title);
    EXPECT_EQ("Über €", seen.text4);
    EXPECT_FALSE(seen.visible2);
    EXPECT_TRUE(seen.visible7);
    EXPECT_FALSE(seen.enabled1);
    EXPECT_TRUE(seen.enabled6);
    EXPECT_EQ(960, seen.width);
    EXPECT_EQ(510, seen.height);
    EXPECT_EQ(3, seen.focus);
}

TEST_F(DialogItems, SingleColumnListsKeepRowsIconsAndSelection) {
    Recorder recorder;
    recorder.answer = [](short message, short, short item) -> short {
        return message == DG_MSG_CLICK ? item : 0;
    };
    user.OnWindow(10, [&](const orva::dg::Dialog& w) {
        const short id = w.Id();
        // A reference to the live list and not a snapshot, so each check reads the result of the
        // call just before it.
        const orva::dg::ListBox& list = w.FindItem(3)->list;
        FillList(id, 3);
        EXPECT_EQ(3, DGListGetItemCount(id, 3));
        EXPECT_EQ(115, list.Field(1).end);
        EXPECT_EQ(30, list.RowHeight());
        EXPECT_EQ(51, list.Cell(2, 1).icon.GetResourceId());
        EXPECT_EQ("row 2", list.Cell(2, 1).text.ToUTF8());

        // The last argument is the row after which the search begins: 0 looks from the top, and 2
        // looks below row 2.
        EXPECT_EQ(0, DGListGetSelected(id, 3, 0));
        DGListSelectItem(id, 3, 2);
        EXPECT_EQ(2, DGListGetSelected(id, 3, 0));
        EXPECT_EQ(0, DGListGetSelected(id, 3, 2)); // nothing selected after row 2
        EXPECT_TRUE(DGListInsertItem(id, 3, 1));   // a row before the selection moves it down
        EXPECT_EQ(3, DGListGetSelected(id, 3, 0));
        EXPECT_EQ("row 2", list.Cell(3, 1).text.ToUTF8());
        EXPECT_TRUE(list.Cell(1, 1).icon.IsEmpty());
        EXPECT_TRUE(DGListInsertItem(id, 3, DG_LIST_BOTTOM));
        // The list has five rows by now, so 1 to 6 are the valid places for a new one. The three
        // refused calls leave the count at five.
        EXPECT_FALSE(DGListInsertItem(id, 3, 9)); // beyond the end + 1
        EXPECT_FALSE(DGListInsertItem(id, 3, 0));
        EXPECT_FALSE(DGListInsertItem(id, 4, 1)); // not a list
        EXPECT_EQ(5, DGListGetItemCount(id, 3));

        // Deleting the selected row clears the selection; it does not pass to the row that moves
        // up.
        DGListDeleteItem(id, 3, 3); // the selected row
        EXPECT_EQ(0, DGListGetSelected(id, 3, 0));
        DGListSelectItem(id, 3, 4);
        DGListDeselectItem(id, 3, 1); // not the selected one: no change
        EXPECT_EQ(4, DGListGetSelected(id, 3, 0));
        DGListDeselectItem(id, 3, DG_ALL_ITEMS);
        EXPECT_EQ(0, DGListGetSelected(id, 3, 0));
        DGListSelectItem(id, 3, 9); // no such row
        EXPECT_EQ(0, DGListGetSelected(id, 3, 0));
        DGListSetTabItemText(id, 3, 9, 1, U("x")); // no such row: nothing
        DGListSetTabItemText(id, 3, 1, 2, U("x")); // no such field: nothing
        // Raising the count to 2 makes the same call work that had no effect one line earlier, and
        // the rows already there gain the field.
        DGListSetTabFieldCount(id, 3, 2);
        DGListSetTabItemText(id, 3, 1, 2, U("second"));
        EXPECT_EQ("second", list.Cell(1, 2).text.ToUTF8());
        DGListSetTabFieldCount(id, 3, 0); // not a count
        EXPECT_EQ(2, list.FieldCount());
        DGListDeleteItem(id, 3, DG_ALL_ITEMS);
        EXPECT_EQ(0, DGListGetItemCount(id, 3));
        return Action::Click(id, 1);
    });
    EXPECT_EQ(1, RunModal(10, recorder));
    // Selecting from code sends no change message.
    EXPECT_EQ((std::vector<std::string>{"1:0", "4:1", "3:1"}), recorder.messages);
}

using DialogRunLoop = DialogFixture;

// Both timers are due at once, but a modal window turns the loop in its own mode, where the one
// added for the default mode has to wait.
TEST_F(DialogRunLoop, TimersInCommonModesFireWhileAModalWindowWaits) {
    Platform::RunLoop& loop = Platform::RunLoop::Main();
    int common = 0;
    int defaultOnly = 0;
    const auto commonTimer = loop.AddTimer(
        0.0, 0.0, [&](auto) { ++common; }, Platform::RunLoop::kCommonModes);
    const auto defaultTimer = loop.AddTimer(
        0.0, 0.0, [&](auto) { ++defaultOnly; }, Platform::RunLoop::kDefaultMode);
    Recorder recorder;
    recorder.answer = [](short message, short, short item) -> short {
        return message == DG_MSG_CLICK ? item : 0;
    };
    user.OnWindow(10, [&](const orva::dg::Dialog& w) {
        // Waiting at a modal window turns the loop in the modal mode.
        EXPECT_EQ(Platform::RunLoop::kModalMode, orva::screen::Screen::Get().LoopMode());
        // Ends as soon as the condition holds; the 5 seconds are a limit for a timer that does not
        // fire.
        EXPECT_EQ(orva::screen::Screen::WaitEnd::Done,
                  orva::screen::Screen::Get().Wait([&] { return common > 0; }, 5.0));
        return Action::Click(w.Id(), 1);
    });
    EXPECT_EQ(1, RunModal(10, recorder));
    EXPECT_EQ(1, common);
    EXPECT_EQ(0, defaultOnly); // not in the modal mode
    EXPECT_EQ(Platform::RunLoop::kDefaultMode, orva::screen::Screen::Get().LoopMode());
    // The loop is back in the default mode, so the timer held up by the modal window fires on this
    // turn.
    loop.RunOnce(0.0);
    EXPECT_EQ(1, defaultOnly);
    // The callbacks refer to local counters, so the timers must not outlive this function.
    loop.RemoveTimer(commonTimer);
    loop.RemoveTimer(defaultTimer);
}

} // namespace
