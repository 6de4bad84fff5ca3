/*
 * Counts, for each language but the international one, the catalogue's texts it has and lacks and
 * those failing a placeholder or length check, then words the counts as one line. StatisticsOf
 * walks all entries once per language and fills a fresh record; DescribeStatistics reads only the
 * counts of such a record, not its lists of contexts.
 */
#include "Statistics.hpp"

#include "Placeholders.hpp"

namespace orva::translation {

namespace {

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::vector<LanguageStatistics> StatisticsOf(const Catalogue& catalogue) {
    std::vector<LanguageStatistics> all;
    for (int language = 0; language < kLanguageCount; ++language) {
        if (language == kInternationalLanguage)
            continue;
        LanguageStatistics statistics;
        statistics.language = language;
        for (const CatalogueEntry& entry : catalogue.entries) {
            const std::optional<std::string>& own = entry.own[static_cast<std::size_t>(language)];
            // An unset text skips both checks below, so translated + untranslated equals the
            // number of entries. A text that is set but empty counts as translated.
            if (!own) {
                ++statistics.untranslated;
                statistics.untranslatedTexts.push_back(entry.context);
                continue;
            }
            ++statistics.translated;
            if (PlaceholdersOf(*own) != PlaceholdersOf(entry.international)) {
                ++statistics.placeholderMismatches;
                statistics.mismatchedTexts.push_back(entry.context);
            }
            // Not an else of the check above: one text can be counted and listed under both.
            if (!TooLongForEntry(entry, *own).empty()) {
                ++statistics.overLength;
                statistics.overLengthTexts.push_back(entry.context);
            }
        }
        all.push_back(std::move(statistics));
    }
    return all;
}

std::string DescribeStatistics(const LanguageStatistics& s) {
    return std::string(LanguageSuffix(s.language)) + ": " +
           Counted(s.translated, "translated message", "translated messages") + ", " +
           Counted(s.untranslated, "untranslated message", "untranslated messages") + ", " +
           Counted(s.placeholderMismatches, "placeholder mismatch", "placeholder mismatches") + ", " +
           std::to_string(s.overLength) + " over length.";
}

} // namespace orva::translation
