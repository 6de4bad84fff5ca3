#include "BW_AddonUpdate_Menu.hpp"

#include "ACAPI.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_AddonSettings_Alert.hpp"
#include "BW_Resource.hpp"

#include <climits>

const char BW_AddonUpdate_AutoUpdateKey[] = "AutoUpdate";

namespace {

API_MenuItemRef ItemRef(int menuResID, short itemIndex) {
    API_MenuItemRef ref{};
    ref.menuResID = static_cast<short>(menuResID);
    ref.itemIndex = itemIndex;
    return ref;
}

// False when the host has no such menu installed.
bool GetItemFlags(int menuResID, short itemIndex, GSFlags& flags) {
    API_MenuItemRef ref = ItemRef(menuResID, itemIndex);
    return ACAPI_Interface(APIInterface_GetMenuItemFlagsID, &ref, &flags) == NoError;
}

void SetItemFlags(int menuResID, short itemIndex, GSFlags flags) {
    API_MenuItemRef ref = ItemRef(menuResID, itemIndex);
    ACAPI_Interface(APIInterface_SetMenuItemFlagsID, &ref, &flags);
}

// The seven menu string lists from menuResID, as far as list numbers go.
int LastMenu(short menuResID) {
    // Seven lists from 32000 end at 32006; from 32765 the sum is 32771, so the walk stops at
    // 32767, the last number that ItemRef's cast to short keeps.
    const int last = menuResID + BW_LanguageCount - 1;
    return last > SHRT_MAX ? SHRT_MAX : last;
}

} // namespace

bool BW_AddonUpdate_SwitchAutoUpdateValue(short menuResID, short itemIndex) {
    bool saved = true;
    // The counter is an int so that it can step past 32767 and end the loop.
    for (int menu = menuResID; menu <= LastMenu(menuResID); ++menu) {
        GSFlags flags = 0;
        if (!GetItemFlags(menu, itemIndex, flags))
            continue;
        // The mark, not the stored value, decides the new state: a checked item loses its mark and
        // stores "0".
        const bool checked = (flags & API_MenuItemChecked) != 0;
        flags = checked ? (flags & ~API_MenuItemChecked) : (flags | API_MenuItemChecked);
        // The save stands left of && so that it still runs after an earlier one failed.
        saved = BW_AddonSettings_LoadSetSave(BW_AddonSettings_ThisAddon, BW_AddonUpdate_AutoUpdateKey,
                                             checked ? "0" : "1", true) &&
                saved;
        // The mark shows the choice; one that could not be stored is told.
        SetItemFlags(menu, itemIndex, flags);
    }
    if (!saved)
        BW_AddonSettings_ShowNotSavedAlert();
    return true;
}

bool BW_AddonUpdate_SetMenuUpdateCheck(short menuResID, short itemIndex) {
    const BW_String stored =
        BW_AddonSettings_Get(BW_AddonSettings_ThisAddon, BW_AddonUpdate_AutoUpdateKey, true);
    long state = BW_AddonUpdate_AutoUpdateOn;
    if (stored.length > 0)
        state = BW_String::ToLong(stored.ToCStr(BW_String::Encoding_Default).data);
    for (int menu = menuResID; menu <= LastMenu(menuResID); ++menu) {
        GSFlags flags = 0;
        if (!GetItemFlags(menu, itemIndex, flags))
            continue;
        if (state == BW_AddonUpdate_AutoUpdateOff)
            flags &= ~API_MenuItemChecked;
        else if (state == BW_AddonUpdate_AutoUpdateOn)
            flags |= API_MenuItemChecked;
        SetItemFlags(menu, itemIndex, flags);
    }
    return true;
}
