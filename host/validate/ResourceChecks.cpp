// translations, placeholders, text-limits and resource-references.
#include "Placeholders.hpp"
#include "StaticChecks.hpp"
#include "resources/HostLanguage.hpp"

#include "ACAPI.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

namespace orva::validate {

namespace fs = std::filesystem;

namespace {

// The kit's common table, and the windows and pictures of the kit's code
// that it serves (the language dialog, the update result window).
constexpr int kCommonFamily = 32710;
// Checked only when the bundle has the common table; see CheckResourceReferences.
constexpr short kKitDialogs[] = {32734, 32755};
constexpr short kKitIcons[] = {32751, 32758, 32759, 32760, 32761, 32762, 32763, 32764};

// How a reader of the fault recognises the list: "fra: list 32532 (strings/fra.txt)".
std::string ListName(const BundleResources& resources, short list) {
    // A list without a language gets a name that begins with ": ", and the last line cuts those
    // two characters off, leaving "list 500".
    std::string name = std::string(LanguageOf(list) >= 0 ? LanguageSuffix(LanguageOf(list)) : "") +
                       ": list " + std::to_string(list);
    const auto file = resources.fileOf.find(list);
    if (file != resources.fileOf.end())
        name += " (" + file->second + ")";
    return LanguageOf(list) >= 0 ? name : name.substr(2);
}

// The language whose list the others are compared with: the international
// one, which every lookup falls back to, when the family has it.
int ReferenceLanguage(const std::vector<int>& languages) {
    // The list of languages must not be empty, since front() is taken when the international one
    // is missing.
    return std::find(languages.begin(), languages.end(), kInternationalLanguage) != languages.end()
               ? kInternationalLanguage
               : languages.front();
}

// The languages are those of the whole bundle, so a text needs its own version even in a language
// that only one family of lists uses.
void CheckLocalised(const dg::LocalisedText& text, const std::string& what, const std::vector<int>& languages,
                    Findings& found) {
    if (!text.IsLocalised())
        return; // one text for every language, or none: the add-on sets it
    for (const int language : languages)
        if (!text.HasOwn(language))
            found.Fail(what + " has no " + LanguageSuffix(language) + " text (“" + text.For(language) +
                       "” shows instead)");
}

// The test looks at the path's text alone: "a/../b.png" is refused although it would stay inside,
// and a symbolic link is not followed. A name such as "..a" is allowed, since only a whole part
// equal to ".." counts.
bool InsideResources(const std::string& relative) {
    const fs::path path(relative);
    if (path.empty() || path.is_absolute())
        return false;
    for (const fs::path& part : path)
        if (part == "..")
            return false;
    return true;
}

} // namespace

std::string Quote(const std::string& utf8) {
    constexpr std::size_t kMaxBytes = 60;
    if (utf8.size() <= kMaxBytes)
        return "“" + utf8 + "”";
    // Bytes of the form 10xxxxxx continue a UTF-8 character. When a three-byte character starts at
    // byte 59, byte 60 is such a byte, so the cut moves back to 59 and the whole character is left
    // out.
    std::size_t cut = kMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut; // not inside a character
    return "“" + utf8.substr(0, cut) + "…”";
}

// Each family's lists are compared with the union of their entries, so the reference language can
// be the one that lacks something. Then the localised texts of dialogs and icons are checked.
Findings CheckTranslations(const BundleResources& resources) {
    Findings found;
    const std::vector<int> languages = resources.Languages();
    for (const auto& [family, present] : resources.Families()) {
        // entry -> the list it is quoted from: the reference language's when it has it
        std::map<int, short> firstWith;
        // emplace keeps the first list seen for an entry, so the reference language goes first;
        // its second turn within present changes nothing. If only fra has entry 7, firstWith
        // points to the fra list, and int is told to lack it.
        std::vector<int> order = {ReferenceLanguage(present)};
        order.insert(order.end(), present.begin(), present.end());
        for (const int language : order)
            for (const auto& [entry, text] :
                 *resources.strings.FindList(static_cast<short>(family + language)))
                firstWith.emplace(entry, static_cast<short>(family + language));
        for (const int language : present) {
            const short list = static_cast<short>(family + language);
            const StringResources::List& entries = *resources.strings.FindList(list);
            for (const auto& [entry, from] : firstWith)
                if (entries.count(entry) == 0)
                    found.Fail(ListName(resources, list) + " lacks entry " + std::to_string(entry) +
                               ", which " + std::string(LanguageSuffix(LanguageOf(from))) +
                               " has: " + Quote(resources.strings.Find(from, entry)->ToUTF8()));
        }
    }
    for (const auto& [number, dialog] : resources.dialogs) {
        const std::string name = "dialog " + std::to_string(number);
        CheckLocalised(dialog.title, name + ": the title", languages, found);
        for (const dg::ItemResource& item : dialog.items)
            CheckLocalised(item.text, name + " item " + std::to_string(item.number), languages, found);
    }
    for (const auto& [number, icon] : resources.icons)
        CheckLocalised(icon.description, "icon " + std::to_string(number) + ": the description", languages,
                       found);
    return found;
}

// Only entries of the reference list are compared, each with the same entry in the family's other
// languages.
Findings CheckPlaceholders(const BundleResources& resources) {
    Findings found;
    for (const auto& [family, present] : resources.Families()) {
        const int reference = ReferenceLanguage(present);
        const short referenceList = static_cast<short>(family + reference);
        for (const auto& [entry, text] : *resources.strings.FindList(referenceList)) {
            const translation::Placeholders expected = translation::PlaceholdersOf(text.ToUTF8());
            for (const int language : present) {
                const short list = static_cast<short>(family + language);
                const GS::UniString* translated = resources.strings.Find(list, entry);
                // A missing translation is passed over here, because CheckTranslations reports it.
                if (language == reference || translated == nullptr)
                    continue;
                const translation::Placeholders got = translation::PlaceholdersOf(translated->ToUTF8());
                if (got != expected)
                    found.Fail(ListName(resources, list) + " entry " + std::to_string(entry) +
                               " has the placeholders " + translation::Describe(got) + " where " +
                               LanguageSuffix(reference) + " has " + translation::Describe(expected) + ": " +
                               Quote(translated->ToUTF8()));
            }
        }
    }
    return found;
}

Findings CheckTextLimits(const BundleResources& resources) {
    Findings found;
    // The host's reader refuses a longer entry, and with it the whole file.
    for (const std::string& fault : resources.tooLongTexts)
        found.Fail(fault);
    for (const short list : resources.strings.ListNumbers())
        for (const auto& [entry, text] : *resources.strings.FindList(list)) {
            // Emptiness is tested first, so an entry gets one fault at most from this loop. An
            // entry of exactly API_ResourceStringMaxUnits units passes.
            if (text.IsEmpty())
                found.Fail(ListName(resources, list) + " entry " + std::to_string(entry) +
                           " is empty: the user would see nothing where it is shown");
            else if (text.GetLength() > API_ResourceStringMaxUnits)
                found.Fail(ListName(resources, list) + " entry " + std::to_string(entry) + " has " +
                           std::to_string(text.GetLength()) + " UTF-16 units; the host holds at most " +
                           std::to_string(API_ResourceStringMaxUnits));
        }
    return found;
}

// Checks that what one resource names is there: the icons that dialog items show, the picture
// files behind the icons, and the kit's own pieces that go with its common table.
Findings CheckResourceReferences(const BundleResources& resources) {
    Findings found;
    for (const auto& [number, dialog] : resources.dialogs)
        for (const dg::ItemResource& item : dialog.items)
            if (item.kind == dg::ItemKind::Icon && resources.icons.count(item.icon) == 0)
                found.Fail("dialog " + std::to_string(number) + " item " + std::to_string(item.number) +
                           " shows icon " + std::to_string(item.icon) + ", which icons.txt does not define");
    for (const auto& [number, icon] : resources.icons) {
        const std::string name = "icon " + std::to_string(number) + " names " + icon.file;
        // The error code keeps the file system calls from throwing. The tests below run from the
        // path's form to the file's presence to its size, so each icon gets at most its first
        // fault, and a path leading outside is never looked up.
        std::error_code ec;
        if (!InsideResources(icon.file))
            found.Fail(name + ", which does not lie inside Resources/");
        else if (!fs::is_regular_file(fs::path(resources.folder) / icon.file, ec))
            found.Fail(name + ", which is not in Resources/");
        else if (fs::file_size(fs::path(resources.folder) / icon.file, ec) == 0)
            found.Fail(name + ", which is empty");
    }
    bool common = false;
    for (const auto& [family, present] : resources.Families())
        common |= family == kCommonFamily;
    // A bundle without the common table may leave out the kit's dialogs and icons, so nothing is
    // asked of it here.
    if (common) {
        for (const short dialog : kKitDialogs)
            if (resources.dialogs.count(dialog) == 0)
                found.Fail("the kit's common table is there, but not the kit's dialog " +
                           std::to_string(dialog) + ", whose texts it holds");
        for (const short icon : kKitIcons)
            if (resources.icons.count(icon) == 0)
                found.Fail("the kit's common table is there, but not the kit's icon " + std::to_string(icon) +
                           ", which its dialogs show");
    }
    return found;
}

} // namespace orva::validate
