/*
 * Resolves the program's own path through /proc/self/exe and tries both relative paths against its
 * folder, in order.
 */
#include "FileNearProgram.hpp"

#include <filesystem>

namespace orva {

std::string FileNearProgram(const char* inBuild, const char* installed, WhenNeitherExists neither) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the paths are taken relative to the working directory instead.
    const fs::path folder = ec ? fs::path(".") : exe.parent_path();
    for (const char* relative : {inBuild, installed}) {
        const fs::path near = (folder / relative).lexically_normal();
        if (fs::exists(near, ec))
            return near.string();
    }
    const char* told = neither == WhenNeitherExists::TellTheBuilds ? inBuild : installed;
    return (folder / told).lexically_normal().string();
}

} // namespace orva
