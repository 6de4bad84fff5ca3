/*
 * Loads the add-on's texts for the commands and derives, from the path it was given, the name that
 * stands in for a missing --domain.
 */
#include "BundleInput.hpp"

#include <filesystem>
#include <iostream>
#include <vector>

bool ReadBundle(const std::string& bundle, orva::translation::ResourceFolder& resources) {
    std::vector<std::string> faults;
    if (orva::translation::ReadResourceFolder(bundle, resources, faults))
        return true;
    for (const std::string& fault : faults)
        std::cerr << "orva-strings: " << fault << '\n';
    return false;
}

std::string DomainOf(const std::string& bundle) {
    namespace fs = std::filesystem;
    fs::path path = fs::path(bundle).lexically_normal();
    // A trailing slash leaves the last component empty, so NAME.bundle/ is first cut to
    // NAME.bundle.
    if (!path.has_filename())
        path = path.parent_path();
    if (path.filename() == "Resources" || path.filename() == "resources")
        path = path.parent_path();
    if (path.empty() || path.filename() == "." || path.filename() == "..")
        path = fs::absolute(bundle).lexically_normal().parent_path();
    const std::string name = path.filename().string();
    const std::string suffix = ".bundle";
    // The strict comparison keeps a folder called just .bundle from ending up with an empty name.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    // The root folder has no file name at all, hence the fallback.
    return name.empty() ? "messages" : name;
}
