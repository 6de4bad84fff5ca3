/*
 * Writes data to a new file named after a stem and the first free number, so that existing entries
 * are left alone. Creating the file claims the name; the content is then written, synced and
 * closed, and the folder is synced last. The created location is set only on success.
 */
#include "IO.hpp"
#include "io/IOErrno.hpp"
#include "io/IOPathCodec.hpp"
#include "io/IOSafeWrite.hpp"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace IO {

namespace {
// Numbers tried before giving up: a folder does not hold this many copies.
constexpr int MaxNumber = 100000;
} // namespace

GSErrCode FileSystem::WriteUniqueFile(const Location& stem, const void* data, std::size_t size,
                                      Location* created) {
    if ((data == nullptr && size > 0) || created == nullptr)
        return ErrorBadParameter;
    InlineText path;
    const GSErrCode pathErr = stem.ToUTF8POSIXPath(&path);
    if (pathErr != NoError)
        return pathErr;
    const std::string base(path.Get(), path.GetLength());
    for (int number = 1; number <= MaxNumber; ++number) {
        // With log-1 and log-2 present, the stem log ends up as log-3.
        const std::string name = base + "-" + std::to_string(number);
        // O_EXCL: an entry of that name, whatever it is, is never opened.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return ErrorFromErrno(errno);
        }
        int err = 0;
        if (!SafeWrite::WriteAll(fd, static_cast<const char*>(data), size) || ::fsync(fd) != 0)
            err = errno;
        // close can report a late write error; an earlier err is kept, being the first cause.
        if (::close(fd) != 0 && err == 0)
            err = errno;
        // The incomplete file is unlinked so that it does not pass for a finished one.
        if (err != 0) {
            ::unlink(name.c_str());
            return ErrorFromErrno(err);
        }
        SafeWrite::SyncFolder(SafeWrite::FolderOf(name));
        *created = Location(PathCodec::Decode(name.data(), name.size()));
        return NoError;
    }
    return ErrorGeneric;
}

} // namespace IO
