/*
 * Reads a file in chunks up to a limit and reports by enum value whether it can be used as text.
 */
#include "io/SmallTextFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orva {

SmallTextFile ReadSmallTextFile(const std::string& path, std::string& bytes, std::size_t limit) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == EISDIR ? SmallTextFile::Folder : SmallTextFile::CannotRead;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return SmallTextFile::CannotRead;
    }
    // Opening a folder with O_RDONLY can succeed, so the EISDIR test above is not enough.
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return SmallTextFile::Folder;
    }
    // One byte past the limit tells a file that is too large.
    SmallTextFile result = SmallTextFile::Read;
    char chunk[65536];
    for (;;) {
        // bytes holds at most limit bytes here, so room is at least 1 and a read of 0 means the
        // end. With limit 10 and 10 bytes held, room is 1: an 11th byte proves the file too large.
        const std::size_t room = limit + 1 - bytes.size();
        const ssize_t n = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = SmallTextFile::CannotRead;
            break;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > limit) {
            result = SmallTextFile::TooLarge;
            break;
        }
    }
    ::close(fd);
    if (result == SmallTextFile::Read && bytes.find('\0') != std::string::npos)
        result = SmallTextFile::NotText;
    return result;
}

} // namespace orva
