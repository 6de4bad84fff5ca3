// The language of the host's own texts (its prompts, messages and the fixed
// texts of dialog resources), one of the suite's seven: the same indices and
// three-letter suffixes as the add-ons use.
#pragma once

#include <string>

namespace orva {

constexpr int kLanguageCount = 7;
constexpr int kInternationalLanguage = 1;

// "ita", "int", "fra", "ger", "spa", "jap", "rus" for 0..6; nullptr otherwise.
const char* LanguageSuffix(int index);
// The index of a suffix (exact, lower case), or -1.
int LanguageIndexOfSuffix(const std::string& suffix);
// The language's code as BCP 47, gettext and fonts name it ("it", "en",
// "fr", "de", "es", "ja", "ru"); nullptr outside 0..6.
const char* LanguageTag(int index);
// The index of a code, with or without a region ("fr", "fr_CH", "fr-FR",
// any case), or -1.
int LanguageIndexOfTag(const std::string& tag);

// The host's language: set by SetHostLanguage, else taken once from the
// environment: ORVA_HOST_LANGUAGE (a suffix; any other value is
// international English), else the language of the system's locale for
// messages (the first set of LC_ALL, LC_MESSAGES and LANG), else
// international English. An empty variable counts as unset.
int HostLanguage();
// The suite's language of a POSIX locale name ("fr_CH.UTF-8" is French);
// international English for any language the suite lacks, "C" and "POSIX".
int LanguageOfLocale(const std::string& locale);
// Accepts 0..6; other values are refused (false).
bool SetHostLanguage(int index);

} // namespace orva
