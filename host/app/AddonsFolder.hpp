// The bundles a path names, as the host's --addon option takes it: one
// bundle (a folder NAME.bundle), or an add-ons folder holding bundles, as
// the add-ons folder of the host the add-ons are written for.
#pragma once

#include <string>
#include <vector>

namespace orva {

// A folder whose name does not end in ".bundle" is an add-ons folder: its
// bundles, found in it and in its subfolders (not inside bundles), in the
// order of their paths. Anything else is taken as one bundle, which the
// loader checks. Empty, with a one-line `error`, for an add-ons folder that
// holds no bundle or cannot be read.
std::vector<std::string> BundlesAt(const std::string& path, std::string& error);

} // namespace orva
