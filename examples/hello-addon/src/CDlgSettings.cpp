/*
 * Runs the modal window in which the user edits the greeting settings. ShowDialog reads the stored
 * settings and passes the object itself as user data, by which the callback finds it again for
 * each message. The init message must come first: it records the dialog ID that the item methods
 * use, then fills the items from the settings. Edits stay in the window's items until OK, when
 * they are read back and stored.
 */
#include "CDlgSettings.hpp"

#include "ACAPI.hpp"
#include "BW_AddonSettings_Alert.hpp"
#include "BW_HostString.hpp"
#include "BW_Resource.hpp"

namespace {

const short kDialogResID = 32520;

enum : short {
    kItemOK = 1,
    kItemCancel = 2,
    kItemName = 5,
    kItemFirstWord = 6, // 6 to 8, one radio group
    kItemSignOff = 10,
    kItemShowCount = 12,
    kItemEveryLabel = 13,
    kItemCountEvery = 14,
    kItemGreetingsLabel = 15,
};

// Where a range is noted, these are the first string of a run, to which a zero-based index is
// added: sign-off row 2 is string 10 + 2 = 12.
enum : long {
    kOwnFirstWord = 6,     // 6 to 8
    kOwnFirstSignOff = 10, // 10 to 12
    kCommonCancel = 5,
    kCommonOK = 64,
};

BW_String FromHost(const GS::UniString& text) {
    return BW_String(text.ToUStr(), static_cast<unsigned int>(text.GetLength()));
}

} // namespace

bool CDlgSettings::ShowDialog() {
    settings = GreetingSettings_Read();
    // Cleared on every showing, so that an earlier OK on the same object does not count for this
    // one.
    stored = false;
    const GSResModule module = ACAPI_GetOwnResModule();
    // The call is modal and returns once the window has closed, so the object outlives its use as
    // user data and the result is final on the next line.
    DGModalDialog(module, kDialogResID, module, CDlgSettings_CallBack, reinterpret_cast<DGUserData>(this));
    return stored;
}

short CDlgSettings_CallBack(short message, short dialogID, short item, DGUserData userData, DGMessageData) {
    CDlgSettings* dialog = reinterpret_cast<CDlgSettings*>(userData);
    if (dialog == nullptr)
        return 0;
    switch (message) {
    case DG_MSG_INIT:
        dialog->dialogID = dialogID;
        dialog->SetItems();
        return 0;
    case DG_MSG_CHANGE:
        dialog->MsgChange(item);
        return 0;
    case DG_MSG_CLICK:
        // A non-zero item returned from a click closes the window; 0 keeps it open.
        return dialog->MsgClick(item);
    case DG_MSG_CLOSE:
        dialog->dialogID = 0;
        return 0;
    default:
        return 0;
    }
}

void CDlgSettings::SetItems() {
    DGSetItemText(dialogID, kItemOK, BW_HostString(BW_Resource_GetCommonString(kCommonOK)));
    DGSetItemText(dialogID, kItemCancel, BW_HostString(BW_Resource_GetCommonString(kCommonCancel)));
    // The words and sign-offs are the greeting's own texts: the window shows
    // the same words the alert says.
    for (long word = 0; word < GreetingSettings::kWordCount; ++word)
        DGSetItemText(dialogID, static_cast<short>(kItemFirstWord + word),
                      BW_HostString(BW_Resource_GetOwnString(kOwnFirstWord + word)));
    for (long row = 0; row < GreetingSettings::kSignOffCount; ++row) {
        DGPopUpInsertItem(dialogID, kItemSignOff, DG_POPUP_BOTTOM);
        // Pop-up rows count from 1, so the selected row can serve as the sign-off value unchanged.
        DGPopUpSetItemText(dialogID, kItemSignOff, static_cast<short>(row + 1),
                           BW_HostString(BW_Resource_GetOwnString(kOwnFirstSignOff + row)));
    }
    DGSetItemText(dialogID, kItemName, BW_HostString(settings.name));
    // The word counts from 1: word 2 turns on item 6 + 2 - 1 = 7.
    DGSetItemValLong(dialogID, static_cast<short>(kItemFirstWord + settings.word - 1), 1);
    DGPopUpSelectItem(dialogID, kItemSignOff, static_cast<short>(settings.signOff));
    DGSetItemValLong(dialogID, kItemShowCount, settings.showCount ? 1 : 0);
    DGSetItemValLong(dialogID, kItemCountEvery, settings.countEvery);
    // Comes after the check box is set, because it reads the box's state from the window.
    EnableCountEvery();
}

void CDlgSettings::EnableCountEvery() {
    for (const short item : {kItemEveryLabel, kItemCountEvery, kItemGreetingsLabel}) {
        if (DGGetItemValLong(dialogID, kItemShowCount) != 0)
            DGEnableItem(dialogID, item);
        else
            DGDisableItem(dialogID, item);
    }
}

void CDlgSettings::MsgChange(short item) {
    if (item == kItemShowCount)
        EnableCountEvery();
}

GreetingSettings CDlgSettings::Shown() const {
    GreetingSettings shown;
    shown.name = FromHost(DGGetItemText(dialogID, kItemName));
    // The reverse of SetItems: item 8 on gives index 2, hence word 3. With no button on, the word
    // keeps its default.
    for (long word = 0; word < GreetingSettings::kWordCount; ++word)
        if (DGGetItemValLong(dialogID, static_cast<short>(kItemFirstWord + word)) != 0)
            shown.word = word + 1;
    shown.signOff = DGPopUpGetSelected(dialogID, kItemSignOff);
    shown.showCount = DGGetItemValLong(dialogID, kItemShowCount) != 0;
    // The field holds nothing outside its range (1 to 10): the dialog
    // manager refuses anything else the user types.
    shown.countEvery = DGGetItemValLong(dialogID, kItemCountEvery);
    return shown;
}

short CDlgSettings::MsgClick(short item) {
    if (item == kItemCancel)
        return item;
    if (item != kItemOK)
        return 0;
    settings = Shown();
    stored = GreetingSettings_Store(settings);
    // A failed store still closes the window, after the alert, and ShowDialog then returns false
    // as it does for Cancel.
    if (!stored)
        BW_AddonSettings_ShowNotSavedAlert();
    return item;
}
