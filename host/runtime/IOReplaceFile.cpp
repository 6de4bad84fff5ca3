/*
 * Replaces a file's content as a whole: the data goes to a temporary file in the same folder,
 * which is then renamed over the target. A reader so finds either the old content or the new, and
 * a failure before the rename leaves the old file as it was. The data is synced before the rename,
 * so that the new name does not reach the disk ahead of its content.
 */
#include "IO.hpp"
#include "IOErrno.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace IO {

namespace {

// Writes all of data, going on after short writes and signals.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // If 4 of 10 bytes were written, the next round starts at the fifth with 6 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t PermissionsForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

GSErrCode FileSystem::ReplaceFile(const Location& location, const void* data, std::size_t size) {
    // Null with size 0 is allowed and makes an empty file.
    if (data == nullptr && size > 0)
        return ErrorBadParameter;
    InlineText path;
    const GSErrCode pathErr = location.ToUTF8POSIXPath(&path);
    if (pathErr != NoError)
        return pathErr;
    const std::string target(path.Get(), path.GetLength());

    struct stat old;
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            return ErrorGeneric;
        mode = old.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = PermissionsForNewFile();
    } else {
        return ErrorFromErrno(errno);
    }

    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // "/a/b.cfg" gives "/a/.b.cfg.XXXXXX", and plain "b.cfg" gives "./.b.cfg.XXXXXX". Staying in
    // one folder keeps the rename within one file system.
    std::string temp = folder + (slash == std::string::npos ? "/" : "") + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return ErrorFromErrno(errno);

    int err = 0;
    // mkstemp creates the file for its owner alone, hence the fchmod. The error is saved at once,
    // as close and unlink may change errno.
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, static_cast<const char*>(data), size) || ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return ErrorFromErrno(err);
    }
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened is no failure, since the new content is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return NoError;
}

} // namespace IO
