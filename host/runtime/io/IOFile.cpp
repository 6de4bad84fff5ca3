/*
 * Wraps one POSIX descriptor as a file named by a Location. The constructor checks or creates the
 * file and leaves its result in status_, which Open returns before trying anything else. Open then
 * puts a descriptor in fd_, and reading, writing and positioning work on that descriptor until
 * Close sets it back to -1. CreateTemporary is the other way in: it yields a File that is open
 * from the start. Failed system calls come back as host errors made from errno.
 */
#include "IO.hpp"
#include "io/IOErrno.hpp"
#include "io/IOPathCodec.hpp"
#include "io/IOTemporaryFiles.hpp"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace IO {

namespace {
// One read or write call moves at most this much, well inside ssize_t.
constexpr std::uint64_t MaxChunk = 1u << 30;

// Must run straight after the failing call, since a later call such as close may overwrite errno.
GSErrCode LastError() {
    return ErrorFromErrno(errno);
}
} // namespace

// Leaves the file closed even when it creates it; a failure shows only in status_ and so in the
// next Open.
File::File(const Location& location, int onNotFound) : location_(location) {
    InlineText path;
    status_ = location.ToUTF8POSIXPath(&path);
    if (status_ != NoError)
        return;
    if (onNotFound != Fail && onNotFound != Create) {
        status_ = ErrorBadParameter;
        return;
    }
    // stat follows links, so a link to a folder is refused like the folder itself.
    struct stat st;
    if (::stat(path.Get(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            status_ = ErrorGeneric;
        return;
    }
    // ENOENT leads on to creation only with Create; with Fail it becomes the status, as does
    // another stat failure in either case.
    if (errno != ENOENT || onNotFound != Create) {
        status_ = LastError();
        return;
    }
    // Without O_EXCL a file that another process made since the stat is accepted, and without
    // O_TRUNC it keeps its content.
    const int fd = ::open(path.Get(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        status_ = LastError();
        return;
    }
    ::close(fd);
}

// Takes over a descriptor that is already open; Close or the destructor closes it.
File::File(const Location& location, int fd, Opened) : location_(location), fd_(fd) {}

File::~File() {
    Close();
}

// The File owns the descriptor from Make together with its exclusive flock, so closing it also
// ends the protection from RemoveLeftovers. Nothing here deletes the file. On failure the result
// is null and the reason goes to error, if given.
std::unique_ptr<File> File::CreateTemporary(const Location& beside, GSErrCode* error) {
    InlineText path;
    GSErrCode err = beside.ToUTF8POSIXPath(&path);
    std::string made;
    const int fd =
        err == NoError ? TemporaryFiles::Make(std::string(path.Get(), path.GetLength()), made) : -1;
    if (err == NoError && fd < 0)
        err = ErrorFromErrno(errno);
    if (error != nullptr)
        *error = err;
    if (err != NoError)
        return nullptr;
    return std::unique_ptr<File>(
        new File(Location(PathCodec::Decode(made.data(), made.size())), fd, Opened()));
}

// Opens an existing file only: no O_CREAT is passed, so a file deleted since construction gives an
// error. On failure fd_ stays as it was and Open can be tried again.
GSErrCode File::Open(int mode, int access) {
    if (status_ != NoError)
        return status_;
    if (fd_ >= 0)
        return ErrorWrongState;
    int flags;
    switch (mode) {
    case ReadMode:
        flags = O_RDONLY;
        break;
    // Both modes open alike; the emptying waits until the lock is held, which O_TRUNC would not
    // do.
    case ReadWriteMode:
    case ReadWriteEmptyMode:
        flags = O_RDWR;
        break;
    case WriteEmptyMode:
        flags = O_WRONLY;
        break;
    case AppendMode:
        flags = O_WRONLY | O_APPEND;
        break;
    default:
        return ErrorBadParameter;
    }
    // Relies on the access constants being ordered, with ExclusiveAccess lowest and UnlockedAccess
    // highest.
    if (access < ExclusiveAccess || access > UnlockedAccess)
        return ErrorBadParameter;

    InlineText path;
    const GSErrCode pathErr = location_.ToUTF8POSIXPath(&path);
    if (pathErr != NoError)
        return pathErr;
    // Without O_NONBLOCK, opening a FIFO would wait for the other end;
    // reads and writes block as usual once it is open.
    const int fd = ::open(path.Get(), flags | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return LastError();
    GSErrCode err = NoError;
    struct stat st;
    // Only O_NONBLOCK is cleared, so the O_APPEND of AppendMode survives.
    const int fdFlags = ::fcntl(fd, F_GETFL);
    if (fdFlags < 0 || ::fcntl(fd, F_SETFL, fdFlags & ~O_NONBLOCK) != 0)
        err = LastError();
    else if (::fstat(fd, &st) != 0)
        err = LastError();
    else if (S_ISDIR(st.st_mode))
        err = ErrorGeneric;
    else if (access != UnlockedAccess &&
             ::flock(fd, (access == ExclusiveAccess ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        err = LastError();
    // Emptied only once the lock is held; devices such as /dev/full have
    // nothing to empty. An empty file is left alone: some file systems
    // (ext4) flush a truncated file when it is closed, which would stall the
    // close of every new file written in this mode.
    else if ((mode == WriteEmptyMode || mode == ReadWriteEmptyMode) && S_ISREG(st.st_mode) &&
             st.st_size > 0 && ::ftruncate(fd, 0) != 0)
        err = LastError();
    // err was taken before this close, which may change errno; closing also drops a lock already
    // obtained.
    if (err != NoError) {
        ::close(fd);
        return err;
    }
    fd_ = fd;
    return NoError;
}

GSErrCode File::Close() {
    if (fd_ < 0)
        return NoError;
    const int fd = fd_;
    // Cleared before the close, so that even a failed one leaves the File closed and a second
    // Close cannot hit a descriptor number reused elsewhere.
    fd_ = -1;
    // The descriptor is gone after close whatever it reports; EINTR leaves
    // nothing to retry.
    if (::close(fd) != 0 && errno != EINTR)
        return LastError();
    return NoError;
}

GSErrCode File::GetDataLength(std::uint64_t* length) const {
    if (length == nullptr)
        return ErrorBadParameter;
    if (fd_ < 0)
        return ErrorWrongState;
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return LastError();
    *length = static_cast<std::uint64_t>(st.st_size);
    return NoError;
}

GSErrCode File::GetPosition(std::uint64_t* position) const {
    if (position == nullptr)
        return ErrorBadParameter;
    if (fd_ < 0)
        return ErrorWrongState;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0)
        return LastError();
    *position = static_cast<std::uint64_t>(at);
    return NoError;
}

// A position past the end is accepted and does not lengthen a regular file until something is
// written there. In AppendMode each write goes to the end whatever was set here.
GSErrCode File::SetPosition(std::uint64_t position) {
    if (fd_ < 0)
        return ErrorWrongState;
    // A larger value would turn negative as off_t.
    if (position > static_cast<std::uint64_t>(LLONG_MAX))
        return ErrorBadParameter;
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0)
        return LastError();
    return NoError;
}

// Reads until nBytes are in, the input ends or an error occurs. With 60 bytes left and 100 asked
// for, a caller passing read gets 60 and NoError; one passing null gets ErrorEndOfFile, having no
// other way to notice.
GSErrCode File::ReadBin(char* buffer, std::uint64_t nBytes, std::uint64_t* read) {
    if (read != nullptr)
        *read = 0;
    if (fd_ < 0)
        return ErrorWrongState;
    if (buffer == nullptr && nBytes > 0)
        return ErrorBadParameter;
    std::uint64_t done = 0;
    GSErrCode err = NoError;
    while (done < nBytes) {
        // A request of 2.5 GiB goes out as 1, 1 and 0.5 GiB when no read falls short.
        const std::uint64_t chunk = nBytes - done < MaxChunk ? nBytes - done : MaxChunk;
        const ssize_t n = ::read(fd_, buffer + done, static_cast<std::size_t>(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = LastError();
            break;
        }
        if (n == 0)
            break;
        done += static_cast<std::uint64_t>(n);
    }
    if (read != nullptr)
        *read = done;
    if (err == NoError && read == nullptr && done < nBytes)
        err = ErrorEndOfFile;
    return err;
}

// Goes on after short writes. On an error, written tells how many bytes went out before it, and
// the file position has moved by as many.
GSErrCode File::WriteBin(const char* data, std::uint64_t nBytes, std::uint64_t* written) {
    if (written != nullptr)
        *written = 0;
    if (fd_ < 0)
        return ErrorWrongState;
    if (data == nullptr && nBytes > 0)
        return ErrorBadParameter;
    std::uint64_t done = 0;
    GSErrCode err = NoError;
    while (done < nBytes) {
        const std::uint64_t chunk = nBytes - done < MaxChunk ? nBytes - done : MaxChunk;
        const ssize_t n = ::write(fd_, data + done, static_cast<std::size_t>(chunk));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = LastError();
            break;
        }
        // No progress and no errno: going on could loop for ever.
        if (n == 0) {
            err = ErrorGeneric;
            break;
        }
        done += static_cast<std::uint64_t>(n);
    }
    if (written != nullptr)
        *written = done;
    return err;
}

} // namespace IO
