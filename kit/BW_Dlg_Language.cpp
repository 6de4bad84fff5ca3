#include "BW_Dlg_Language.hpp"

#include "ACAPI.hpp"
#include "BW_AddonIdentity.hpp"
#include "BW_AddonSettings_Alert.hpp"
#include "BW_HostString.hpp"
#include "BW_Language.hpp"
#include "BW_Resource.hpp"

#if ORVA_HOST_EXTENSIONS
#include "HostExtensions.hpp"
#endif

namespace {

enum : short { kItemOK = 1, kItemCancel = 2, kItemList = 3, kItemNote = 6 };

// Entries of the common string table.
enum : long { kStringCancel = 5, kStringOK = 64, kStringNote = 65 };

const short kClientWidth = 483;
const short kClientHeight = 282;
const short kField = 1;
const short kFieldBegin = 5;
const short kFieldEnd = 285;
const short kRowHeight = 30;

BW_Dlg_Language_Data* DataOf(DGUserData userData) {
    return reinterpret_cast<BW_Dlg_Language_Data*>(userData);
}

// The data of the language dialog BW_Dlg_Language is running, if any.
BW_Dlg_Language_Data* sRunningData = nullptr;

// Whether the callback is called for the language dialog: a dialog built
// from its resource, or, where the host cannot tell which resource a dialog
// was built from, the one BW_Dlg_Language opened with these data.
bool IsLanguageDialog(short dialId, const BW_Dlg_Language_Data* data) {
#if ORVA_HOST_EXTENSIONS
    (void)data;
    return DGGetDialogResourceId(dialId) == BW_ResID_LanguageDialog;
#else
    (void)dialId;
    return data == sRunningData;
#endif
}

// The entry of the common string table in the current language.
void SetItemText(short dialId, short item, long entry) {
    DGSetItemText(dialId, item, BW_HostString(BW_Resource_GetCommonString(entry)));
}

bool IsOffered(const BW_String& offered, short language) {
    return offered.length == 0 || offered.IndexOfIgnoreCase(gBW_Languages_Suffixes[language], 0) >= 0;
}

// The language of the selected row; false when no row is selected.
bool SelectedLanguage(short dialId, const BW_Dlg_Language_Data& data, short& language) {
    const short row = DGListGetSelected(dialId, kItemList, 0);
    if (row < 1 || row > data.langIndexes.count)
        return false;
    language = data.langIndexes[row - 1];
    return true;
}

void FillList(short dialId, BW_Dlg_Language_Data& data) {
    DGListSetTabFieldCount(dialId, kItemList, 1);
    DGListSetTabFieldData(dialId, kItemList, kField, kFieldBegin, kFieldEnd);
    DGListSetItemHeight(dialId, kItemList, kRowHeight);
    DGListDisableDraw(dialId, kItemList);
    DGListDeselectItem(dialId, kItemList, DG_ALL_ITEMS);
    DGListDeleteItem(dialId, kItemList, DG_ALL_ITEMS);
    data.langIndexes.Reset();
    data.selectionChanged = false;

    const BW_String offered(sett_ADDON_SHOWED_LANGUAGES);
    const GSResModule icons = ACAPI_GetOwnResModule();
    short rowToSelect = 1;
    short rows = 0;
    for (short language = 0; language < BW_LanguageCount; ++language) {
        if (!IsOffered(offered, language))
            continue;
        data.langIndexes.AddData(language, BW_List_Append);
        ++rows;
        // The picture alone names the language.
        DGListInsertItem(dialId, kItemList, rows);
        DGListSetTabItemText(dialId, kItemList, rows, kField, GS::UniString());
        DGListSetTabItemIcon(dialId, kItemList, rows, kField,
                             DG::Icon(icons, static_cast<short>(BW_ResID_LanguageIcons + language)));
        if (language == gBW_Language)
            rowToSelect = rows;
    }
    DGListEnableDraw(dialId, kItemList);
    DGRedrawItem(dialId, kItemList);
    DGListSelectItem(dialId, kItemList, rowToSelect);
}

void Initialise(short dialId, BW_Dlg_Language_Data& data) {
    DGSetDialogClientSize(dialId, kClientWidth, kClientHeight, 0, true);
    DGSetDialogTitle(dialId, BW_HostString(BW_String(sett_ADDON_NAME)));
    SetItemText(dialId, kItemOK, kStringOK);
    SetItemText(dialId, kItemCancel, kStringCancel);
    SetItemText(dialId, kItemNote, kStringNote);
    FillList(dialId, data);
    DGSetFocus(dialId, DG_NO_ITEM);
}

// The dialog's texts follow the selection, so the user reads them in the
// language they are about to pick. OK keeps the text it opened with.
void Preview(short dialId, BW_Dlg_Language_Data& data) {
    data.selectionChanged = true;
    short language = 0;
    if (!SelectedLanguage(dialId, data, language))
        return;
    gBW_Language = language;
    BW_Language_TellHost();
    SetItemText(dialId, kItemCancel, kStringCancel);
    SetItemText(dialId, kItemNote, kStringNote);
}

// Back to the language at opening; the host hears of it only when a preview
// had changed it.
void RestoreLanguage(const BW_Dlg_Language_Data& data) {
    if (gBW_Language == data.languageAtOpening)
        return;
    gBW_Language = data.languageAtOpening;
    BW_Language_TellHost();
}

short Click(short dialId, short item, const BW_Dlg_Language_Data& data) {
    switch (item) {
    case kItemCancel:
        RestoreLanguage(data);
        return kItemCancel;
    case kItemOK: {
        short language = 0;
        if (data.selectionChanged && SelectedLanguage(dialId, data, language) &&
            language != data.languageAtOpening) {
            gBW_Language = language;
            // Told in the language just chosen.
            if (!BW_Language_Write())
                BW_AddonSettings_ShowNotSavedAlert();
        } else {
            // Nothing (or the opening language) chosen: nothing to store.
            RestoreLanguage(data);
        }
        return kItemOK;
    }
    default:
        return 0;
    }
}

} // namespace

short BW_Dlg_Language_CallBack(short message, short dialId, short item, DGUserData userData,
                               DGMessageData /*msgData*/) {
    BW_Dlg_Language_Data* data = DataOf(userData);
    if (data == nullptr || !IsLanguageDialog(dialId, data))
        return 0;
    switch (message) {
    case DG_MSG_INIT:
        Initialise(dialId, *data);
        return 0;
    case DG_MSG_CHANGE:
        if (item == kItemList)
            Preview(dialId, *data);
        return 0;
    case DG_MSG_CLICK:
        return Click(dialId, item, *data);
    case DG_MSG_CLOSE:
        return item;
    default:
        return 0;
    }
}

bool BW_Dlg_Language(const BW_String& text) {
    BW_Dlg_Language_Data data;
    data.text = text;
    data.languageAtOpening = gBW_Language;
    const GSResModule module = ACAPI_GetOwnResModule();
    BW_Dlg_Language_Data* const outer = sRunningData;
    sRunningData = &data;
    const short result = DGModalDialog(module, BW_ResID_LanguageDialog, module, BW_Dlg_Language_CallBack,
                                       reinterpret_cast<DGUserData>(&data));
    sRunningData = outer;
    // A dialog closed neither by OK nor by Cancel (or one that could not be
    // run) must not leave a previewed language behind.
    if (result != kItemOK)
        RestoreLanguage(data);
    return result == kItemOK;
}
