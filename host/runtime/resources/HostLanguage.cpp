#include "resources/HostLanguage.hpp"

#include <cstdlib>

namespace orva {

namespace {
const char* const kSuffixes[kLanguageCount] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};
const char* const kTags[kLanguageCount] = {"it", "en", "fr", "de", "es", "ja", "ru"};

int sHostLanguage = -1; // not decided yet

// An environment variable's value; "" when it is unset, as POSIX has an
// empty locale variable count as unset.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

int LanguageFromEnvironment() {
    const std::string chosen = Variable("ORVA_HOST_LANGUAGE");
    if (!chosen.empty()) {
        const int index = LanguageIndexOfSuffix(chosen);
        return index >= 0 ? index : kInternationalLanguage;
    }
    // The system's language for messages, as desktop programs take it: the
    // first of these that is set names the locale.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string locale = Variable(name);
        if (!locale.empty())
            return LanguageOfLocale(locale);
    }
    return kInternationalLanguage;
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

const char* LanguageTag(int index) {
    return index >= 0 && index < kLanguageCount ? kTags[index] : nullptr;
}

int LanguageIndexOfTag(const std::string& tag) {
    // A tag's or a locale's language comes before its region, codeset or
    // modifier: "fr-FR", "fr_CH.UTF-8", "it_IT@euro".
    std::string primary = tag.substr(0, tag.find_first_of("_-@."));
    for (char& c : primary)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (int i = 0; i < kLanguageCount; ++i)
        if (primary == kTags[i])
            return i;
    return -1;
}

int LanguageOfLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const int index = LanguageIndexOfTag(locale);
    return index >= 0 ? index : kInternationalLanguage;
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
