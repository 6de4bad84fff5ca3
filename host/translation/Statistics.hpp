// How far each language's translation is, as msgfmt --statistics tells it
// of a PO file: texts translated and untranslated, and of the translated
// ones, those whose placeholders differ from the international text's and
// those too long for their entry.
#pragma once

#include "Catalogue.hpp"

#include <string>
#include <vector>

namespace orva::translation {

struct LanguageStatistics {
    int language = -1;
    int translated = 0;
    int untranslated = 0;
    int placeholderMismatches = 0;
    int overLength = 0;
    // The contexts of each, for --verbose.
    std::vector<std::string> untranslatedTexts;
    std::vector<std::string> mismatchedTexts;
    std::vector<std::string> overLengthTexts;

    bool Complete() const { return untranslated == 0 && placeholderMismatches == 0 && overLength == 0; }
};

// Every language but the international one, which is the source.
std::vector<LanguageStatistics> StatisticsOf(const Catalogue& catalogue);

// "fra: 52 translated messages, 1 untranslated message, 0 placeholder mismatches, 0 over length."
std::string DescribeStatistics(const LanguageStatistics& statistics);

} // namespace orva::translation
