// The DG calls of add-ons, carried out on the process's dialog manager.
#include "DG.hpp"
#include "HostExtensions.hpp"

#include "dg/DialogManager.hpp"

#include <algorithm>
#include <cmath>

using orva::dg::Dialog;
using orva::dg::DialogManager;
using orva::dg::ListBox;

namespace {

// The callers test the result for null, so a call with an id that is not found does nothing or
// returns 0, false or an empty text.
Dialog* OpenDialog(short dialId) {
    return DialogManager::Get().Find(dialId);
}

// Runs change on the dialog's list item and marks the dialog changed when
// the list did.
template <typename Change> bool ChangeList(short dialId, short item, Change change) {
    Dialog* dialog = OpenDialog(dialId);
    // A missing dialog leaves the list null as well, so the one test below covers an unknown
    // dialog and an item without a list.
    ListBox* list = dialog != nullptr ? dialog->List(item) : nullptr;
    if (list == nullptr)
        return false;
    // The change has to return whether it altered the list, since only a true result marks the
    // dialog. A caller gets the same answer, so false means either that nothing was found or that
    // nothing changed.
    const bool changed = change(*list);
    if (changed)
        dialog->Touch();
    return changed;
}

} // namespace

short DGModalDialog(GSResModule dialResModule, short resId, GSResModule dialIconResModule,
                    DGDialCallBack callback, DGUserData userData) {
    return DialogManager::Get().RunModal(dialResModule, resId, dialIconResModule, callback, userData);
}

short DGModelessInit(GSResModule dialResModule, short resId, GSResModule dialIconResModule,
                     DGDialCallBack callback, DGUserData userData) {
    return DialogManager::Get().OpenModeless(dialResModule, resId, dialIconResModule, callback, userData);
}

void DGShowModelessDialog(short dialId, short /*refDialId*/) {
    DialogManager::Get().ShowModeless(dialId);
}

void DGModelessClose(short dialId) {
    DialogManager::Get().CloseModeless(dialId);
}

short DGGetDialogResourceId(short dialId) {
    // An unknown dialog gives 0.
    const Dialog* d = OpenDialog(dialId);
    return d != nullptr ? d->ResourceNumber() : 0;
}

void DGSetDialogTitle(short dialId, const GS::UniString& title) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetTitle(title);
}

void DGSetDialogClientSize(short dialId, short width, short height, short /*anchor*/, bool /*keepItems*/) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetClientSize(width, height);
}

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

GS::UniString DGGetItemText(short dialId, short item) {
    const Dialog* d = OpenDialog(dialId);
    // A missing dialog and a missing item end the same way, in an empty text.
    const orva::dg::DialogItem* i = d != nullptr ? d->FindItem(item) : nullptr;
    if (i == nullptr)
        return GS::UniString();
    // A pop-up's text is its chosen row's.
    if (i->kind == orva::dg::ItemKind::PopUp)
        return i->popUp.Chosen() > 0 ? i->popUp.Row(i->popUp.Chosen()) : GS::UniString();
    // Every other kind returns the text stored with the item itself.
    return i->text;
}

void DGShowItem(short dialId, short item) {
    // Showing and hiding share one setter and differ only in the flag, as do enabling and
    // disabling below.
    if (Dialog* d = OpenDialog(dialId))
        d->SetItemVisible(item, true);
}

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

void DGRedrawItem(short dialId, short item) {
    if (Dialog* d = OpenDialog(dialId))
        d->Redraw(item);
}

void DGListSetTabFieldCount(short dialId, short item, short fieldCount) {
    // The call has no result to give, so the answer of ChangeList is dropped here and in the other
    // list calls without a return value. The dialog has been marked by then if the list changed.
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetFieldCount(fieldCount); });
}

void DGListSetTabFieldData(short dialId, short item, short field, short begin, short end,
                           short justification) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetFieldData(field, begin, end, justification); });
}

void DGListSetItemHeight(short dialId, short item, short height) {
    ChangeList(dialId, item, [&](ListBox& l) { return l.SetRowHeight(height); });
}

void DGListDisableDraw(short dialId, short item) {
    // Switching drawing off or on passes through ChangeList like any other change, so the dialog
    // is marked only if SetDrawing returns true.
    ChangeList(dialId, item, [](ListBox& l) { return l.SetDrawing(false); });
}

void DGListEnableDraw(short dialId, short item) {
    ChangeList(dialId, item, [](ListBox& l) { return l.SetDrawing(true); });
}

bool DGListInsertItem(short dialId, short item, short row) {
    // True only when the row went in; an unknown dialog, an item without a list and a refused row
    // all give false.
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

short DGListGetSelected(short dialId, short item, short after) {
    Dialog* d = OpenDialog(dialId);
    const ListBox* list = d != nullptr ? d->List(item) : nullptr;
    if (list == nullptr)
        return 0;
    // The list has one selected row at most, so a caller stepping through the selection gets it
    // once. With row 3 selected, after 0 gives 3 and after 3 gives 0, which ends the loop.
    return list->Selected() > after ? list->Selected() : 0;
}

short DGListGetItemCount(short dialId, short item) {
    Dialog* d = OpenDialog(dialId);
    const ListBox* list = d != nullptr ? d->List(item) : nullptr;
    // An item without a list counts as having 0 rows, so a loop over its rows does not run.
    return list != nullptr ? list->RowCount() : 0;
}

namespace {

// For calls that only read: the item comes back const, and changes go through the dialog or
// through ChangePopUp instead, so that the dialog can take note of them.
const orva::dg::DialogItem* FindItem(short dialId, short item) {
    const Dialog* d = OpenDialog(dialId);
    return d != nullptr ? d->FindItem(item) : nullptr;
}

Int32 ToLong(double value) {
    // The value is brought into the range of Int32 before it is rounded, so the cast cannot
    // overflow: 3000000000 becomes 2147483647. Halves are rounded away from zero, so 2.5 gives 3
    // and -2.5 gives -3.
    return static_cast<Int32>(std::llround(std::clamp(value, -2147483648.0, 2147483647.0)));
}

// Runs change on the dialog's pop-up item and marks the dialog changed when
// the pop-up did.
template <typename Change> bool ChangePopUp(short dialId, short item, Change change) {
    Dialog* dialog = OpenDialog(dialId);
    // Works as ChangeList does: null stands for a missing dialog as well as for an item without a
    // pop-up, and the dialog is marked only after a real change.
    orva::dg::PopUp* popUp = dialog != nullptr ? dialog->PopUpOf(item) : nullptr;
    if (popUp == nullptr)
        return false;
    const bool changed = change(*popUp);
    if (changed)
        dialog->Touch();
    return changed;
}

} // namespace

double DGGetItemValDouble(short dialId, short item) {
    using orva::dg::ItemKind;
    const orva::dg::DialogItem* i = FindItem(dialId, item);
    if (i == nullptr)
        return 0.0;
    // One number stands for the state of each kind: a field's value, 1 or 0 for a mark, the chosen
    // row for a pop-up. Other kinds give 0, as a missing item does, so 0 alone does not tell that
    // the item exists.
    switch (i->kind) {
    case ItemKind::IntEdit:
    case ItemKind::RealEdit:
        return i->field.Value();
    case ItemKind::CheckBox:
    case ItemKind::Radio:
        return i->checked ? 1.0 : 0.0;
    case ItemKind::PopUp:
        return i->popUp.Chosen();
    default:
        return 0.0;
    }
}

Int32 DGGetItemValLong(short dialId, short item) {
    // Rounds what the double call returns, so a real field holding 2.5 reads as 3.
    return ToLong(DGGetItemValDouble(dialId, item));
}

void DGSetItemValDouble(short dialId, short item, double value) {
    using orva::dg::ItemKind;
    Dialog* d = OpenDialog(dialId);
    const orva::dg::DialogItem* i = d != nullptr ? d->FindItem(item) : nullptr;
    // Infinities and NaN are dropped here for every kind. Past this test d is not null either,
    // since an item can only have come from a dialog.
    if (i == nullptr || !std::isfinite(value))
        return;
    switch (i->kind) {
    case ItemKind::IntEdit:
    case ItemKind::RealEdit:
        d->SetFieldValue(item, value);
        break;
    case ItemKind::CheckBox:
    case ItemKind::Radio:
        // Any value but zero sets the mark, so 0.5 does too.
        d->SetChecked(item, value != 0.0);
        break;
    case ItemKind::PopUp:
        // The range is checked before the cast, because converting a double that does not fit a
        // short is undefined. The cast drops the fraction, so 2.9 chooses row 2, and 0 leaves the
        // choice as it was.
        if (value >= 1.0 && value <= 32767.0)
            ChangePopUp(dialId, item,
                        [&](orva::dg::PopUp& p) { return p.Choose(static_cast<short>(value)); });
        break;
    default:
        break;
    }
}

void DGSetItemValLong(short dialId, short item, Int32 value) {
    // A double holds every Int32 exactly, so nothing is lost on the way; the same goes for the
    // limits set below.
    DGSetItemValDouble(dialId, item, value);
}

void DGSetItemMinDouble(short dialId, short item, double value) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetFieldMinimum(item, value);
}

void DGSetItemMaxDouble(short dialId, short item, double value) {
    if (Dialog* d = OpenDialog(dialId))
        d->SetFieldMaximum(item, value);
}

void DGSetItemMinLong(short dialId, short item, Int32 value) {
    DGSetItemMinDouble(dialId, item, value);
}

void DGSetItemMaxLong(short dialId, short item, Int32 value) {
    DGSetItemMaxDouble(dialId, item, value);
}

double DGGetItemMinDouble(short dialId, short item) {
    const orva::dg::DialogItem* i = FindItem(dialId, item);
    // Limits that are not a number read as 0.0, and so does a missing item, so a result of 0 may
    // also mean that no minimum is set.
    return i != nullptr && i->field.Limits().IsNumber() ? i->field.Limits().minimum : 0.0;
}

double DGGetItemMaxDouble(short dialId, short item) {
    const orva::dg::DialogItem* i = FindItem(dialId, item);
    // Follows the same rule as the minimum, with 0.0 when there is no numeric limit.
    return i != nullptr && i->field.Limits().IsNumber() ? i->field.Limits().maximum : 0.0;
}

Int32 DGGetItemMinLong(short dialId, short item) {
    // Rounded like a value, so a real field with a minimum of 0.5 reports 1 here.
    return ToLong(DGGetItemMinDouble(dialId, item));
}

Int32 DGGetItemMaxLong(short dialId, short item) {
    return ToLong(DGGetItemMaxDouble(dialId, item));
}

bool DGPopUpInsertItem(short dialId, short item, short row) {
    // The result is that of the change itself: false when there is no such pop-up or the row was
    // not inserted.
    return ChangePopUp(dialId, item, [&](orva::dg::PopUp& p) { return p.InsertRow(row); });
}

void DGPopUpDeleteItem(short dialId, short item, short row) {
    ChangePopUp(dialId, item, [&](orva::dg::PopUp& p) { return p.DeleteRow(row); });
}

void DGPopUpSetItemText(short dialId, short item, short row, const GS::UniString& text) {
    ChangePopUp(dialId, item, [&](orva::dg::PopUp& p) { return p.SetRowText(row, text); });
}

GS::UniString DGPopUpGetItemText(short dialId, short item, short row) {
    const orva::dg::DialogItem* i = FindItem(dialId, item);
    // The order of the tests matters: the item must exist before its kind is read, and the row is
    // asked for only once HasRow has confirmed it.
    if (i == nullptr || i->kind != orva::dg::ItemKind::PopUp || !i->popUp.HasRow(row))
        return GS::UniString();
    return i->popUp.Row(row);
}

void DGPopUpSelectItem(short dialId, short item, short row) {
    // The row is already a short, so this needs no range check of its own as DGSetItemValDouble
    // does, and Choose tells whether anything changed.
    ChangePopUp(dialId, item, [&](orva::dg::PopUp& p) { return p.Choose(row); });
}

short DGPopUpGetSelected(short dialId, short item) {
    const orva::dg::DialogItem* i = FindItem(dialId, item);
    // The kind is tested because the popUp member can be reached on an item of any kind. 0 means
    // no chosen row, no such item or an item of another kind.
    return i != nullptr && i->kind == orva::dg::ItemKind::PopUp ? i->popUp.Chosen() : 0;
}

short DGPopUpGetItemCount(short dialId, short item) {
    const orva::dg::DialogItem* i = FindItem(dialId, item);
    // An item that is no pop-up has 0 rows here, just as a missing one has.
    return i != nullptr && i->kind == orva::dg::ItemKind::PopUp ? i->popUp.RowCount() : 0;
}
