#include "IO.hpp"
#include "io/IOErrno.hpp"
#include "io/IOLinks.hpp"
#include "io/IOSafeWrite.hpp"
#include "io/IOTemporaryFiles.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace IO {

namespace {

mode_t PermissionsForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

GSErrCode FileSystem::ReplaceFile(const Location& location, const void* data, std::size_t size) {
    if (data == nullptr && size > 0)
        return ErrorBadParameter;
    InlineText path;
    const GSErrCode pathErr = location.ToUTF8POSIXPath(&path);
    if (pathErr != NoError)
        return pathErr;
    // A link stays a link: the file it leads to is the one replaced, in its
    // own folder, so that every path to it sees the new content.
    std::string target;
    const GSErrCode linkErr = Links::FinalTarget(std::string(path.Get(), path.GetLength()), target);
    if (linkErr != NoError)
        return linkErr;

    struct stat old;
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0) {
        // A device, a folder or a pipe is never replaced by a file.
        if (!S_ISREG(old.st_mode))
            return ErrorGeneric;
        mode = old.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode = PermissionsForNewFile();
    } else {
        return ErrorFromErrno(errno);
    }

    // What a killed save left goes before this one adds its own: on a full
    // disk, that may be what makes room.
    TemporaryFiles::RemoveLeftovers(target);
    const std::string folder = SafeWrite::FolderOf(target);
    std::string temp;
    const int fd = TemporaryFiles::Make(target, temp);
    if (fd < 0)
        return ErrorFromErrno(errno);

    int err = 0;
    if (::fchmod(fd, mode) != 0 || !SafeWrite::WriteAll(fd, static_cast<const char*>(data), size) ||
        ::fsync(fd) != 0)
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
    SafeWrite::SyncFolder(folder);
    return NoError;
}

GSErrCode FileSystem::ReplaceWithFile(const Location& location, const Location& replacement) {
    InlineText path;
    InlineText from;
    GSErrCode err = location.ToUTF8POSIXPath(&path);
    if (err == NoError)
        err = replacement.ToUTF8POSIXPath(&from);
    if (err != NoError)
        return err;
    struct stat old;
    mode_t mode;
    if (::lstat(path.Get(), &old) == 0) {
        if (S_ISLNK(old.st_mode))
            mode = PermissionsForNewFile();
        else if (S_ISREG(old.st_mode))
            mode = old.st_mode & 07777;
        else
            return ErrorGeneric; // a device, a folder or a pipe stays what it is
    } else if (errno == ENOENT) {
        mode = PermissionsForNewFile();
    } else {
        return ErrorFromErrno(errno);
    }
    if (::chmod(from.Get(), mode) != 0 || ::rename(from.Get(), path.Get()) != 0)
        return ErrorFromErrno(errno);
    SafeWrite::SyncFolder(SafeWrite::FolderOf(std::string(path.Get(), path.GetLength())));
    return NoError;
}

} // namespace IO
