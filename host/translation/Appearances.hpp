// Where a text of the catalogue appears in the pictures of a language: a
// dialog's fixed text in its own window's item or title, a string wherever
// a picture of that language shows it (whole, or as part of a longer text:
// the About text is eight entries joined, a message follows a prefix word),
// its placeholders standing for whatever the add-on put in their place.
#pragma once

#include "Catalogue.hpp"
#include "PictureTexts.hpp"

#include <string>
#include <vector>

namespace orva::translation {

struct Appearance {
    const PictureRecord* picture = nullptr;
    const PictureText* text = nullptr;
};

// The text the add-on shows for the entry in the language: its own, else
// the international one.
const std::string& ShownText(const CatalogueEntry& entry, int language);

// In the order of the pictures.
std::vector<Appearance> AppearancesOf(const CatalogueEntry& entry, int language, const PictureSet& pictures);

// Whether `shown` shows `text`, whole or as a part that begins and ends at
// a word's edge, its placeholders standing for any text and its first
// letter in either case.
bool ShowsText(const std::string& shown, const std::string& text);

// "window 32500 “À propos d’OrvaSuiteLibrary”: item 6 (button)",
// "alert “Erreur”: its message", "save dialog “…”: the name it offers".
std::string DescribeAppearance(const Appearance& appearance);

} // namespace orva::translation
