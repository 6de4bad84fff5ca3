/*
 * Keeps the stored preference, gBW_Language and the host's resource language in step. Reading goes
 * from store to global to host, writing from global to store to host, and the support check comes
 * before the host is told. gBW_Language also indexes gBW_Languages_Suffixes, so it must stay below
 * kLanguageCount.
 */
#include "BW_Language.hpp"

#include "ACAPI.hpp"
#include "BW_AddonIdentity.hpp"
#include "BW_AddonSettings.hpp"
#include "BW_Resource.hpp"

bool gBW_AskLanguage = false;

namespace {

const short kInternational = 1;
const short kFirstExtraLanguage = 5;
const short kLanguageCount = 7;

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
    // The range test comes first, so an index of 7 or more never reaches the suffix table. 5 and 6
    // stay only when their suffix occurs in the declared list.
    if (gBW_Language >= kLanguageCount ||
        supported.IndexOfIgnoreCase(gBW_Languages_Suffixes[gBW_Language], 0) < 0)
        gBW_Language = kInternational;
}

void BW_Language_TellHost() {
    if (gBW_Language >= 0 && gBW_Language < kLanguageCount)
        ACAPI_Resource_SetLanguage(
            gBW_Languages_Suffixes[gBW_Language].ToCStr(BW_String::Encoding_UTF8).data);
}

namespace {

bool ReadPreference(bool reload) {
    if (reload)
        BW_AddonSettings_Load(BW_AddonSettings_AllAddons, false);
    // Set before the lookups, so an unknown suffix leaves 1 and still counts as a stored
    // preference.
    gBW_Language = kInternational;

    BW_String value;
    if (BW_AddonSettings_Get(PreferenceStore(), "Language_str", &value, true)) {
        for (short i = 0; i < kLanguageCount; ++i) {
            if (BW_String::CompareIgnoreCase(value, 0, gBW_Languages_Suffixes[i], 0, 0) == 0) {
                gBW_Language = i;
                break;
            }
        }
    } else if (BW_AddonSettings_Get(PreferenceStore(), "Language", &value, true)) {
        // The numeric key is tried only when no suffix can be read: 3 gives index 3, 9 gives 1.
        if (BW_String::IsNumber(value) != 0) {
            const short index =
                static_cast<short>(BW_String::ToLong(value.ToCStr(BW_String::Encoding_Default).data));
            gBW_Language = (index >= 0 && index <= 5) ? index : kInternational;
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
    if (gBW_Language >= kLanguageCount || gBW_Language < 0)
        gBW_Language = kInternational;
    // Saved before the support check: an extra language this add-on lacks is stored as chosen, and
    // only the running value falls back.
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
