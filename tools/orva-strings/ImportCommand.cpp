/*
 * Brings a folder of translators' files back into the resources, all or nothing as far as checks
 * go. RunImport reads the resources, parses each file found, and has PlanImport compare the
 * translations with the catalogue. Faults from parsing and refusals from planning go into one
 * list, and WriteChanges is reached only when that list is empty and this is no dry run. Until
 * then nothing on disk is touched, so every step before it may return early.
 */
#include "BundleInput.hpp"
#include "Catalogue.hpp"
#include "Commands.hpp"
#include "Import.hpp"
#include "PoReader.hpp"
#include "XliffReader.hpp"
#include "io/SmallTextFile.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

using namespace orva::translation;

// A translator's file of a large add-on stays far below this.
constexpr std::size_t kLargestFile = std::size_t(32) << 20;

// The comparison is case-sensitive: a file ending in .XLF is not taken.
bool IsXliff(const std::filesystem::path& path) {
    return path.extension() == ".xlf" || path.extension() == ".xliff";
}

// The translators' files of the folder, in name order: *.po, *.xlf, *.xliff
// (a template, *.pot, holds no translation).
bool FindFiles(const std::string& folder, std::vector<std::filesystem::path>& files) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::cerr << "orva-strings: there is no folder " << folder << '\n';
        return false;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if ((it->path().extension() == ".po" || IsXliff(it->path())) && it->is_regular_file(ec))
            files.push_back(it->path());
    if (ec) {
        std::cerr << "orva-strings: cannot list " << folder << ": " << ec.message() << '\n';
        return false;
    }
    // Directory order is unspecified; sorting makes the messages, and the order in which the plan
    // sees the files, the same on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "orva-strings: " << folder << " holds no PO or XLIFF file\n";
        return false;
    }
    return true;
}

// One takes the singular and everything else, zero too, the plural: "1 text changed", "0 texts
// changed".
std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

int RunImport(const std::string& folder, const std::string& bundle, bool dryRun) {
    ResourceFolder resources;
    if (!ReadBundle(bundle, resources))
        return kExitFileError;
    std::vector<std::filesystem::path> paths;
    if (!FindFiles(folder, paths))
        return kExitFileError;
    std::vector<TranslationFile> files;
    std::vector<std::string> faults;
    for (const std::filesystem::path& path : paths) {
        const std::string name = path.filename().string();
        std::string bytes;
        // An unreadable file ends the run at once with the file error code, unlike a fault in its
        // contents, which is collected below.
        if (orva::ReadSmallTextFile(path.string(), bytes, kLargestFile) != orva::SmallTextFile::Read) {
            std::cerr << "orva-strings: " << name << ": cannot be read as a text file\n";
            return kExitFileError;
        }
        TranslationFile file;
        // A file that fails to parse is left out of the plan but the loop goes on, so one run
        // reports the faults of all files together.
        if (IsXliff(path) ? ReadXliff(bytes, name, file, faults) : ReadPo(bytes, name, file, faults))
            files.push_back(std::move(file));
    }
    const Catalogue catalogue = MakeCatalogue(resources);
    const ImportPlan plan = PlanImport(resources, catalogue, files);
    // Notes go to standard output before the refusal check and thus appear even when the import is
    // refused.
    for (const std::string& note : plan.notes)
        std::cout << "orva-strings: " << note << '\n';
    // One fault in one file is enough to hold back the changes from all the others.
    faults.insert(faults.end(), plan.refusals.begin(), plan.refusals.end());
    if (!faults.empty()) {
        for (const std::string& fault : faults)
            std::cerr << "orva-strings: " << fault << '\n';
        std::cerr << "orva-strings: nothing was written\n";
        return kExitFindings;
    }
    for (const ImportCount& count : plan.counts)
        std::cout << "orva-strings: " << count.file << ": "
                  << Counted(count.changed, "text changed", "texts changed") << ", "
                  << Counted(count.added, "added", "added") << ", "
                  << Counted(count.fuzzy, "fuzzy translation left out", "fuzzy translations left out")
                  << '\n';
    // A dry run gets here only after the same checks as a real one, so it also ends with
    // kExitFindings when something is refused.
    if (dryRun) {
        for (const FileChange& change : plan.changes)
            std::cout << "orva-strings: would change " << change.name << '\n';
        return kExitOk;
    }
    std::string error;
    if (!WriteChanges(plan, error)) {
        std::cerr << "orva-strings: " << error << '\n';
        return kExitFileError;
    }
    for (const FileChange& change : plan.changes)
        std::cout << "orva-strings: changed " << change.name << '\n';
    return kExitOk;
}
