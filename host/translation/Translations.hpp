// The translations a translator's file brings back (a PO or an XLIFF file),
// as the import checks and writes them.
#pragma once

#include <string>
#include <vector>

namespace orva::translation {

struct Translation {
    std::string context; // as the catalogue names the text: "32530:13"
    std::string source;  // the international text it translates
    std::string text;    // "" when not translated
    bool fuzzy = false;  // marked as needing review: not imported
    int line = 0;        // of its text in the file
};

struct TranslationFile {
    std::string name;  // as faults name the file
    int language = -1; // 0..6
    std::vector<Translation> translations;
};

} // namespace orva::translation
