/*
 * Puts a folder before a relative path by joining text, leaving ".." as typed.
 */
#include "screen/TypedPath.hpp"

#include <unistd.h>

namespace orva::screen {

std::string PathAgainstFolder(const std::string& path, const std::string& folder) {
    if (!path.empty() && path[0] == '/')
        return path;
    std::string base = folder;
    if (base.empty()) {
        char buffer[4096];
        base = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    }
    // Root becomes empty: "a" gives "/a", not "//a".
    return (base == "/" ? "" : base) + "/" + path;
}

} // namespace orva::screen
