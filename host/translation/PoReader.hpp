// Reads a PO file a translator brings back, as gettext reads it: its header
// (whose charset must be UTF-8, the only one the resources hold), each
// entry's context, msgid and msgstr with their escapes, the fuzzy flag;
// obsolete entries ("#~") and comments are passed over. Every fault is told
// as FILE:LINE: what is wrong.
#pragma once

#include "Translations.hpp"

#include <string>
#include <vector>

namespace orva::translation {

// name: how faults name the file ("fra.po"); its stem also tells the
// language when the header has no Language field. False with the faults.
bool ReadPo(const std::string& bytes, const std::string& name, TranslationFile& into,
            std::vector<std::string>& faults);

// The language a translator's file is for: the header's code ("fr",
// "fr_CH") or, without one, the file's stem as a code or a suffix ("fr.po",
// "fra.po"); -1 when neither tells.
int LanguageOfFile(const std::string& declared, const std::string& name);

} // namespace orva::translation
