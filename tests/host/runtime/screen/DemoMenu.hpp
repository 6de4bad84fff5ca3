// A demonstration menu for the front-end tests, standing in for an add-on's
// commands: it opens the test module's dialogs, shows an alert and a save
// dialog, and opens a modeless window from a run-loop timer.
#pragma once

#include "DialogTestSupport.hpp"

#include "screen/MenuBar.hpp"

namespace dgtest {

class DemoMenu : public orva::screen::MenuBar {
public:
    static constexpr short kNumber = 5;
    // Item 1 "Open ten": dialog 10 (its list gets rows "a" and "b"; a click
    //        closes it with that item, except item 2, which is ignored).
    // Item 2 "Toggle": switches its own check mark.
    // Item 3 "Start later": a timer opens and shows the modeless dialog 20.
    // Item 4 "Warn": an alert with two buttons.
    // Item 5 "Save as": a save dialog offering "notes.txt".
    // Item 6 "Never": disabled.

    std::vector<orva::screen::MenuView> Menus() const override {
        orva::screen::MenuView menu;
        menu.number = kNumber;
        menu.title = U("Demo");
        for (const char* text : {"Open ten", "Toggle", "Start later", "Warn", "Save as", "Never"})
            menu.items.push_back({U(text), false, true});
        menu.items[1].checked = checked;
        menu.items[5].enabled = false;
        return {menu};
    }

    bool Pick(short number, short item, std::string& reason) override {
        if (number != kNumber || item < 1 || item > 6 || item == 6) {
            reason = "no such item";
            return false;
        }
        picks.push_back(item);
        switch (item) {
        case 1:
            lastResult = DGModalDialog(kModule, 10, kModule, &DemoMenu::TenCallBack, 0);
            break;
        case 2:
            checked = !checked;
            break;
        case 3:
            Platform::RunLoop::Main().AddTimer(0.0, 0.0, [](auto) {
                const short id = DGModelessInit(kModule, 20, kModule, &DemoMenu::TwentyCallBack, 0);
                DGShowModelessDialog(id, 0);
            });
            break;
        case 4:
            lastResult = DGAlert(-1, U("Careful"), U("Danger ahead"), U(""), U("Go on"), U("Stop"), U(""));
            break;
        case 5: {
            DG::FileDialog dialog(DG::FileDialog::Save);
            dialog.SetTitle(U("Save the notes"));
            dialog.SelectFile(IO::Location(U("notes.txt")));
            lastResult = dialog.Invoke() ? 1 : 0;
            if (lastResult == 1) {
                GS::UniString path;
                dialog.GetSelectedFile(0).ToPath(&path);
                saved = path.ToUTF8();
            }
            break;
        }
        }
        return true;
    }

    static short TenCallBack(short message, short id, short item, DGUserData, DGMessageData) {
        if (message == DG_MSG_INIT) {
            DGListInsertItem(id, 3, DG_LIST_BOTTOM);
            DGListSetTabItemText(id, 3, 1, 1, U("a"));
            DGListSetTabItemIcon(id, 3, 1, 1, DG::Icon(kModule, 51));
            DGListInsertItem(id, 3, DG_LIST_BOTTOM);
            DGListSetTabItemText(id, 3, 2, 1, U("b"));
            DGListSelectItem(id, 3, 1);
        }
        if (message == DG_MSG_CHANGE)
            DGSetItemText(id, 4, U(DGListGetSelected(id, 3, 0) == 2 ? "b chosen" : "a chosen"));
        return message == DG_MSG_CLICK && item != 2 ? item : 0;
    }

    static short TwentyCallBack(short message, short id, short item, DGUserData, DGMessageData) {
        if (message == DG_MSG_CLICK && item == 1)
            DGModelessClose(id);
        return 0;
    }

    bool checked = false;
    short lastResult = -1;
    std::string saved;
    std::vector<short> picks;
};

// A second demonstration menu, for the input items: menu 6, "Inputs", whose
// item 1 "Forty" opens dialog 40 (its pop-up filled; item 12 tells the last
// change, "changed N"; its OK closes it and keeps what it held in `kept`).
class InputMenu : public orva::screen::MenuBar {
public:
    static constexpr short kNumber = 6;

    std::vector<orva::screen::MenuView> Menus() const override {
        orva::screen::MenuView menu;
        menu.number = kNumber;
        menu.title = U("Inputs");
        menu.items.push_back({U("Forty"), false, true});
        return {menu};
    }

    bool Pick(short number, short item, std::string& reason) override {
        if (number != kNumber || item != 1) {
            reason = "no such item";
            return false;
        }
        lastResult = DGModalDialog(kModule, 40, kModule, &InputMenu::FortyCallBack,
                                   reinterpret_cast<DGUserData>(this));
        return true;
    }

    static short FortyCallBack(short message, short id, short item, DGUserData userData, DGMessageData) {
        auto* self = reinterpret_cast<InputMenu*>(userData);
        if (message == DG_MSG_INIT)
            FillPopUp(id);
        if (message == DG_MSG_CHANGE)
            DGSetItemText(id, 12, U(("changed " + std::to_string(item)).c_str()));
        if (message == DG_MSG_CLICK && item == 1) {
            self->kept = DGGetItemText(id, 3).ToUTF8() + "|" + std::to_string(DGGetItemValLong(id, 4)) + "|" +
                         DGGetItemText(id, 5).ToUTF8() + "|" + std::to_string(DGGetItemValLong(id, 6)) + "|" +
                         std::to_string(DGGetItemValLong(id, 8)) + "|" +
                         std::to_string(DGPopUpGetSelected(id, 10));
            return 1;
        }
        return 0;
    }

    short lastResult = -1;
    std::string kept; // name|whole|real|check|radio 8|pop-up row
};

} // namespace dgtest
