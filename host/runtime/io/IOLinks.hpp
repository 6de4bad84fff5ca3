// The final target of a path's symbolic links, for the writers that replace
// a file through its links.
#pragma once

#include "GSRoot.hpp"

#include <string>

namespace IO {
namespace Links {

// Follows the symbolic links at path, each relative link text taken from the
// link's own folder, until a path that is no link or names nothing yet.
// ErrorGeneric after 40 links in a row (a loop); an lstat failure other than
// ENOENT gives its error.
GSErrCode FinalTarget(const std::string& path, std::string& target);

} // namespace Links
} // namespace IO
