#include "HelloCommands.hpp"

#include "BW_DevKit.hpp"
#include "CDlgSettings.hpp"
#include "GreetingSettings.hpp"

namespace {

// Kept in the suite-wide settings file (OrvaPlugins.cfg), which every add-on
// of the suite shares.
const char kGreetingsKey[] = "HelloAddon_Greetings";

// The own table (32530 + language): 1 the alert's title, 2 its text (WORD
// for the greeting's word), 3 the count line with COUNT in it, 4 the
// language dialog's version line, 5 the text with NAME too, 6 to 8 the
// words, 10 to 12 the sign-offs (10: none), 13 to 16 the save dialog's.

// The greeting as the settings window chose it.
BW_String GreetingText(const GreetingSettings& settings) {
    const BW_String word = BW_Resource_GetOwnString(5 + settings.word);
    // The word first: a name with "WORD" in it stays as it was typed.
    return settings.name.length == 0 ? BW_Resource_GetOwnString(2).Replace("WORD", word)
                                     : BW_Resource_GetOwnString(5)
                                           .Replace(BW_String("WORD"), word)
                                           .Replace(BW_String("NAME"), settings.name);
}

void Greet() {
    // Another add-on may have changed the shared file since it was read:
    // read it again before counting, so that no one's change is lost.
    BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
    const long greetings = BW_AddonSettings_GetLong(BW_AddonSettings_AllAddons, kGreetingsKey, true) + 1;
    BW_AddonSettings_SetLong(BW_AddonSettings_AllAddons, kGreetingsKey, greetings, true);
    BW_AddonSettings_Save(BW_AddonSettings_AllAddons);

    // What the settings window stored; each value within its range.
    const GreetingSettings settings = GreetingSettings_Read();
    BW_String note("");
    if (settings.showCount && greetings % settings.countEvery == 0)
        note = BW_Resource_GetOwnString(3).Replace("COUNT", BW_String::LongToString(greetings, 0));
    if (settings.signOff > 1)
        note += (note.length > 0 ? BW_String("\n") : BW_String("")) +
                BW_Resource_GetOwnString(9 + settings.signOff);
    BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_Resource_GetOwnString(1), GreetingText(settings), note);
}

// The own table: 13 the save dialog's title, 14 the file type, 15 the name
// it offers, 16 the alert's text when the file cannot be written.
void SaveGreeting() {
    BW_Location file;
    // A type code is four characters: FTM::FourCC("TEXT"). The
    // multi-character constant 'TEXT' is refused by -Wall -Wextra -Werror.
    if (!BW_Dialog::SaveFile(file, BW_Resource_GetOwnString(14), BW_String("txt"),
                             static_cast<long>(FTM::FourCC("TEXT")), BW_Resource_GetOwnString(13),
                             BW_Resource_GetOwnString(15)))
        return;
    // " — " is UTF-8 in this source: BW_String::FromUTF8 reads it so, where
    // BW_String(" — ") would read its bytes in the 8-bit default encoding.
    const BW_String line = GreetingText(GreetingSettings_Read()) + BW_String::FromUTF8(" — ") +
                           BW_String(sett_ADDON_NAME_EXTENDED_STRING) + "\n";
    if (BW_File::WriteFullText(file, line, BW_String::Encoding_UTF8, false, false) != 0)
        BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_Resource_GetOwnString(13),
                             BW_Resource_GetOwnString(16), BW_String());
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
    case kHelloItemSettings: {
        CDlgSettings dialog;
        dialog.ShowDialog();
        break;
    }
    case kHelloItemSave:
        SaveGreeting();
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
