/*
 * Reads the process's own entries under /proc/self and turns them into figures a caller can
 * compare before and after some work. The socket count is derived from the descriptor listing,
 * while the memory and mapping figures each parse a file of their own. Nothing is kept between
 * calls, so a figure holds for the moment it was taken.
 */
#include "ProcessFigures.hpp"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace orva::validate {

std::vector<std::string> OpenDescriptors() {
    std::vector<std::pair<int, std::string>> open;
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr)
        return {};
    const int own = ::dirfd(folder); // the listing's own descriptor is no part of it
    while (const dirent* entry = ::readdir(folder)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] == '.' || fd == own)
            continue;
        char target[4096];
        // readlinkat writes no terminating zero, so the string is built from the returned length;
        // a link that cannot be read is listed as "?".
        const ssize_t length = ::readlinkat(::dirfd(folder), entry->d_name, target, sizeof target - 1);
        open.emplace_back(fd, length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?");
    }
    ::closedir(folder);
    // Pairs sort by number first, so descriptor 9 comes before 10, which sorting the names as text
    // would reverse.
    std::sort(open.begin(), open.end());
    std::vector<std::string> targets;
    for (const auto& [fd, target] : open)
        targets.push_back(target);
    return targets;
}

std::size_t OpenSockets() {
    std::size_t sockets = 0;
    for (const std::string& target : OpenDescriptors())
        sockets += target.compare(0, 7, "socket:") == 0 ? 1 : 0;
    return sockets;
}

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    // statm counts pages: 300 resident pages of 4096 bytes give 1228800. If the file cannot be
    // read, the result is 0.
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

bool IsMapped(const std::string& path) {
    std::error_code ec;
    // The kernel lists mapped files by their resolved path, so links are resolved first. On an
    // error wanted is empty and matches no line.
    const std::string wanted = std::filesystem::weakly_canonical(path, ec).string();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos && line.compare(slash, std::string::npos, wanted) == 0)
            return true;
    }
    return false;
}

} // namespace orva::validate
