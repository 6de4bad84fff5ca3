// The texts a translator of an add-on translates: every entry of the
// international string lists and every fixed text of its dialogs that has an
// international text, each with what every language has of it. The
// international text is the source; a language without its own text shows
// it.
#pragma once

#include "ResourceFolder.hpp"
#include "dg/LocalisedText.hpp"
#include "resources/HostLanguage.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orva::translation {

struct CatalogueEntry {
    enum class Kind { String, DialogText };
    Kind kind = Kind::String;
    // Names the text in every language and in every file the tools write:
    // "32530:13" (the family's base and the entry), "dialog:32500:title",
    // "dialog:32500:4" (a dialog's item).
    std::string context;
    int family = 0; // a string's family base and entry
    int entry = 0;
    short dialog = 0; // a dialog text's dialog and item (0 for the title)
    short item = 0;
    std::string itemKind;    // "button", "text", … ("" for the title)
    std::string windowTitle; // the dialog's international title, for telling where
    std::string international;
    std::array<std::optional<std::string>, kLanguageCount> own;
};

struct Catalogue {
    std::vector<CatalogueEntry> entries; // strings by family and entry, then dialogs in file order
    const CatalogueEntry* Find(const std::string& context) const;
};

Catalogue MakeCatalogue(const ResourceFolder& resources);

// The texts of a dialog a translator translates, by the key that ends their
// context: the title ("title"), then each item's text ("4") in the order of
// the file. The item kinds are the resource model's; kinds with texts of
// their own beyond the item's text are added here, and every tool takes the
// texts from here.
struct DialogText {
    std::string key;
    short item = 0;
    std::string kind;
    const dg::LocalisedText* text = nullptr;
};
std::vector<DialogText> TextsOfDialog(const dg::DialogResource& dialog);
// The dialog text a catalogue entry names, or null.
const dg::LocalisedText* DialogTextOf(const ResourceFolder& resources, const CatalogueEntry& entry);

// Where the text appears, as far as the resources tell: the menu, the
// menu's items, a dialog's title or item; for the tables the add-on's code
// reads, the table.
std::string WhereItAppears(const CatalogueEntry& entry);

// Why the host cannot take text for the entry ("" when it can): a string
// entry holds at most API_ResourceStringMaxUnits UTF-16 units, a line of
// dialogs.txt at most kLongestTextLine bytes.
std::string TooLongForEntry(const CatalogueEntry& entry, const std::string& text);

} // namespace orva::translation
