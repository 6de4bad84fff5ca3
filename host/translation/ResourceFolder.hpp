// An add-on's resources as the translators' tools read them: each string
// file and dialogs.txt with its bytes, what the host's readers make of them
// and where every text lies, so that a text can be changed in place and
// every other byte kept.
#pragma once

#include "dg/DialogResource.hpp"
#include "resources/ResourceReader.hpp"
#include "resources/StringResources.hpp"

#include <string>
#include <vector>

namespace orva::translation {

struct StringFile {
    std::string name; // "strings/fra.txt", as faults name it
    std::string path;
    std::string bytes;
    StringResources lists;
    StringFileLayout layout;
};

struct DialogFile {
    bool present = false;
    std::string name = "dialogs.txt";
    std::string path;
    std::string bytes;
    dg::DialogResourceTable dialogs;
};

struct ResourceFolder {
    std::string folder;              // the resources folder itself
    std::vector<StringFile> strings; // in the order of their names
    DialogFile dialogs;

    // The file that defines the list, or null.
    const StringFile* FileOf(short list) const;
};

// The resources folder of an add-on bundle (its Resources/) or the folder
// itself when it holds strings/ or dialogs.txt; "" when it is neither.
std::string ResourcesFolderOf(const std::string& bundleOrFolder);

// Reads the string files (strings/*.txt) and dialogs.txt of a bundle or
// resources folder, as the host reads them, except that a text longer than
// a string entry holds is read and listed (StringFileLayout::tooLong), not
// refused. False with one line per fault ("strings/fra.txt:12: …", in the
// host's language) when a file cannot be read, is not a resource file, or
// defines a list that another file defines too.
bool ReadResourceFolder(const std::string& bundleOrFolder, ResourceFolder& into,
                        std::vector<std::string>& faults);

} // namespace orva::translation
