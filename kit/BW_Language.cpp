#include "BW_Language.hpp"

#include "BW_AddonIdentity.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_Resource.hpp"

#if ORVA_HOST_EXTENSIONS
#include "HostExtensions.hpp"
#endif

bool gBW_AskLanguage = false;

namespace {

// Japanese and Russian: shown only by an add-on that names them.
const short kFirstExtraLanguage = 5;
// The numeric preference of older releases knew the indices 0 to 5.
const short kLastOlderIndex = 5;

// The store that holds the preference: the add-on's own when it keeps its own
// language, the suite-wide one otherwise.
BW_AddonSettings_Type PreferenceStore() {
    return sett_ADDON_HAS_OWN_LANGUAGE ? BW_AddonSettings_ThisAddon : BW_AddonSettings_AllAddons;
}

} // namespace

void BW_Language_CheckSupportedLanguage() {
    if (gBW_Language < kFirstExtraLanguage)
        return;
    const BW_String supported(sett_ADDON_SUPP_EXTRA_LANGUAGES);
    if (gBW_Language >= BW_LanguageCount ||
        supported.IndexOfIgnoreCase(gBW_Languages_Suffixes[gBW_Language], 0) < 0)
        gBW_Language = BW_Language_International;
}

void BW_Language_TellHost() {
#if ORVA_HOST_EXTENSIONS
    // A host without the call answers APIERR_NOTSUPPORTED: its own language
    // stays, as it does in a build without the extensions.
    if (gBW_Language >= 0 && gBW_Language < BW_LanguageCount)
        ACAPI_Resource_SetLanguage(
            gBW_Languages_Suffixes[gBW_Language].ToCStr(BW_String::Encoding_UTF8).data);
#endif
}

namespace {

bool ReadPreference(bool reload) {
    if (reload)
        BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
    gBW_Language = BW_Language_International;

    BW_String value;
    if (BW_AddonSettings_Get(PreferenceStore(), "Language_str", &value, true)) {
        for (short i = 0; i < BW_LanguageCount; ++i) {
            if (BW_String::CompareIgnoreCase(value, 0, gBW_Languages_Suffixes[i], 0, 0) == 0) {
                gBW_Language = i;
                break;
            }
        }
    } else if (BW_AddonSettings_Get(PreferenceStore(), "Language", &value, true)) {
        if (BW_String::IsNumber(value) != 0) {
            const short index =
                static_cast<short>(BW_String::ToLong(value.ToCStr(BW_String::Encoding_Default).data));
            if (index >= 0 && index <= kLastOlderIndex)
                gBW_Language = index;
        }
    } else {
        return false;
    }
    BW_Language_CheckSupportedLanguage();
    return true;
}

} // namespace

bool BW_Language_Read(bool reload) {
    const bool stored = ReadPreference(reload);
    BW_Language_TellHost();
    return stored;
}

bool BW_Language_Write() {
    if (gBW_Language >= BW_LanguageCount || gBW_Language < 0)
        gBW_Language = BW_Language_International;
    const bool saved = BW_AddonSettings_LoadSetSave(PreferenceStore(), "Language_str",
                                                    gBW_Languages_Suffixes[gBW_Language], true);
    BW_Language_CheckSupportedLanguage();
    BW_Language_TellHost();
    return saved;
}

bool BW_Language_Exists() {
    return BW_AddonSettings_Get(PreferenceStore(), "Language_str", nullptr, true) ||
           BW_AddonSettings_Get(PreferenceStore(), "Language", nullptr, true);
}
