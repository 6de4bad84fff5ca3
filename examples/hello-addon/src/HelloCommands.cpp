#include "HelloCommands.hpp"

#include "BW_DevKit.hpp"

namespace {

// Kept in the suite-wide settings file (OrvaPlugins.cfg), which every add-on
// of the suite shares.
const char kGreetingsKey[] = "HelloAddon_Greetings";

// The own table (32530 + language): 1 the alert's title, 2 its text, 3 the
// count line with COUNT in it, 4 the language dialog's version line.
void Greet() {
    // Another add-on may have changed the shared file since it was read:
    // read it again before counting, so that no one's change is lost.
    BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
    const long greetings = BW_AddonSettings_GetLong(BW_AddonSettings_AllAddons, kGreetingsKey, true) + 1;
    BW_AddonSettings_SetLong(BW_AddonSettings_AllAddons, kGreetingsKey, greetings, true);
    BW_AddonSettings_Save(BW_AddonSettings_AllAddons);

    const BW_String count =
        BW_Resource_GetOwnString(3).Replace("COUNT", BW_String::LongToString(greetings, 0));
    BW_Dialog::ShowAlert(-1, BW_Resource_GetOwnString(1), BW_Resource_GetOwnString(2), count);
}

} // namespace

GSErrCode HelloMenuHandler(const API_MenuParams* menuParams) {
    if (menuParams == nullptr)
        return NoError;
    switch (menuParams->menuItemRef.itemIndex) {
    case kHelloItemGreet:
        Greet();
        break;
    case kHelloItemLanguage:
        // The dialog stores a new choice; the menu follows at once.
        if (BW_Dlg_Language(BW_Resource_GetOwnString(4))) {
            BW_Language_Read(true);
            HelloMenuUpdate();
        }
        break;
    case kHelloItemUpdates:
        BW_AddonUpdate_CheckForUpdate(true, BW_String(sett_ADDON_VERSION_STRING),
                                      BW_String(sett_ADDON_LIBRARY_NAME));
        break;
    default:
        break;
    }
    return NoError;
}

void HelloMenuUpdate() {
    for (short language = 0; language < BW_LanguageCount; ++language)
        for (Int32 item = 1; item <= kHelloItemCount; ++item) {
            API_MenuItemRef ref{};
            ref.menuResID = static_cast<short>(BW_ResID_MenuStrings + language);
            ref.itemIndex = item;
            GS::UniString text = BW_HostString(
                BW_Resource_GetString(static_cast<short>(BW_ResID_MenuItemTexts + gBW_Language), item));
            // Only the registered menu exists; the others answer an error, which changes nothing.
            ACAPI_Interface(APIInterface_SetMenuItemTextID, &ref, nullptr, &text);
        }
}
