// A small add-on for the validator's tests of the input items (and the
// kit's check for updates, as every add-on of the suite has): one command
// opens a window with each kind (an amount, the number of people who share
// it, a note, a check box, a radio group, a pop-up) whose handler works out
// each person's share and a note for the pop-up's row whenever the user
// changes something. Built once sound, and once for each way of trusting
// the input, with one of these defined:
//
//   PROBE_DIVIDES_BY_FIELD   the share divides by the people field, whose range holds 0
//   PROBE_INDEXES_BY_ROW     the note is the own table's entry for the row,
//                            which the last row has none of
//
// PROBE_NAME is the add-on's name.
#include "ACAPI.hpp"
#include "BW_DevKit.hpp"

const char sett_ADDON_NAME[32] = PROBE_NAME;
const char sett_ADDON_SETTINGS_FILE_NAME[32] = PROBE_NAME "_220";
const char sett_ADDON_NAME_EXTENDED_STRING[32] = PROBE_NAME " 22.0 (AC220)";
const bool sett_ADDON_HAS_OWN_LANGUAGE = true;
const char sett_ADDON_SHOWED_LANGUAGES[] = "";
const char sett_ADDON_SUPP_EXTRA_LANGUAGES[] = "jap rus";
const bool sett_ADDON_ONLY_PLUS_VERSION = false;
const char sett_ADDON_VERSION_STRING[] = PROBE_NAME " 22.0.1.2201 (AC220) 15/01/2019";
const char sett_ADDON_LIBRARY_NAME[] = "";

namespace {

const short kShareDialog = 32610;

enum : short {
    kItemOK = 1,
    kItemAmount = 5, // a real field, 0 to 1000
    kItemPeople = 7, // a whole-number field, 0 to 12
    kItemNote = 9,   // a text field
    kItemRound = 10, // a check box
    kItemEuro = 11,  // 11 and 12: a radio group
    kItemKind = 13,  // a pop-up of four rows
    kItemShare = 14, // the result, a text
    kItemRowNote = 15,
};

enum : long {
    kOwnFirstKind = 10, // the pop-up's rows: 11 to 14
    kOwnFirstNote = 20, // the rows' notes: 21 to 23; the fourth row has none
    kNotes = 3,
    kOwnShare = 5, // "SHARE each"
    kOwnNobody = 6,
};

// Each person's share in cents, rounded down to whole units when asked.
long Share(long cents, long people, bool round) {
    const long share = cents / people;
    return round ? share / 100 * 100 : share;
}

void ShowShare(short dialogID) {
    const long cents = static_cast<long>(DGGetItemValDouble(dialogID, kItemAmount) * 100.0 + 0.5);
    const long people = DGGetItemValLong(dialogID, kItemPeople);
    const bool round = DGGetItemValLong(dialogID, kItemRound) != 0;
    BW_String shown;
#if defined(PROBE_DIVIDES_BY_FIELD)
    // Trusts the field never to hold 0.
    shown = BW_Resource_GetOwnString(kOwnShare).Replace(
        "SHARE", BW_String::DoubleToString(Share(cents, people, round) / 100.0, 2));
#else
    if (people == 0)
        shown = BW_Resource_GetOwnString(kOwnNobody);
    else
        shown = BW_Resource_GetOwnString(kOwnShare).Replace(
            "SHARE", BW_String::DoubleToString(Share(cents, people, round) / 100.0, 2));
#endif
    DGSetItemText(dialogID, kItemShare, BW_HostString(shown));
}

void ShowRowNote(short dialogID) {
    const short row = DGPopUpGetSelected(dialogID, kItemKind);
#if defined(PROBE_INDEXES_BY_ROW)
    // Trusts every row to have its note.
    const BW_String note = BW_Resource_GetOwnString(kOwnFirstNote + row);
#else
    const BW_String note =
        row >= 1 && row <= kNotes ? BW_Resource_GetOwnString(kOwnFirstNote + row) : BW_String("");
#endif
    DGSetItemText(dialogID, kItemRowNote, BW_HostString(note));
}

short ProbeShare_CallBack(short message, short dialogID, short item, DGUserData, DGMessageData) {
    switch (message) {
    case DG_MSG_INIT:
        for (long row = 1; row <= 4; ++row) {
            DGPopUpInsertItem(dialogID, kItemKind, DG_POPUP_BOTTOM);
            DGPopUpSetItemText(dialogID, kItemKind, static_cast<short>(row),
                               BW_HostString(BW_Resource_GetOwnString(kOwnFirstKind + row)));
        }
        DGSetItemValLong(dialogID, kItemPeople, 2);
        ShowShare(dialogID);
        ShowRowNote(dialogID);
        return 0;
    case DG_MSG_CHANGE:
        if (item == kItemAmount || item == kItemPeople || item == kItemRound)
            ShowShare(dialogID);
        if (item == kItemKind)
            ShowRowNote(dialogID);
        return 0;
    case DG_MSG_CLICK:
        return item == kItemOK || item == 2 ? item : 0;
    default:
        return 0;
    }
}

GSErrCode ProbeMenuHandler(const API_MenuParams* menuParams) {
    if (menuParams == nullptr)
        return NoError;
    if (menuParams->menuItemRef.itemIndex == 1)
        DGModalDialog(ACAPI_GetOwnResModule(), kShareDialog, ACAPI_GetOwnResModule(), ProbeShare_CallBack, 0);
    if (menuParams->menuItemRef.itemIndex == 2)
        BW_AddonUpdate_CheckForUpdate(true, BW_String(sett_ADDON_VERSION_STRING),
                                      BW_String(sett_ADDON_LIBRARY_NAME));
    return NoError;
}

void ProbeMenuUpdate() {
    for (short language = 0; language < BW_LanguageCount; ++language)
        for (Int32 item = 1; item <= 2; ++item) {
            API_MenuItemRef ref{};
            ref.menuResID = static_cast<short>(BW_ResID_MenuStrings + language);
            ref.itemIndex = item;
            GS::UniString text = BW_HostString(
                BW_Resource_GetString(static_cast<short>(BW_ResID_MenuItemTexts + gBW_Language), item));
            ACAPI_Interface(APIInterface_SetMenuItemTextID, &ref, nullptr, &text);
        }
}

} // namespace

API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    if (envir == nullptr || envir->serverInfo.serverApplication != APIAppl_Host)
        return APIAddon_DontRegister;
    envir->addOnInfo.name = GS::UniString(sett_ADDON_NAME_EXTENDED_STRING);
    envir->addOnInfo.description = GS::UniString(sett_ADDON_NAME);
    return APIAddon_Normal;
}

GSErrCode RegisterInterface(void) {
    BW_Language_Read(true);
    return ACAPI_Register_Menu(static_cast<short>(BW_ResID_MenuStrings + gBW_Language), 0, MenuCode_AddOns,
                               MenuFlag_Default);
}

GSErrCode Initialize(void) {
    BW_Language_Read(true);
    GSErrCode result = NoError;
    for (short language = 0; language < BW_LanguageCount; ++language)
        result |=
            ACAPI_Install_MenuHandler(static_cast<short>(BW_ResID_MenuStrings + language), ProbeMenuHandler);
    if (result != NoError)
        return result;
    ProbeMenuUpdate();
    return NoError;
}

GSErrCode FreeData(void) {
    BW_General::URLDownloadStopAll();
    return NoError;
}
