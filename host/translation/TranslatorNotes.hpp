// What the files for translators say about each text, whatever their
// format: where it appears, which placeholders it holds, which pictures
// show it.
#pragma once

#include "Catalogue.hpp"
#include "ExportSettings.hpp"

#include <string>
#include <vector>

namespace orva::translation {

struct TranslatorNotes {
    std::vector<std::string> where;    // one place a line
    std::string placeholders;          // "" when the text has none
    std::vector<std::string> pictures; // references: "pictures/fra/about-32500.png"
};

// language: that of the pictures (the template takes the international ones).
TranslatorNotes NotesFor(const CatalogueEntry& entry, int language, const ExportSettings& settings);

// The placeholders as the text writes them, each once, in their order:
// "ADDONNAME, %d".
std::string PlaceholderList(const std::string& text);

} // namespace orva::translation
