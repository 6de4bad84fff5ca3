// A small world for the dialog manager's tests: dialog and icon resources of
// a test module, a callback that records its messages, and the test user.
#pragma once

#include "DG.hpp"
#include "dg/DialogManager.hpp"
#include "dg/DialogResourceReader.hpp"
#include "dg/IconResourceReader.hpp"
#include "resources/HostLanguage.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dgtest {

// Runs the dialog manager without a person at the screen, from resources held as text and user
// actions scripted in advance. DialogFixture parses the two resource texts, registers them under
// this module number and makes its TestUser the screen's user; TearDown takes both away again. A
// window opened with RecordingCallBack carries a Recorder's address as its user data, which is how
// the messages get back to the test. Actions turns a list of steps into a window handler, and
// Click, Select, Type, Check and Choose make such steps.
constexpr GSResModule kModule = 77;

// Dialog 10 is a modal window with the items that show and click; 20 a
// small modeless one; 30 a second modal window; 40 a window with every
// input item (its callback, FortyCallBack, fills the pop-up).
inline const char kDialogs[] = R"(
dialog 10 300 200
title int "Ten"
title ita "Dieci"
item 1 button 200 160 80 24
  text int "OK"
  text ita "Va bene"
item 2 button 100 160 80 24
  text "Cancel"
item 3 list 10 10 120 140
item 4 text 140 10 150 20
  text "Note"
item 5 icon 140 40 32 32 icon 50
item 6 button 140 80 80 24 disabled
  text "Off"
item 7 button 140 110 80 24 hidden
  text "Unseen"
dialog 20 200 100
title "Twenty"
item 1 button 10 60 80 24
  text "Go"
item 2 text 10 10 180 20
  text "Status"
dialog 30 100 50
title "Thirty"
item 1 button 10 10 80 24
  text "Done"
dialog 40 360 240
title "Forty"
item 1 button 270 200 80 24
  text "OK"
item 2 groupbox 10 10 220 125
  text "Person"
item 3 edit 20 30 200 22 maxlength 8
  text int "Anna"
  text ita "Anna M."
item 4 intedit 20 60 80 22 min 1 max 10
item 5 realedit 110 60 100 22 min 0 max 2.5 decimals 2
item 6 checkbox 20 95 200 20 checked
  text "Greet"
item 7 radio 240 20 110 20 group 1 checked
  text "Hello"
item 8 radio 240 44 110 20 group 1
  text "Hi"
item 9 radio 240 68 110 20 group 2
  text "Formal"
item 10 popup 10 145 200 24
item 11 edit 10 175 200 40 multiline
item 12 text 240 145 110 20
item 13 radio 240 92 110 20 group 1 disabled
  text "Hey"
)";

// Item 5 of dialog 10 refers to icon 50, so these two texts must keep the same number.
inline const char kIcons[] = R"(
icon 50 "logo.svg"
  text int "Logo"
  text ita "Marchio"
icon 51 "flag.svg"
  text "Flag"
)";

// Records the messages a dialog's callback receives as "message:item" and
// answers through `answer` (0 when unset).
struct Recorder {
    std::vector<std::string> messages;
    // Called for each recorded message, DG_MSG_INIT included, so an answer meant for one message
    // has to test for it.
    std::function<short(short message, short dialId, short item)> answer;
    // Stays 0 until DG_MSG_INIT arrives and keeps its value after the window has closed.
    short id = 0;
};

// The user data must come from Data(): it is cast back to a Recorder unchecked.
inline short RecordingCallBack(short message, short dialId, short item, DGUserData userData, DGMessageData) {
    auto* recorder = reinterpret_cast<Recorder*>(userData);
    recorder->messages.push_back(std::to_string(message) + ":" + std::to_string(item));
    if (message == DG_MSG_INIT)
        recorder->id = dialId;
    // Calling an empty std::function throws, hence the test first.
    return recorder->answer ? recorder->answer(message, dialId, item) : 0;
}

// Dialog 40's rows: its pop-up gets "Best wishes", "Bye" and "Best regards".
inline void FillPopUp(short dialId) {
    for (const char* row : {"Best wishes", "Bye", "Best regards"}) {
        // Each row goes in at the bottom, so the count read afterwards is the new row's own
        // number: 1, 2, then 3.
        DGPopUpInsertItem(dialId, 10, DG_POPUP_BOTTOM);
        DGPopUpSetItemText(dialId, 10, DGPopUpGetItemCount(dialId, 10), GS::UniString(row, GS::CC_UTF8));
    }
}

// Passes on the address alone, so the recorder has to outlive the window.
inline DGUserData Data(Recorder& recorder) {
    return reinterpret_cast<DGUserData>(&recorder);
}

inline GS::UniString U(const char* utf8) {
    return GS::UniString(utf8, GS::CC_UTF8);
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        orva::SetHostLanguage(1);
        orva::dg::DialogResourceTable dialogs;
        orva::dg::IconResourceTable icons;
        orva::dg::ResourceError error;
        // A fatal failure here ends SetUp and skips the test's body, but TearDown still runs.
        ASSERT_TRUE(orva::dg::ParseDialogResources(kDialogs, dialogs, error)) << error.line;
        ASSERT_TRUE(orva::dg::ParseIconResources(kIcons, icons, error)) << error.line;
        Manager().Resources().Set(kModule, dialogs, icons);
        orva::screen::Screen::Get().SetUser(&user);
    }
    void TearDown() override {
        for (const orva::dg::Dialog* window : Manager().ShownWindows())
            if (!window->IsModal())
                Manager().CloseModeless(window->Id());
        // Modeless windows were closed just above, so a modal one left open shows up here.
        EXPECT_TRUE(Manager().ShownWindows().empty());
        // The screen holds a pointer to this fixture's member, which must be withdrawn before the
        // fixture is destroyed.
        orva::screen::Screen::Get().SetUser(nullptr);
        Manager().Resources().Forget(kModule);
        orva::SetHostLanguage(1);
    }
    static orva::dg::DialogManager& Manager() { return orva::dg::DialogManager::Get(); }

    // The call lasts as long as the window does, so the user's handlers have to be in place before
    // it.
    short RunModal(short resource, Recorder& recorder) {
        return DGModalDialog(kModule, resource, kModule, RecordingCallBack, Data(recorder));
    }

    orva::screen::TestUser user;
};

// Answers a window's requests with these actions in turn, then gives up.
inline orva::screen::TestUser::WindowHandler
Actions(std::vector<std::function<orva::screen::Action(short id)>> steps) {
    // Copies of the handler share this counter, so a copied std::function goes on where the other
    // stopped.
    auto next = std::make_shared<std::size_t>(0);
    return [steps = std::move(steps), next](const orva::dg::Dialog& window) {
        if (*next >= steps.size())
            return orva::screen::Action::GiveUp();
        // The counter moves on before the step runs. With two steps, the third request gives up.
        return steps[(*next)++](window.Id());
    };
}

// The window's id is known only once it is open, so the step takes it when it runs.
inline std::function<orva::screen::Action(short)> Click(short item) {
    return [item](short id) { return orva::screen::Action::Click(id, item); };
}

inline std::function<orva::screen::Action(short)> Select(short item, short row) {
    return [item, row](short id) { return orva::screen::Action::SelectRow(id, item, row); };
}

inline std::function<orva::screen::Action(short)> Type(short item, std::string text) {
    return [item, text](short id) { return orva::screen::Action::Type(id, item, text); };
}

inline std::function<orva::screen::Action(short)> Check(short item, bool checked) {
    return [item, checked](short id) { return orva::screen::Action::Check(id, item, checked); };
}

inline std::function<orva::screen::Action(short)> Choose(short item, short row) {
    return [item, row](short id) { return orva::screen::Action::Choose(id, item, row); };
}

} // namespace dgtest
