// A bundle's resources read for the static checks, as the host reads them
// when it loads the add-on, but file by file, so that a finding can name
// the file a list comes from, and without stopping at the first file that
// cannot be read.
#pragma once

#include "dg/DialogResource.hpp"
#include "dg/IconResource.hpp"
#include "resources/StringResources.hpp"

#include <map>
#include <string>
#include <vector>

namespace orva::validate {

// FamilyOf and LanguageOf, which sort a bundle's lists, are the string
// resources' own (resources/StringResources.hpp).

struct BundleResources {
    std::string folder;
    bool hasFolder = false;
    StringResources strings;               // every list of every file that could be read
    std::map<short, std::string> fileOf;   // each list's file, "strings/fra.txt"
    std::vector<std::string> stringFaults; // "strings/fra.txt:12: ...", one per file that could not be read
    std::vector<std::string> tooLongTexts; // those of stringFaults that are an entry's text too long
    dg::DialogResourceTable dialogs;
    dg::IconResourceTable icons;
    std::vector<std::string> resourceFaults; // dialogs.txt and icons.txt

    // The languages (0..6) of which any family has a list.
    std::vector<int> Languages() const;
    // The families, ascending, each with the languages it has.
    std::map<int, std::vector<int>> Families() const;
};

BundleResources ReadBundleResources(const std::string& resourcesFolder);

} // namespace orva::validate
