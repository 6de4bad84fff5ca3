#include "IO.hpp"
#include "io/IOErrno.hpp"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace IO {

namespace {
// How often a taken lock is tried again: a save holds it for milliseconds.
constexpr std::chrono::milliseconds RetryInterval(2);
} // namespace

FileLock::~FileLock() {
    Release();
}

GSErrCode FileLock::Acquire(const Location& lockFile, double timeoutSeconds) {
    Release();
    InlineText path;
    const GSErrCode pathErr = lockFile.ToUTF8POSIXPath(&path);
    if (pathErr != NoError)
        return pathErr;
    // Read-only is enough for flock, and lets a user lock a lock file that
    // another user made in a shared folder; O_NONBLOCK keeps a pipe put in
    // its place from holding the open. O_NOFOLLOW: a link there, dangling
    // or not, would make or lock a file wherever it leads.
    const int fd =
        ::open(path.Get(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0666);
    if (fd < 0)
        return errno == ELOOP ? ErrorGeneric : ErrorFromErrno(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ErrorGeneric;
    }
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeoutSeconds > 0.0 ? timeoutSeconds : 0.0));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return NoError;
        }
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            return ErrorFromErrno(err);
        }
        if (err == EWOULDBLOCK && std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return ErrorWrongState;
        }
        std::this_thread::sleep_for(RetryInterval);
    }
}

void FileLock::Release() {
    if (fd_ < 0)
        return;
    // Closing the only descriptor of the open file releases its lock.
    ::close(fd_);
    fd_ = -1;
}

} // namespace IO
