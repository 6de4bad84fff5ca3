/*
 * Supplies steps for writing files durably: complete writes, a folder sync, and splitting a path
 * at its last slash so that FolderOf plus LastNameOf names the same file.
 */
#include "io/IOSafeWrite.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace IO {
namespace SafeWrite {

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    // Best effort: a folder that cannot be opened is passed over, and the caller is not told.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string LastNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace SafeWrite
} // namespace IO
