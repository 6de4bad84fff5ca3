// The host's dialog manager as add-ons see it: modal and modeless dialogs
// built from an add-on's dialog resources, their items' texts and states,
// single-column lists with icons, the input items (text and number fields,
// check boxes, radio buttons, pop-ups), alerts, and the save and folder
// dialogs.
//
// A dialog is named by its identifier, a positive number handed out when it
// opens and not reused while the process runs (until the numbers wrap). Calls
// with an identifier that names no open dialog, or an item the dialog lacks,
// change nothing. Everything runs on the main thread.
#pragma once

#include "FTM.hpp"
#include "GSResModule.hpp"
#include "GSRoot.hpp"
#include "IO.hpp"

#include <cstddef>
#include <memory>

typedef long long DGUserData;
typedef long long DGMessageData;

// The callback of a dialog: answers the messages below. userData is what
// the dialog was opened with; msgData is 0 for every message here.
typedef short (*DGDialCallBack)(short message, short dialId, short item, DGUserData userData,
                                DGMessageData msgData);

enum {
    DG_MSG_INIT = 1,  // the dialog is built, not yet shown; item 0; answer 0
    DG_MSG_CLOSE = 3, // the dialog closes; item is the closing item (0 when closed otherwise); answer unused
    DG_MSG_CLICK = 4, // a button was clicked; a non-zero answer closes a modal dialog with that item
    DG_MSG_CHANGE = 6 // the user changed the item: a list's selection, a field's text or number, a
                      // check box, the radio button chosen, a pop-up's row; answer unused
};

enum {
    DG_ALL_ITEMS = 0, // item 0: the whole window
    DG_NO_ITEM = -1   // for DGSetFocus: no item has the focus
};

// ---- Dialogs --------------------------------------------------------------

// Builds dialog resId from dialResModule, sends DG_MSG_INIT, shows it and
// waits for the user; returns the item that closed it (0 when the dialog
// resource does not exist or the dialog could not be run). Icons of its
// items come from dialIconResModule.
short DGModalDialog(GSResModule dialResModule, short resId, GSResModule dialIconResModule,
                    DGDialCallBack callback, DGUserData userData);

// Builds a modeless dialog and sends DG_MSG_INIT; it stays hidden until
// DGShowModelessDialog and open until DGModelessClose or until the user
// closes it. Returns its identifier, 0 when the resource does not exist.
short DGModelessInit(GSResModule dialResModule, short resId, GSResModule dialIconResModule,
                     DGDialCallBack callback, DGUserData userData);
// Shows the modeless dialog. refDialId names the window to place it behind;
// 0 brings it to the front.
void DGShowModelessDialog(short dialId, short refDialId);
// Closes the modeless dialog: its callback receives DG_MSG_CLOSE with item 0.
void DGModelessClose(short dialId);

void DGSetDialogTitle(short dialId, const GS::UniString& title);
// anchor names the point of the window that keeps its place on screen (0:
// the top-left corner); with keepItems the items keep their positions.
// Windows have no screen position here, so only the client size changes.
void DGSetDialogClientSize(short dialId, short width, short height, short anchor, bool keepItems);
// Changes made between these two are shown to the user together.
void DGBeginMoveGrowItems(short dialId);
void DGEndMoveGrowItems(short dialId);
// item DG_NO_ITEM: no item has the keyboard focus. An item that is hidden
// or disabled loses the focus.
void DGSetFocus(short dialId, short item);

// ---- Items (item DG_ALL_ITEMS: every item of the dialog) -----------------

void DGSetItemText(short dialId, short item, const GS::UniString& text);
// A pop-up's text is the text of its chosen row.
GS::UniString DGGetItemText(short dialId, short item);
void DGShowItem(short dialId, short item);
void DGHideItem(short dialId, short item);
void DGEnableItem(short dialId, short item);
void DGDisableItem(short dialId, short item);
// Draws the item (or the whole window) again.
void DGRedrawItem(short dialId, short item);

// ---- Single-column lists ---------------------------------------------------
//
// Rows are numbered from 1. A list has one tab field until told otherwise;
// tab fields are numbered from 1 too. One row at most is selected; selecting
// from code sends no DG_MSG_CHANGE (only the user's changes do).

namespace DG {

// An icon resource of a resource module.
class Icon {
public:
    Icon() = default;
    Icon(GSResModule resModule, short resId) : module_(resModule), id_(resId) {}
    GSResModule GetResModule() const { return module_; }
    short GetResourceId() const { return id_; }
    bool IsEmpty() const { return id_ == 0; }

private:
    GSResModule module_ = 0;
    short id_ = 0;
};

} // namespace DG

enum {
    DG_LIST_BOTTOM = -1 // DGListInsertItem: append after the last row
};

enum { DG_IS_LEFT = 0, DG_IS_CENTER = 1, DG_IS_RIGHT = 2 };

// Between 1 and 32 fields; every row gets that many fields.
void DGListSetTabFieldCount(short dialId, short item, short fieldCount);
// The field's horizontal extent in the row (begin < end) and how its text sits
// in it (DG_IS_LEFT, DG_IS_CENTER, DG_IS_RIGHT).
void DGListSetTabFieldData(short dialId, short item, short field, short begin, short end,
                           short justification = DG_IS_LEFT);
void DGListSetItemHeight(short dialId, short item, short height);
// While drawing is off, the list's changes are not shown; turning it back on
// shows them at once.
void DGListDisableDraw(short dialId, short item);
void DGListEnableDraw(short dialId, short item);
// Inserts an empty row at position row (1 to the row count + 1, or
// DG_LIST_BOTTOM); false for any other position.
bool DGListInsertItem(short dialId, short item, short row);
// Deletes a row; DG_ALL_ITEMS deletes every row.
void DGListDeleteItem(short dialId, short item, short row);
// Selects the row (the previous one is deselected).
void DGListSelectItem(short dialId, short item, short row);
// Deselects the row; DG_ALL_ITEMS deselects whatever is selected.
void DGListDeselectItem(short dialId, short item, short row);
void DGListSetTabItemIcon(short dialId, short item, short row, short field, const DG::Icon& icon);
void DGListSetTabItemText(short dialId, short item, short row, short field, const GS::UniString& text);
// The first selected row after row `after` (0: from the top); 0 when none.
short DGListGetSelected(short dialId, short item, short after);
short DGListGetItemCount(short dialId, short item);

// ---- Input items -----------------------------------------------------------
//
// Text fields (edit), whole-number and real-number fields (intedit,
// realedit), check boxes, radio buttons and pop-ups, as the dialog resource
// gives them (kinds and options in RESOURCES.md). A field's text is read and
// set with DGGetItemText and DGSetItemText: a text field keeps at most its
// maximum length, a number field reads the text as a number and ignores one
// that is none. Changes from code send no DG_MSG_CHANGE; the user's do.
//
// A number field never holds a value outside its range: a value set from
// code is rounded to the field's decimals and brought into the range, and
// what the user types that is no number or lies outside the range is
// refused by the dialog manager, which tells the user; the field keeps its
// value.

// The item's value: a number field's number (a real one rounded for the
// long), 1 for a checked check box or the chosen radio button and 0
// otherwise, the number of a pop-up's chosen row. 0 for any other item.
Int32 DGGetItemValLong(short dialId, short item);
double DGGetItemValDouble(short dialId, short item);
// Sets it: a number field's number; a check box checked (non-zero) or not;
// a radio button chosen (non-zero; the others of its group are cleared) or
// cleared; a pop-up's chosen row (one it has).
void DGSetItemValLong(short dialId, short item, Int32 value);
void DGSetItemValDouble(short dialId, short item, double value);
// A number field's range. The value follows into it; an end set past the
// other moves the other along.
void DGSetItemMinLong(short dialId, short item, Int32 value);
void DGSetItemMaxLong(short dialId, short item, Int32 value);
void DGSetItemMinDouble(short dialId, short item, double value);
void DGSetItemMaxDouble(short dialId, short item, double value);
Int32 DGGetItemMinLong(short dialId, short item);
Int32 DGGetItemMaxLong(short dialId, short item);
double DGGetItemMinDouble(short dialId, short item);
double DGGetItemMaxDouble(short dialId, short item);

// Pop-ups: rows numbered from 1, exactly one chosen while there are any (the
// first inserted is chosen; when the chosen row is deleted, the one before
// it is).
enum {
    DG_POPUP_BOTTOM = -1 // DGPopUpInsertItem: append after the last row
};
// Inserts an empty row at position row (1 to the row count + 1, or
// DG_POPUP_BOTTOM); false for any other position.
bool DGPopUpInsertItem(short dialId, short item, short row);
// Deletes a row; DG_ALL_ITEMS deletes every row.
void DGPopUpDeleteItem(short dialId, short item, short row);
void DGPopUpSetItemText(short dialId, short item, short row, const GS::UniString& text);
GS::UniString DGPopUpGetItemText(short dialId, short item, short row);
void DGPopUpSelectItem(short dialId, short item, short row);
// The chosen row; 0 when the pop-up has no rows.
short DGPopUpGetSelected(short dialId, short item);
short DGPopUpGetItemCount(short dialId, short item);

// ---- Alerts ------------------------------------------------------------------

enum {
    DG_INFORMATION = 1,
    DG_WARNING = 2,
    DG_ERROR = 3
    // any other kind is a plain alert without a picture
};

// A modal alert with a title, a large and a small text and up to three
// buttons; an empty label leaves that button out, and with all three empty
// the alert has one button with the host's own "OK". Returns the number (1 to
// 3) of the button pressed, 0 when the alert could not be shown.
short DGAlert(short kind, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1 = GS::UniString(),
              const GS::UniString& button2 = GS::UniString(), const GS::UniString& button3 = GS::UniString());

// ---- Save and folder dialogs ---------------------------------------------

namespace DG {

// A dialog of the host's own: shown modally by Invoke.
class SystemDialog {
public:
    virtual ~SystemDialog();
    // An empty title leaves the host's own.
    void SetTitle(const GS::UniString& title);
    const GS::UniString& GetTitle() const { return title_; }
    // Shows the dialog and waits for the user: true when they confirmed,
    // false when they cancelled or the dialog could not be shown.
    virtual bool Invoke() = 0;

protected:
    SystemDialog() = default;

private:
    GS::UniString title_;
};

class FileDialog : public SystemDialog {
public:
    enum Type {
        Save = 4 // the only kind here; another gives a dialog that cannot be shown
    };
    // AddFilter's extension options: the chosen name comes back as the user
    // typed it, or with the filter's first extension added when it has none
    // of the filter's extensions.
    enum { NameAsTyped = 0, AddExtension = 1 };

    explicit FileDialog(Type type);
    ~FileDialog() override;
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // Offers a registered file type; false when no manager knows the type.
    bool AddFilter(FTM::TypeID type, short extensionOption = NameAsTyped);
    // The folder the dialog opens on.
    void SetFolder(const IO::Location& folder);
    // Offers a file: a bare name goes into the name field; a path also opens
    // the dialog on its folder. With select the name is offered selected,
    // ready to be typed over. False for an empty location.
    bool SelectFile(const IO::Location& file, bool select = true);
    bool Invoke() override;

    // After a confirmed Invoke: one file, and the index of the filter in use
    // (0 when there are no filters). An index past the count gives an empty
    // location.
    std::size_t GetSelectedFileCount() const;
    IO::Location GetSelectedFile(std::size_t index) const;
    std::size_t GetSelectedFilter() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FolderDialog : public SystemDialog {
public:
    FolderDialog();
    ~FolderDialog() override;
    FolderDialog(const FolderDialog&) = delete;
    FolderDialog& operator=(const FolderDialog&) = delete;

    // The folder the dialog opens on.
    void SetFolder(const IO::Location& folder);
    bool Invoke() override;
    // After a confirmed Invoke, the folder chosen; empty otherwise.
    IO::Location GetFolder() const;

private:
    IO::Location start_;
    IO::Location chosen_;
};

} // namespace DG
