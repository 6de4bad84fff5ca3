/*
 * Gathers what a translator is told about one catalogue text: its own place, its placeholders and,
 * when the settings bring pictures, where it is shown. NotesFor starts with the notes that need no
 * pictures, then walks the appearances once to fill both the places and the picture references,
 * and shortens each list at the end.
 */
#include "TranslatorNotes.hpp"

#include "Appearances.hpp"
#include "Placeholders.hpp"

#include <algorithm>

namespace orva::translation {

namespace {

// A text every window shows ("OK") would list them all: a few say enough.
constexpr std::size_t kMostPlaces = 6;

// Keeps the order in which items first came. The search is linear, which suits short lists.
void AddOnce(std::vector<std::string>& list, const std::string& item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

} // namespace

std::string PlaceholderList(const std::string& text) {
    std::vector<std::string> seen;
    for (const PlaceholderAt& placeholder : FindPlaceholders(text))
        AddOnce(seen, text.substr(placeholder.begin, placeholder.end - placeholder.begin));
    std::string list;
    for (const std::string& placeholder : seen)
        list += (list.empty() ? "" : ", ") + placeholder;
    return list;
}

TranslatorNotes NotesFor(const CatalogueEntry& entry, int language, const ExportSettings& settings) {
    TranslatorNotes notes;
    notes.where.push_back(WhereItAppears(entry));
    const std::string placeholders = PlaceholderList(entry.international);
    if (!placeholders.empty())
        notes.placeholders = "placeholders: " + placeholders + " (keep each as it is written)";
    if (settings.pictures == nullptr)
        return notes;
    std::vector<std::string> places;
    // A dialog text gets its pictures here too; only the "shown in" lines are kept to string
    // entries.
    for (const Appearance& appearance : AppearancesOf(entry, language, *settings.pictures)) {
        // A dialog text's own place is said above already.
        if (entry.kind == CatalogueEntry::Kind::String)
            AddOnce(places, "shown in " + DescribeAppearance(appearance));
        AddOnce(notes.pictures, settings.picturesFolder + "/" + appearance.picture->file);
    }
    // The remainder is counted before the cut: 8 places become 6 lines and "and in 2 more places".
    // Pictures beyond the limit are dropped without such a line.
    if (places.size() > kMostPlaces) {
        const std::size_t more = places.size() - kMostPlaces;
        places.resize(kMostPlaces);
        places.push_back("and in " + std::to_string(more) + (more == 1 ? " more place" : " more places"));
    }
    notes.where.insert(notes.where.end(), places.begin(), places.end());
    if (notes.pictures.size() > kMostPlaces)
        notes.pictures.resize(kMostPlaces);
    return notes;
}

} // namespace orva::translation
