/*
 * Reads a bundle's string lists, dialogs and icons into one BundleResources, gathering faults
 * instead of stopping at the first. ReadBundleResources runs ReadStrings over the files of
 * strings/ and ReadTable over the two table files. A fault costs only the file or list it is in,
 * and the rest is still read. Languages and Families then sort the merged lists by number.
 */
#include "BundleResources.hpp"

#include "dg/DialogResourceReader.hpp"
#include "dg/IconResourceReader.hpp"
#include "dg/ResourceError.hpp"
#include "resources/HostLanguage.hpp"
#include "resources/HostTexts.hpp"
#include "resources/ResourceReader.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

namespace orva::validate {

namespace fs = std::filesystem;

// The set drops repeats and puts the languages in ascending order; lists whose number belongs to
// no language are passed over.
std::vector<int> BundleResources::Languages() const {
    std::set<int> languages;
    for (const short list : strings.ListNumbers())
        if (LanguageOf(list) >= 0)
            languages.insert(LanguageOf(list));
    return std::vector<int>(languages.begin(), languages.end());
}

std::map<int, std::vector<int>> BundleResources::Families() const {
    std::map<int, std::vector<int>> families;
    for (const short list : strings.ListNumbers())
        if (FamilyOf(list) >= 0)
            families[FamilyOf(list)].push_back(LanguageOf(list));
    return families;
}

namespace {

void ReadStrings(const fs::path& folder, BundleResources& into) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder / "strings", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt" && it->is_regular_file(ec))
            files.push_back(it->path());
    // A directory is listed in no fixed order. Sorting makes the findings repeatable and settles
    // which file keeps a list that two of them define: the first by name.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = "strings/" + file.filename().string();
        std::string bytes;
        dg::ResourceError readError;
        if (!dg::ReadResourceFile(file.string(), bytes, readError)) {
            into.stringFaults.push_back(Format(HostText::ResourceCannotRead, {name}));
            continue;
        }
        // Each file is parsed into a table of its own, so one that fails halfway leaves none of
        // its lists in the merged result.
        StringResources lists;
        std::string error;
        StringFileFault kind;
        if (!ReadStringFile(bytes, name, lists, error, kind)) {
            into.stringFaults.push_back(error);
            if (kind == StringFileFault::TextTooLong)
                into.tooLongTexts.push_back(error);
            continue;
        }
        for (const short list : lists.ListNumbers()) {
            // AddList refuses a number that is already there. If de.txt and en.txt both define
            // list 100, de.txt keeps it, and en.txt gets a fault that names de.txt; its entries
            // for that list are skipped, not merged.
            if (!into.strings.AddList(list)) {
                into.stringFaults.push_back(name + ": list " + std::to_string(list) + " is defined in " +
                                            into.fileOf[list] + " as well");
                continue;
            }
            // Recorded only for the file whose list was taken, since the message above looks the
            // earlier owner up here.
            into.fileOf[list] = name;
            for (const auto& [entry, text] : *lists.FindList(list))
                into.strings.AddEntry(list, entry, text);
        }
    }
}

// An absent file is no fault and leaves the table as it was. A failed read skips the parse, so
// error describes whichever of the two steps went wrong.
template <typename Table, typename Parse>
void ReadTable(const fs::path& file, Table& table, Parse parse, std::vector<std::string>& faults) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return;
    std::string bytes;
    dg::ResourceError error;
    if (dg::ReadResourceFile(file.string(), bytes, error) && parse(bytes, table, error))
        return;
    // Set here because the parser gets only the bytes; the finding then shows the bare file name.
    error.file = file.filename().string();
    faults.push_back(dg::DescribeResourceError(error));
}

} // namespace

BundleResources ReadBundleResources(const std::string& resourcesFolder) {
    BundleResources resources;
    resources.folder = resourcesFolder;
    std::error_code ec;
    // A path that cannot be examined counts as no folder, and the result then holds nothing but
    // the path.
    resources.hasFolder = fs::is_directory(resourcesFolder, ec);
    if (!resources.hasFolder)
        return resources;
    const fs::path folder(resourcesFolder);
    ReadStrings(folder, resources);
    ReadTable(folder / "dialogs.txt", resources.dialogs, dg::ParseDialogResources, resources.resourceFaults);
    ReadTable(folder / "icons.txt", resources.icons, dg::ParseIconResources, resources.resourceFaults);
    return resources;
}

} // namespace orva::validate
