/*
 * Loads an add-on's string files and dialogs.txt into a ResourceFolder, bytes and parsed form
 * together. ReadResourceFolder finds the folder, has ReadStrings take the string files in name
 * order, then reads the dialogs. A file that fails adds a message and the reading goes on, so one
 * call can tell of several broken files; the result is true only when no message was added.
 */
#include "ResourceFolder.hpp"

#include "dg/DialogResourceReader.hpp"
#include "dg/ResourceError.hpp"
#include "resources/HostTexts.hpp"

#include <algorithm>
#include <filesystem>

namespace orva::translation {

namespace fs = std::filesystem;

// The pointer leads into strings, so adding or removing files there may invalidate it.
const StringFile* ResourceFolder::FileOf(short list) const {
    for (const StringFile& file : strings)
        if (file.lists.FindList(list) != nullptr)
            return &file;
    return nullptr;
}

std::string ResourcesFolderOf(const std::string& bundleOrFolder) {
    std::error_code ec;
    const fs::path path(bundleOrFolder);
    // A Resources folder inside wins over strings/ or dialogs.txt beside it. The calls with ec
    // give false for a missing path instead of throwing.
    if (fs::is_directory(path / "Resources", ec))
        return (path / "Resources").string();
    if (fs::is_directory(path / "strings", ec) || fs::is_regular_file(path / "dialogs.txt", ec))
        return path.string();
    return std::string();
}

namespace {

bool ReadBytes(const fs::path& path, const std::string& name, std::string& bytes,
               std::vector<std::string>& faults) {
    dg::ResourceError error;
    if (dg::ReadResourceFile(path.string(), bytes, error))
        return true;
    faults.push_back(Format(HostText::ResourceCannotRead, {name}));
    return false;
}

void ReadStrings(const fs::path& folder, ResourceFolder& into, std::vector<std::string>& faults) {
    std::error_code ec;
    std::vector<fs::path> paths;
    // A missing strings folder sets ec, so the loop does not run and no fault is told.
    for (fs::directory_iterator it(folder / "strings", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".txt" && it->is_regular_file(ec))
            paths.push_back(it->path());
    // Directory order is unspecified; sorting makes it fixed which of two files keeps a list that
    // both define.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        StringFile file;
        file.name = "strings/" + path.filename().string();
        file.path = path.string();
        if (!ReadBytes(path, file.name, file.bytes, faults))
            continue;
        std::string error;
        if (!ReadStringFileLayout(file.bytes, file.name, file.lists, file.layout, error)) {
            faults.push_back(error);
            continue;
        }
        // A list belongs to one file, as the host reads them.
        bool clash = false;
        // into holds the files accepted so far. If a.txt and b.txt both define list 200, b.txt is
        // told at that list's header line and left out whole, with its other lists.
        for (const StringFileLayout::List& list : file.layout.lists)
            if (into.FileOf(list.number) != nullptr) {
                faults.push_back(Format(HostText::ResourceAt, {file.name, std::to_string(list.header.line),
                                                               Format(HostText::StringFileListTwice,
                                                                      {std::to_string(list.number)})}));
                clash = true;
            }
        if (!clash)
            into.strings.push_back(std::move(file));
    }
}

} // namespace

bool ReadResourceFolder(const std::string& bundleOrFolder, ResourceFolder& into,
                        std::vector<std::string>& faults) {
    into = ResourceFolder{};
    const std::size_t faultsBefore = faults.size();
    into.folder = ResourcesFolderOf(bundleOrFolder);
    if (into.folder.empty()) {
        faults.push_back(bundleOrFolder +
                         " is neither an add-on bundle nor a resources folder (no Resources/, "
                         "strings/ or dialogs.txt in it)");
        return false;
    }
    const fs::path folder(into.folder);
    ReadStrings(folder, into, faults);
    std::error_code ec;
    const fs::path dialogs = folder / "dialogs.txt";
    if (fs::exists(dialogs, ec)) {
        // Tells that the file exists, even when reading or parsing it fails below.
        into.dialogs.present = true;
        into.dialogs.path = dialogs.string();
        if (ReadBytes(dialogs, into.dialogs.name, into.dialogs.bytes, faults)) {
            dg::ResourceError error;
            if (!dg::ParseDialogResources(into.dialogs.bytes, into.dialogs.dialogs, error)) {
                // The parser gets the bytes without a name, so the name is added before the error
                // is described.
                error.file = into.dialogs.name;
                faults.push_back(dg::DescribeResourceError(error));
            }
        }
    }
    return faults.size() == faultsBefore;
}

} // namespace orva::translation
