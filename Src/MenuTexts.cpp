#include "MenuTexts.hpp"

#include "BW_HostString.hpp"
#include "BW_Resource.hpp"

#if ORVA_HOST_EXTENSIONS
#include "HostExtensions.hpp"
#endif

namespace {
const Int32 kMenuItemCount = 5;
const long kMenuTitleEntry = 1; // of a menu string list
} // namespace

void MenuUpdate() {
    // The loop variable picks only the menu to write to. With gBW_Language at 2, all the menus get
    // their title from list BW_ResID_MenuStrings + 2.
    for (short language = 0; language < BW_LanguageCount; ++language) {
        const short menuResID = static_cast<short>(BW_ResID_MenuStrings + language);
        // The registered list was chosen at start-up; the title follows the
        // current language as the items do.
        BW_Menu_SetTitle(
            menuResID,
            BW_Resource_GetString(static_cast<short>(BW_ResID_MenuStrings + gBW_Language), kMenuTitleEntry));
        for (Int32 item = 1; item <= kMenuItemCount; ++item)
            BW_Menu_SetText(
                menuResID, item,
                BW_Resource_GetString(static_cast<short>(BW_ResID_MenuItemTexts + gBW_Language), item));
    }
}

GSErrCode BW_Menu_SetText(short menuResID, Int32 itemIndex, const BW_String& text) {
    API_MenuItemRef ref{};
    ref.menuResID = menuResID;
    ref.itemIndex = itemIndex;
    GS::UniString hostText = BW_HostString(text);
    return ACAPI_Interface(APIInterface_SetMenuItemTextID, &ref, nullptr, &hostText);
}

GSErrCode BW_Menu_SetTitle(short menuResID, const BW_String& title) {
#if ORVA_HOST_EXTENSIONS
    API_MenuItemRef ref{};
    ref.menuResID = menuResID;
    GS::UniString hostTitle = BW_HostString(title);
    return ACAPI_Interface(APIInterface_SetMenuTitleID, &ref, nullptr, &hostTitle);
#else
    // The title stays as registered, as on a host that lacks the function.
    (void)menuResID;
    (void)title;
    return APIERR_NOTSUPPORTED;
#endif
}
