#include "io/IOTemporaryFiles.hpp"

#include "io/IOSafeWrite.hpp"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace IO {
namespace TemporaryFiles {

namespace {

// mkostemp's six characters.
constexpr std::size_t kRandomLength = 6;

bool IsRandomPart(const std::string& text) {
    if (text.size() != kRandomLength)
        return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// What a name after ".FILE." tells: the writer's process (0 for the older
// form, which names none), or false when it is no temporary file of FILE.
bool ParseRest(const std::string& rest, long& pid) {
    pid = 0;
    if (IsRandomPart(rest))
        return true;
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 9 || !IsRandomPart(rest.substr(dot + 1)))
        return false;
    for (std::size_t i = 0; i < dot; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i])))
            return false;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid > 0;
}

bool ProcessIsGone(long pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes one candidate when nobody writes it and its writer is gone.
void RemoveIfLeftover(int folder, const std::string& name, long pid, bool older) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st;
    struct stat now;
    // A writer still holds its file's lock; a process that ended, however
    // it ended, no longer does.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const bool stale = std::time(nullptr) - st.st_mtime > kStaleSeconds;
        const bool leftover = older ? stale : stale || ProcessIsGone(pid);
        // Still the same file under that name: never another one made since.
        if (leftover && ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            ::unlinkat(folder, name.c_str(), 0);
    }
    ::close(fd);
}

} // namespace

int Make(const std::string& beside, std::string& path) {
    path = SafeWrite::FolderOf(beside) + "." + SafeWrite::LastNameOf(beside) + "." +
           std::to_string(static_cast<long>(::getpid())) + ".XXXXXX";
    // O_EXCL: no existing entry, a link included, is ever opened.
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::unlink(path.c_str());
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

void RemoveLeftovers(const std::string& beside) {
    const std::string prefix = "." + SafeWrite::LastNameOf(beside) + ".";
    const int folder = ::open(SafeWrite::FolderOf(beside).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    const int listFd = ::dup(folder);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (dir == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        ::close(folder);
        return;
    }
    struct Candidate {
        std::string name;
        long pid;
    };
    std::vector<Candidate> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        long pid = 0;
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            ParseRest(name.substr(prefix.size()), pid))
            candidates.push_back({name, pid});
    }
    ::closedir(dir);
    for (const Candidate& candidate : candidates)
        RemoveIfLeftover(folder, candidate.name, candidate.pid, candidate.pid == 0);
    ::close(folder);
}

} // namespace TemporaryFiles
} // namespace IO
