// The DG calls of add-ons, carried out on the process's dialog manager.
#include "DG.hpp"

#include "dg/DialogManager.hpp"

using orva::dg::Dialog;
using orva::dg::DialogManager;
using orva::dg::ListBox;

namespace {

// Null for a number that names no open dialog. The calls below rely on this to turn a stale number
// into a no-op or an empty result. The pointer is not owned and should not be kept across a
// callback, which may close the dialog.
Dialog* OpenDialog(short dialId) {
    return DialogManager::Get().Find(dialId);
}

// Runs change on the dialog's list item and marks the dialog changed when
// the list did.
template <typename Change> bool ChangeList(short dialId, short item, Change change) {
    // The list cannot raise the dialog's revision itself, so changes made by add-ons go through
    // here. The change must return whether it altered something; returning false leaves the
    // revision alone and spares the user a repeated window. A missing dialog, a missing item and
    // an item that is not a list all give false.
    Dialog* dialog = OpenDialog(dialId);
    ListBox* list = dialog != nullptr ? dialog->List(item) : nullptr;
    if (list == nullptr)
        return false;
    const bool changed = change(*list);
    if (changed)
        dialog->Touch();
    return changed;
}

} // namespace

// Blocks until the dialog has closed and returns the item that closed it, or 0 when it could not
// be opened or the user gave up.
short DGModalDialog(GSResModule dialResModule, short resId, GSResModule dialIconResModule,
                    DGDialCallBack callback, DGUserData userData) {
    return DialogManager::Get().RunModal(dialResModule, resId, dialIconResModule, callback, userData);
}

// Returns once the callback has answered DG_MSG_INIT. The result is the number for the other
// calls, or 0 when the dialog could not be opened or its callback closed it at once. The window
// stays unseen until DGShowModelessDialog.
short DGModelessInit(GSResModule dialResModule, short resId, GSResModule dialIconResModule,
                     DGDialCallBack callback, DGUserData userData) {
    return DialogManager::Get().OpenModeless(dialResModule, resId, dialIconResModule, callback, userData);
}

// The reference dialog is ignored: the window goes in front of the other modeless ones.
void DGShowModelessDialog(short dialId, short /*refDialId*/) {
    DialogManager::Get().ShowModeless(dialId);
}

// The callback gets DG_MSG_CLOSE before the number stops being valid. Modal dialogs are left
// alone, as they close through their callback's answer.
void DGModelessClose(short dialId) {
    DialogManager::Get().CloseModeless(dialId);
}

short DGGetDialogResourceId(short dialId) {
    const Dialog* d = OpenDialog(dialId);
    return d != nullptr ? d->ResourceNumber() : 0;
}

void DGSetDialogTitle(short dialId, const GS::UniString& title) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetTitle(title);
}

// Just the window's size changes; the anchor and the request to keep items are ignored, and no
// item is moved.
void DGSetDialogClientSize(short dialId, short width, short height, short /*anchor*/, bool /*keepItems*/) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetClientSize(width, height);
}

// Until the matching end, the dialog counts as unsettled, and an unforced Flush holds it back, so
// the user is not shown a half-arranged window. The pairs may nest.
void DGBeginMoveGrowItems(short dialId) {
    if (Dialog* d = OpenDialog(dialId))
        d->BeginMoveGrow();
}

void DGEndMoveGrowItems(short dialId) {
    if (Dialog* d = OpenDialog(dialId))
        d->EndMoveGrow();
}

void DGSetFocus(short dialId, short item) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetFocus(item);
}

void DGSetItemText(short dialId, short item, const GS::UniString& text) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetItemText(item, text);
}

// Returns a copy, so the text outlives later changes to the item; empty when the dialog or the
// item does not exist.
GS::UniString DGGetItemText(short dialId, short item) {
    const Dialog* d = OpenDialog(dialId);
    const orva::dg::DialogItem* i = d != nullptr ? d->FindItem(item) : nullptr;
    return i != nullptr ? i->text : GS::UniString();
}

// Also accepts DG_ALL_ITEMS, like the hide, enable, disable and redraw calls below.
void DGShowItem(short dialId, short item) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetItemVisible(item, true);
}

// If the item with the focus becomes hidden, the dialog drops its focus; showing the item again
// does not restore it. Disabling works the same way.
void DGHideItem(short dialId, short item) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetItemVisible(item, false);
}

void DGEnableItem(short dialId, short item) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetItemEnabled(item, true);
}

void DGDisableItem(short dialId, short item) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetItemEnabled(item, false);
}

// Changes no content, but raises the revision so that the window is reported again.
void DGRedrawItem(short dialId, short item) {
    if (Dialog* d = OpenDialog(dialId))
        d->Redraw(item);
}

void DGListSetTabFieldCount(short dialId, short item, short fieldCount) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetFieldCount(fieldCount); });
}

void DGListSetTabFieldData(short dialId, short item, short field, short begin, short end,
                           short justification) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetFieldData(field, begin, end, justification); });
}

void DGListSetItemHeight(short dialId, short item, short height) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetRowHeight(height); });
}

// While a list's drawing is off, its dialog counts as unsettled, which lets an add-on fill many
// rows without each step being shown by an unforced Flush.
void DGListDisableDraw(short dialId, short item) {
    ChangeList(dialId, item, [](ListBox& l) { return l.SetDrawing(false); });
}

void DGListEnableDraw(short dialId, short item) {
    ChangeList(dialId, item, [](ListBox& l) { return l.SetDrawing(true); });
}

// The one list change whose outcome reaches the add-on: false when the list refused the row or
// there is no such list.
bool DGListInsertItem(short dialId, short item, short row) {
    return ChangeList(dialId, item, [&](ListBox& l) { return l.InsertRow(row); });
}

void DGListDeleteItem(short dialId, short item, short row) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.DeleteRow(row); });
}

void DGListSelectItem(short dialId, short item, short row) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.Select(row); });
}

void DGListDeselectItem(short dialId, short item, short row) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.Deselect(row); });
}

void DGListSetTabItemIcon(short dialId, short item, short row, short field, const DG::Icon& icon) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetCellIcon(row, field, icon); });
}

void DGListSetTabItemText(short dialId, short item, short row, short field, const GS::UniString& text) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetCellText(row, field, text); });
}

// Meant for a loop that passes the last result back in as after. With row 3 selected, after = 0
// gives 3 and after = 3 gives 0, which ends the loop.
short DGListGetSelected(short dialId, short item, short after) {
    Dialog* d = OpenDialog(dialId);
    const ListBox* list = d != nullptr ? d->List(item) : nullptr;
    if (list == nullptr)
        return 0;
    return list->Selected() > after ? list->Selected() : 0;
}

// A missing dialog or list cannot be told from an empty list: both give 0.
short DGListGetItemCount(short dialId, short item) {
    Dialog* d = OpenDialog(dialId);
    const ListBox* list = d != nullptr ? d->List(item) : nullptr;
    return list != nullptr ? list->RowCount() : 0;
}
