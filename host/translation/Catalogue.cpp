/*
 * Gathers the translatable texts of a resource folder into one list, strings first and dialog
 * texts after them, and leaves out what has no international text. Each entry gets a context
 * string as its key, by which Find looks it up and DialogTextOf leads back from a dialog entry to
 * the resource it came from. The remaining functions tell a translator where an entry appears and
 * whether a new text fits its resource. Entries hold copies of the texts, while DialogText holds
 * pointers into the dialog.
 */
#include "Catalogue.hpp"

#include "ACAPI.hpp"
#include "BW_Resource.hpp"
#include "GSRoot.hpp"

#include <algorithm>
#include <map>

namespace orva::translation {

namespace {

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

std::string WindowName(const CatalogueEntry& entry) {
    std::string name = "window " + std::to_string(entry.dialog);
    if (!entry.windowTitle.empty())
        name += " " + Quoted(entry.windowTitle);
    return name;
}

// Turns the lists round: the files hold one list per language, the catalogue needs one entry with
// all its languages. The list number is split into family and language, and the texts meet again
// under family and entry number. When two files hold the same list and entry, the later file's
// text replaces the earlier one.
void AddStrings(const ResourceFolder& resources, Catalogue& into) {
    // family -> entry -> each language's text, in the order of the numbers
    std::map<int, std::map<int, std::array<std::optional<std::string>, kLanguageCount>>> families;
    for (const StringFile& file : resources.strings)
        for (const short list : file.lists.ListNumbers()) {
            const int family = FamilyOf(list);
            // A negative family marks a list that does not belong in the catalogue.
            if (family < 0)
                continue;
            for (const auto& [entry, text] : *file.lists.FindList(list))
                families[family][entry][static_cast<std::size_t>(LanguageOf(list))] = text.ToUTF8();
        }
    for (const auto& [family, entries] : families)
        for (const auto& [number, texts] : entries) {
            const std::optional<std::string>& international = texts[kInternationalLanguage];
            if (!international || international->empty())
                continue; // nothing to translate from
            CatalogueEntry entry;
            entry.kind = CatalogueEntry::Kind::String;
            entry.context = std::to_string(family) + ":" + std::to_string(number);
            entry.family = family;
            entry.entry = number;
            entry.international = *international;
            // The international text is in this array too, at its own index; a language without a
            // text stays empty, which ShownText relies on to fall back.
            entry.own = texts;
            into.entries.push_back(std::move(entry));
        }
}

void AddDialogs(const ResourceFolder& resources, Catalogue& into) {
    // In the order of the file, as a translator reads it beside dialogs.txt.
    std::vector<const dg::DialogResource*> dialogs;
    for (const auto& [number, dialog] : resources.dialogs.dialogs)
        dialogs.push_back(&dialog);
    // The map yields the dialogs by its key, so they are put in line order here. The pointers stay
    // good because resources is not changed meanwhile.
    std::sort(dialogs.begin(), dialogs.end(),
              [](const dg::DialogResource* a, const dg::DialogResource* b) { return a->line < b->line; });
    for (const dg::DialogResource* dialog : dialogs) {
        const std::string title =
            dialog->title.HasOwn(kInternationalLanguage) ? dialog->title.For(kInternationalLanguage) : "";
        for (const DialogText& text : TextsOfDialog(*dialog)) {
            if (!text.text->HasOwn(kInternationalLanguage) || text.text->For(kInternationalLanguage).empty())
                continue; // a text for every language, or one the add-on sets
            CatalogueEntry entry;
            entry.kind = CatalogueEntry::Kind::DialogText;
            // DialogTextOf builds this same string to find the text again, so the two must change
            // together. Item 6 of dialog 32500 gives "dialog:32500:6", its title
            // "dialog:32500:title".
            entry.context = "dialog:" + std::to_string(dialog->number) + ":" + text.key;
            entry.dialog = dialog->number;
            entry.item = text.item;
            entry.itemKind = text.kind;
            entry.windowTitle = title;
            entry.international = text.text->For(kInternationalLanguage);
            for (int language = 0; language < kLanguageCount; ++language)
                if (text.text->HasOwn(language))
                    entry.own[static_cast<std::size_t>(language)] = text.text->For(language);
            into.entries.push_back(std::move(entry));
        }
    }
}

} // namespace

// Goes through the entries in order and returns the first match, or null. The pointer leads into
// entries, so adding to or reordering that vector can make it invalid.
const CatalogueEntry* Catalogue::Find(const std::string& context) const {
    for (const CatalogueEntry& entry : entries)
        if (entry.context == context)
            return &entry;
    return nullptr;
}

Catalogue MakeCatalogue(const ResourceFolder& resources) {
    Catalogue catalogue;
    AddStrings(resources, catalogue);
    AddDialogs(resources, catalogue);
    return catalogue;
}

// The title comes first, with item number 0, which WhereItAppears takes as the sign of a title.
// The text pointers lead into the dialog passed in, which must outlive the result.
std::vector<DialogText> TextsOfDialog(const dg::DialogResource& dialog) {
    std::vector<DialogText> texts;
    texts.push_back({"title", 0, "", &dialog.title});
    for (const dg::ItemResource& item : dialog.items)
        texts.push_back({std::to_string(item.number), item.number, dg::ItemKindWord(item.kind), &item.text});
    return texts;
}

// Null for a string entry, for a dialog that is not in these resources, and for a key the dialog
// does not have. The result points into resources, not into a copy.
const dg::LocalisedText* DialogTextOf(const ResourceFolder& resources, const CatalogueEntry& entry) {
    if (entry.kind != CatalogueEntry::Kind::DialogText)
        return nullptr;
    const auto dialog = resources.dialogs.dialogs.find(entry.dialog);
    if (dialog == resources.dialogs.dialogs.end())
        return nullptr;
    const std::string prefix = "dialog:" + std::to_string(entry.dialog) + ":";
    for (const DialogText& text : TextsOfDialog(dialog->second))
        if (prefix + text.key == entry.context)
            return text.text;
    return nullptr;
}

std::string WhereItAppears(const CatalogueEntry& entry) {
    if (entry.kind == CatalogueEntry::Kind::DialogText)
        return entry.item == 0
                   ? WindowName(entry) + ": its title"
                   : WindowName(entry) + ": item " + std::to_string(entry.item) + " (" + entry.itemKind + ")";
    switch (entry.family) {
    case BW_ResID_MenuStrings:
        // Entry 1 is the title, so the items are one behind the entry numbers: entry 3 is item 2.
        // In the other menu family the two numbers are the same.
        return entry.entry == 1
                   ? "the menu: its title"
                   : "the menu: item " + std::to_string(entry.entry - 1) + ", as the host builds it";
    case BW_ResID_MenuItemTexts:
        return "the menu: item " + std::to_string(entry.entry) +
               ", written over it when the add-on starts and when its language changes";
    case BW_ResID_OwnStrings:
        return "the add-on’s own texts (list " + std::to_string(entry.family) + " + the language), entry " +
               std::to_string(entry.entry);
    case BW_ResID_CommonStrings:
        return "the kit’s common texts (list " + std::to_string(entry.family) +
               " + the language), shared by the add-ons of the suite, entry " + std::to_string(entry.entry);
    default:
        return "string list " + std::to_string(entry.family) + " + the language, entry " +
               std::to_string(entry.entry);
    }
}

// An empty result means the text fits; otherwise it is the reason to show. The two kinds are
// measured differently: strings in UTF-16 units, dialog texts in the bytes of their written line.
std::string TooLongForEntry(const CatalogueEntry& entry, const std::string& text) {
    if (entry.kind == CatalogueEntry::Kind::String) {
        // The limit counts units, not the bytes of the UTF-8 text: "é" is two bytes but one unit.
        const GS::UniString units(text.c_str(), GS::CC_UTF8);
        if (units.GetLength() <= API_ResourceStringMaxUnits)
            return std::string();
        return "it is " + std::to_string(units.GetLength()) +
               " UTF-16 units long, and a string entry holds at most " +
               std::to_string(API_ResourceStringMaxUnits);
    }
    // The statement around the text: blanks, "text", the language.
    constexpr std::size_t kStatement = 16;
    // The size is taken after quoting, so whatever QuotedText adds counts too. A quoted text of
    // 100 bytes is reckoned as 116.
    const std::size_t bytes = QuotedText(text).size() + kStatement;
    if (bytes <= kLongestTextLine)
        return std::string();
    return "written out it is " + std::to_string(bytes) +
           " bytes long, and a line of dialogs.txt holds at most " + std::to_string(kLongestTextLine);
}

} // namespace orva::translation
