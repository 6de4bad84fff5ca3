/*
 * Translates between language indices and suffixes, and keeps the host's current language in one
 * static that is filled on the first reading unless it was set before.
 */
#include "resources/HostLanguage.hpp"

#include <cstdlib>

namespace orva {

namespace {
const char* const kSuffixes[kLanguageCount] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};

int sHostLanguage = -1; // not decided yet

int LanguageFromEnvironment() {
    const char* value = std::getenv("ORVA_HOST_LANGUAGE");
    const int index = value != nullptr ? LanguageIndexOfSuffix(value) : -1;
    // An unset variable and an unknown suffix, such as "FRA" in capitals, both end here as
    // international English.
    return index >= 0 ? index : kInternationalLanguage;
}
} // namespace

const char* LanguageSuffix(int index) {
    return index >= 0 && index < kLanguageCount ? kSuffixes[index] : nullptr;
}

int LanguageIndexOfSuffix(const std::string& suffix) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (suffix == kSuffixes[i])
            return i;
    return -1;
}

int HostLanguage() {
    // Once a value is stored, later changes to the environment have no effect.
    if (sHostLanguage < 0)
        sHostLanguage = LanguageFromEnvironment();
    return sHostLanguage;
}

bool SetHostLanguage(int index) {
    if (index < 0 || index >= kLanguageCount)
        return false;
    sHostLanguage = index;
    return true;
}

} // namespace orva
