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

// The host's language: set by SetHostLanguage, else taken once from the
// environment variable ORVA_HOST_LANGUAGE (a suffix), else international
// English.
int HostLanguage();
// Accepts 0..6; other values are refused (false).
bool SetHostLanguage(int index);

} // namespace orva
