/*
 * Shows a modal window of resource texts with two buttons, each opening a PDF. ShowDialog hands
 * the object to the dialog manager as user data, and the callback turns each message back into a
 * call on that object. The opening message stores the window's identifier and fills the texts, and
 * the closing message clears it. A click's result goes back to the dialog manager, where a
 * non-zero item ends the window and becomes the value ShowDialog compares with OK.
 */
#include "CDlgAbout.hpp"

#include "ACAPI.hpp"
#include "BW_Dialog.hpp"
#include "BW_General.hpp"
#include "BW_HostString.hpp"
#include "BW_Location.hpp"
#include "BW_Resource.hpp"

namespace {

const short kDialogResID = 32500;
const short kClientWidth = 960;
const short kClientHeight = 510;

enum : short {
    kItemOK = 1,
    kItemCancel = 2,
    kItemText = 4,
    kItemFirstDocument = 6,
    kItemSecondDocument = 7,
};

// Own and common entries belong to separate lists, so one number can stand for two texts: 5 is the
// first text piece in one and Cancel in the other.
enum : long {
    kOwnTitle = 4,
    kOwnTextFirst = 5, // 5 to 12, joined with nothing between them
    kOwnTextLast = 12,
    kOwnFirstDocument = 13,
    kOwnSecondDocument = 14,
    kOwnCannotOpen = 15,
    kCommonCancel = 5,
    kCommonOK = 64,
};

const char kFirstDocument[] = "01 - Libreria OrvaSuite.pdf";
const char kSecondDocument[] = "02 - Libreria OrvaSuite.pdf";

} // namespace

bool CDlgAbout::ShowDialog() {
    const GSResModule module = ACAPI_GetOwnResModule();
    return DGModalDialog(module, kDialogResID, module, CDlgAbout_CallBack,
                         reinterpret_cast<DGUserData>(this)) == kItemOK;
}

short CDlgAbout_CallBack(short message, short dialogID, short item, DGUserData userData, DGMessageData) {
    CDlgAbout* dialog = reinterpret_cast<CDlgAbout*>(userData);
    if (dialog == nullptr)
        return 0;
    switch (message) {
    case DG_MSG_INIT:
        // Must be stored before SetItems runs, which addresses every item through this member.
        dialog->dialogID = dialogID;
        dialog->SetItems();
        DGSetDialogClientSize(dialogID, kClientWidth, kClientHeight, 0, true);
        DGSetFocus(dialogID, DG_NO_ITEM);
        return 0;
    case DG_MSG_CLOSE:
        dialog->dialogID = 0;
        return 0;
    case DG_MSG_CLICK:
        return dialog->MsgClick(item);
    default:
        return 0;
    }
}

void CDlgAbout::SetItems() {
    BW_String text("");
    for (long entry = kOwnTextFirst; entry <= kOwnTextLast; ++entry)
        text += BW_Resource_GetOwnString(entry);

    DGSetDialogTitle(dialogID, BW_HostString(BW_Resource_GetOwnString(kOwnTitle)));
    DGSetItemText(dialogID, kItemOK, BW_HostString(BW_Resource_GetCommonString(kCommonOK)));
    DGSetItemText(dialogID, kItemCancel, BW_HostString(BW_Resource_GetCommonString(kCommonCancel)));
    DGSetItemText(dialogID, kItemText, BW_HostString(text));
    DGSetItemText(dialogID, kItemFirstDocument, BW_HostString(BW_Resource_GetOwnString(kOwnFirstDocument)));
    DGSetItemText(dialogID, kItemSecondDocument, BW_HostString(BW_Resource_GetOwnString(kOwnSecondDocument)));
    // Hidden, but MsgClick still accepts item 2; ShowDialog then gives false, since 2 is not
    // kItemOK.
    DGHideItem(dialogID, kItemCancel);
}

short CDlgAbout::MsgClick(short item) {
    switch (item) {
    case kItemOK:
    case kItemCancel:
        return item;
    case kItemFirstDocument:
    case kItemSecondDocument: {
        // The documents lie in the folder that holds the add-on.
        BW_Location document = BW_Location::AddOnLocation(false);
        // Only items 6 and 7 get here, so anything but 6 means the second document.
        document.SetLastName(item == kItemFirstDocument ? kFirstDocument : kSecondDocument);
        // Success and failure both return 0, so the window stays open and the other document can
        // still be chosen.
        if (BW_General::LaunchDocByLoc(document))
            return 0;
        const BW_String message =
            BW_Dialog::SetPrefixString(BW_Resource_GetOwnString(kOwnCannotOpen), true, BW_String(": "), true);
        BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_String(), message, BW_String());
        return 0;
    }
    default:
        return 0;
    }
}
