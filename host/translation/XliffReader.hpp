// Reads an XLIFF 2.0 document a translator brings back (pugixml): its
// target language, and each unit's id, source and target, with <ph> taken
// back as the placeholder's original data, <cp> as its character and the
// text of <mrk> and <pc> kept. A segment in the state "initial" with a
// target is taken as translated: tools set the state differently. Every
// fault is told as FILE:LINE: what is wrong.
#pragma once

#include "Translations.hpp"

#include <string>
#include <vector>

namespace orva::translation {

bool ReadXliff(const std::string& bytes, const std::string& name, TranslationFile& into,
               std::vector<std::string>& faults);

} // namespace orva::translation
