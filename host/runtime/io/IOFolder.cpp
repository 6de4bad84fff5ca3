/*
 * Looks at, lists and deletes the entries of one folder through a descriptor opened in the
 * constructor. A failed open is kept in status_, which GetType, Enumerate and Delete return before
 * doing anything else. Calls are made relative to fd_, so they stay with the opened folder even if
 * its path is renamed. Enumerate reads the whole list before the first callback, and a per-thread
 * stack keeps nested enumerations from going round in circles.
 */
#include "IO.hpp"
#include "io/IOErrno.hpp"
#include "io/IOPathCodec.hpp"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace IO {

namespace {

#ifdef O_PATH
// Only search permission is needed to look at entries and delete them; reading
// the entry list checks the read permission when it happens.
constexpr int FolderOpenFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The folders being enumerated by this thread, outermost first.
thread_local std::vector<std::pair<dev_t, ino_t>> sActiveEnumerations;

// Puts a folder on the thread's stack for one scope. Scopes nest, so pop_back takes off the entry
// this object added, also when a callback throws; a copy would pop a second one.
class ActiveEnumeration {
public:
    ActiveEnumeration(dev_t dev, ino_t ino) { sActiveEnumerations.emplace_back(dev, ino); }
    ~ActiveEnumeration() { sActiveEnumerations.pop_back(); }
    ActiveEnumeration(const ActiveEnumeration&) = delete;
    ActiveEnumeration& operator=(const ActiveEnumeration&) = delete;

    static bool IsActive(dev_t dev, ino_t ino) {
        return std::find(sActiveEnumerations.begin(), sActiveEnumerations.end(), std::make_pair(dev, ino)) !=
               sActiveEnumerations.end();
    }
};

GSErrCode EntryBytes(const Name& name, std::string* bytes) {
    if (!name.IsValid() || !PathCodec::Encode(name.ToString(), bytes))
        return ErrorBadParameter;
    return NoError;
}

struct Entry {
    std::string bytes;
    bool isFolder;
};

} // namespace

Folder::Folder(const Location& location) : location_(location) {
    InlineText path;
    status_ = location.ToUTF8POSIXPath(&path);
    if (status_ != NoError)
        return;
    fd_ = ::open(path.Get(), FolderOpenFlags);
    if (fd_ < 0)
        status_ = ErrorFromErrno(errno);
}

Folder::~Folder() {
    if (fd_ >= 0)
        ::close(fd_);
}

GSErrCode Folder::GetType(const Name& name, EntryType* type) const {
    if (status_ != NoError)
        return status_;
    std::string bytes;
    if (type == nullptr || EntryBytes(name, &bytes) != NoError)
        return ErrorBadParameter;
    struct stat st;
    // Flag 0 follows symbolic links, so a link to a folder counts as FolderEntry and a dangling
    // link is an error.
    if (::fstatat(fd_, bytes.c_str(), &st, 0) != 0)
        return ErrorFromErrno(errno);
    *type = S_ISDIR(st.st_mode) ? FolderEntry : S_ISREG(st.st_mode) ? FileEntry : OtherEntry;
    return NoError;
}

GSErrCode Folder::Enumerate(EnumCallback callback, void* userData) {
    if (status_ != NoError)
        return status_;
    if (callback == nullptr)
        return ErrorBadParameter;
    struct stat self;
    if (::fstat(fd_, &self) != 0)
        return ErrorFromErrno(errno);
    // A link can lead back to a folder whose callbacks are still running; device and inode
    // recognise it under any path, and the nested call succeeds with no entries.
    if (ActiveEnumeration::IsActive(self.st_dev, self.st_ino))
        return NoError;

    // An O_PATH descriptor cannot be read, so listing opens the folder a second time.
    const int listFd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return ErrorFromErrno(errno);
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        const int err = errno;
        ::close(listFd);
        return ErrorFromErrno(err);
    }
    std::vector<Entry> entries;
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is zeroed before each call; fstatat in the loop may have set it.
    errno = 0;
    while (const dirent* d = ::readdir(dir)) {
        const std::string bytes = d->d_name;
        if (bytes == "." || bytes == "..")
            continue;
        struct stat st;
        const bool isFolder = ::fstatat(fd_, bytes.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({bytes, isFolder});
        errno = 0;
    }
    const int readErr = errno;
    ::closedir(dir);
    if (readErr != 0)
        return ErrorFromErrno(readErr);

    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.bytes < b.bytes; });
    // The list is complete and its descriptor closed by now, so callbacks may delete entries
    // without disturbing the walk.
    ActiveEnumeration active(self.st_dev, self.st_ino);
    for (const Entry& entry : entries) {
        const Name name(PathCodec::Decode(entry.bytes.data(), entry.bytes.size()));
        if (!callback(*this, name, entry.isFolder, userData))
            return ErrorEnumerationStopped;
    }
    return NoError;
}

GSErrCode Folder::Delete(const Name& name, int dataSafety, int accessDenied) {
    if (status_ != NoError)
        return status_;
    std::string bytes;
    if (dataSafety != PlainDelete || accessDenied < RefuseWriteProtected || accessDenied > DeleteRegardless ||
        EntryBytes(name, &bytes) != NoError)
        return ErrorBadParameter;
    struct stat st;
    if (::fstatat(fd_, bytes.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return ErrorFromErrno(errno);
    // unlinkat needs write permission on the folder, not on the entry, so the entry's own write
    // bits are tested here: mode 0444 is refused, 0644 passes.
    if (accessDenied == RefuseWriteProtected && !S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0)
        return ErrorAccessDenied;
    if (::unlinkat(fd_, bytes.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
        return ErrorFromErrno(errno);
    return NoError;
}

} // namespace IO
