// One open dialog as the dialog manager keeps it: built from its resource,
// changed by the add-on's DG calls and by the user's actions. Every change
// raises the revision, which tells a screen that it has something new to
// show.
#pragma once

#include "DG.hpp"
#include "dg/DialogResource.hpp"
#include "dg/EditField.hpp"
#include "dg/ListBox.hpp"
#include "dg/PopUp.hpp"

#include <vector>

namespace orva::dg {

struct DialogItem {
    short number = 0;
    ItemKind kind = ItemKind::Text;
    Rect rect;
    // A button's, text's, check box's, radio button's or group box's text;
    // what an edit item shows (its field's text).
    GS::UniString text;
    bool fixedText = true; // still the resource's: follows a change of language
    bool visible = true;
    bool enabled = true;
    DG::Icon icon;        // of an icon item
    ListBox list;         // of a list item
    EditField field;      // of an edit item
    bool checked = false; // a check box's mark, a radio button's choice
    short group = 0;      // a radio button's group
    PopUp popUp;          // of a pop-up item
};

class Dialog {
public:
    struct Opening {
        short id = 0;
        bool modal = true;
        GSResModule resModule = 0;
        GSResModule iconModule = 0;
        DGDialCallBack callback = nullptr;
        DGUserData userData = 0;
        int language = 1; // of the resource's fixed texts
    };

    Dialog(const Opening& opening, const DialogResource& resource);

    short Id() const { return opening_.id; }
    bool IsModal() const { return opening_.modal; }
    short ResourceNumber() const { return resourceNumber_; }
    GSResModule ResModule() const { return opening_.resModule; }
    GSResModule IconModule() const { return opening_.iconModule; }
    DGDialCallBack Callback() const { return opening_.callback; }
    DGUserData UserData() const { return opening_.userData; }

    const GS::UniString& Title() const { return title_; }
    short Width() const { return width_; }
    short Height() const { return height_; }
    short Focus() const { return focus_; }
    const std::vector<DialogItem>& Items() const { return items_; }
    const DialogItem* FindItem(short number) const;

    bool IsShown() const { return shown_; }
    bool IsOpen() const { return open_; }
    unsigned long Revision() const { return revision_; }
    // Not between DGBeginMoveGrowItems and DGEndMoveGrowItems, and no list
    // with its drawing off: the window is in a state worth showing.
    bool IsSettled() const;

    // The add-on's changes. Each raises the revision when it changed
    // something; item DG_ALL_ITEMS applies to every item where it says so.
    void SetTitle(const GS::UniString& title);
    void SetClientSize(short width, short height);
    void BeginMoveGrow();
    void EndMoveGrow();
    void SetFocus(short item);
    void SetItemText(short item, const GS::UniString& text);
    // Shows the title and the item texts that are still the resource's
    // (the add-on has not set them) in language; resource is the one the
    // dialog was built from.
    void SetLanguage(const DialogResource& resource, int language);
    void SetItemVisible(short item, bool visible); // DG_ALL_ITEMS too
    void SetItemEnabled(short item, bool enabled); // DG_ALL_ITEMS too
    void Redraw(short item);                       // DG_ALL_ITEMS too
    // The list of a list item, or null. Callers report a change with Touch.
    ListBox* List(short item);
    // The field of an edit item, or null. Change it through SetItemText,
    // SetFieldValue and the range calls, which keep the item's text.
    const EditField* Field(short item) const;
    // Each answers whether the item changed.
    bool SetFieldValue(short item, double value);
    bool SetFieldMinimum(short item, double minimum);
    bool SetFieldMaximum(short item, double maximum);
    // What the user typed into an edit item; the field keeps its content
    // unless the verdict is Accepted (changed tells whether it differs).
    EditVerdict TypeInto(short item, const GS::UniString& typed, bool& changed);
    // A check box checked or not; a radio button chosen (the others of its
    // group cleared) or cleared.
    bool SetChecked(short item, bool checked);
    // The radio buttons of a group, in the window's order.
    std::vector<const DialogItem*> RadioGroup(short group) const;
    // The rows of a pop-up item, or null. Callers report a change with Touch.
    PopUp* PopUpOf(short item);
    void Touch() { ++revision_; }

    // The manager's bookkeeping. A modal dialog closes once the manager
    // sees a close request; Closing is set while DG_MSG_CLOSE is answered.
    void MarkShown();
    void RequestClose(short item);
    bool CloseRequested() const { return closeRequested_; }
    short CloseItem() const { return closeItem_; }
    void MarkClosing() { closing_ = true; }
    bool IsClosing() const { return closing_; }
    void MarkClosed() { open_ = false; }

private:
    DialogItem* Item(short number);
    bool SetFieldRange(short item, bool minimum, double value);

    Opening opening_;
    short resourceNumber_;
    GS::UniString title_;
    bool fixedTitle_ = true;
    short width_;
    short height_;
    short focus_ = DG_NO_ITEM;
    std::vector<DialogItem> items_;
    int moveGrowDepth_ = 0;
    bool shown_ = false;
    bool open_ = true;
    bool closing_ = false;
    bool closeRequested_ = false;
    short closeItem_ = 0;
    unsigned long revision_ = 1;
};

} // namespace orva::dg
