/*
 * Runs a function in a child process whose writes land in overlay layers, and reports which files
 * it created, changed or removed. RunWatched forks a watcher, which enters private namespaces,
 * builds the view in memory, forks the child into it and, once the child has ended, compares the
 * layers with the real folders. The layers exist only in the watcher's namespace, so it must do
 * the comparing itself and send the run back as JSON over a pipe. Where no view can be made, the
 * function runs in a plain child and the refusal says why.
 */
#include "WriteSandbox.hpp"

#include "ChildRun.hpp"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace orva::validate {

namespace {

using nlohmann::json;

// The exit code of a child that could not enter the view made for it, as a
// shell's for a command that failed before it ran.
constexpr int kExitViewNotEntered = 125;

// Reads errno, so it must be called before anything else can overwrite the failed call's value.
std::string Failed(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// "/" already ends in a slash: joining it with etc gives /etc and not //etc.
std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Strictly below: a folder is not below itself, and the slash in the prefix keeps /home2 from
// counting as below /home.
bool IsBelow(const std::string& path, const std::string& folder) {
    const std::string prefix = folder == "/" ? "/" : folder + "/";
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

// write may take fewer bytes than it is given, so the loop goes on from where it stopped. A
// signal's interruption is retried; another error gives false.
bool WriteWhole(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads to the end of file, which on a pipe comes only when all copies of the writing end are
// closed: a caller must close its own first. An error also ends it, with what came so far.
std::string ReadWhole(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Neither creates nor truncates: it serves files of /proc, which are there already.
bool WriteFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteWhole(fd, text);
    // close stands first so that it runs even when the write failed.
    return ::close(fd) == 0 && written;
}

// Gives the raw wait status, not an exit code. When waitpid fails for another reason than a
// signal, the status is made up as an exit with kExitCannotRun.
int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return W_EXITCODE(kExitCannotRun, 0);
    return status;
}

// File systems of the kernel's own, whose files are no data of the
// machine's: bound in read-only. devtmpfs too: an overlay in a user
// namespace could open none of its devices.
bool IsPseudo(const std::string& type) {
    static const char* const kPseudo[] = {
        "proc",      "sysfs",       "devtmpfs",   "devpts",   "mqueue",     "cgroup",   "cgroup2",
        "debugfs",   "tracefs",     "securityfs", "pstore",   "bpf",        "configfs", "fusectl",
        "hugetlbfs", "binfmt_misc", "autofs",     "efivarfs", "rpc_pipefs", "nsfs",     "selinuxfs"};
    return std::find_if(std::begin(kPseudo), std::end(kPseudo),
                        [&](const char* pseudo) { return type == pseudo; }) != std::end(kPseudo);
}

// One mount as mountinfo lists it. The type decides whether it may get an overlay or is bound in
// read-only.
struct MountPoint {
    std::string path;
    std::string type;
};

// mountinfo writes space, tab, newline and backslash as \ooo.
std::string Unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Needs three octal digits within the field; a backslash followed by anything else is kept
        // as it stands.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            // "\040" is 4 * 8 = 32, a space. The three digits are then skipped, and the loop's own
            // step passes the backslash.
            text += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// An unreadable mountinfo gives an empty list, which MakeView takes as a failure.
std::vector<MountPoint> ReadMounts() {
    std::vector<MountPoint> mounts;
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // The number of optional fields varies from line to line and a lone "-" ends them, so the
        // type is found as the word after it. The mount point has a fixed place, the fifth word.
        const auto dash = std::find(words.begin(), words.end(), "-");
        if (words.size() < 5 || dash == words.end() || dash + 1 == words.end())
            continue;
        mounts.push_back({Unescaped(words[4]), *(dash + 1)});
    }
    return mounts;
}

// overlay's options take ',' and ':' as separators and '\' as the escape.
std::string OptionPath(const std::string& path) {
    // A folder named a,b must reach overlay as a\,b, or the comma would end the option.
    std::string escaped;
    for (const char c : path) {
        if (c == ',' || c == ':' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A bind mount made read-only keeps the flags the kernel locks on it.
bool RemountReadOnly(const std::string& target) {
    struct statvfs info {};
    if (::statvfs(target.c_str(), &info) != 0)
        return false;
    // MS_BIND together with MS_REMOUNT changes this one mount; without it the remount would be for
    // the whole file system behind it.
    unsigned long flags = MS_REMOUNT | MS_BIND | MS_RDONLY;
    // In a user namespace the kernel refuses a remount that drops a locked flag, so the flags the
    // mount has now are read and handed back.
    const std::pair<unsigned long, unsigned long> kept[] = {
        {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
    for (const auto& [has, keep] : kept)
        if ((info.f_flag & has) != 0)
            flags |= keep;
    return ::mount(nullptr, target.c_str(), nullptr, flags, nullptr) == 0;
}

// Noted by ViewBuilder::Overlay and read by ChangeFinder once the child has ended.
struct Layer {
    std::string real;  // the folder it lies over
    std::string upper; // where the child's writes there go
};

// The view under root: the machine's folders, each an overlay over the
// real one where no mount lies below it, else split into its entries.
class ViewBuilder {
public:
    ViewBuilder(std::string root, std::string layers, std::vector<MountPoint> mounts)
        : root_(std::move(root)), layersFolder_(std::move(layers)), mounts_(std::move(mounts)) {}
    ViewBuilder(const ViewBuilder&) = delete;
    ViewBuilder& operator=(const ViewBuilder&) = delete;

    // Build and Split call each other down the tree. False means that the view cannot be made and
    // error_ says why; true may still have added to readOnly and gaps.
    bool Build(const std::string& real);
    bool BindReal(const std::string& folder);

    const std::string& Error() const { return error_; }
    // root_ stands for "/" itself, so /etc lies at root_ + "/etc" without a doubled slash.
    std::string Target(const std::string& real) const { return real == "/" ? root_ : root_ + real; }

    std::vector<Layer> layers;
    std::set<std::string> made; // real paths of the entries made in the root's own file system
    // Real paths the child can read but not write, some with the reason in parentheses.
    std::vector<std::string> readOnly;
    // Sentences for the reader about what the view lacks or leaves unwatched.
    std::vector<std::string> gaps;

private:
    bool HasMountBelow(const std::string& real) const;
    const MountPoint* MountAt(const std::string& real) const;
    bool Overlay(const std::string& real);
    // note: why it is not watched, when it would have been
    bool BindReadOnly(const std::string& real, const std::string& note = std::string());
    bool Split(const std::string& real);

    std::string root_;
    std::string layersFolder_;
    std::vector<MountPoint> mounts_;
    std::set<std::string> handled_; // mount points made part of the view
    // Names the layer folders 1, 2 and so on. It counts failed overlays too, so the next one finds
    // its name free.
    int layerCount_ = 0;
    std::string error_;
};

// An overlay shows the lower folder's own file system and not what is mounted inside it, so a
// folder with a mount below cannot be covered by one overlay.
bool ViewBuilder::HasMountBelow(const std::string& real) const {
    return std::any_of(mounts_.begin(), mounts_.end(),
                       [&](const MountPoint& mount) { return IsBelow(mount.path, real); });
}

// Null when nothing is mounted exactly at real. The pointer stays good because mounts_ does not
// change after construction.
const MountPoint* ViewBuilder::MountAt(const std::string& real) const {
    const MountPoint* top = nullptr; // mountinfo lists a mount after the one it covers
    for (const MountPoint& mount : mounts_)
        if (mount.path == real)
            top = &mount;
    return top;
}

// False is no end of the view: both callers fall back to read-only, and Build passes error_ on as
// the reason.
bool ViewBuilder::Overlay(const std::string& real) {
    const std::string folder = layersFolder_ + "/" + std::to_string(++layerCount_);
    // The parent folder comes first. overlay needs an empty work folder on the same file system as
    // the upper one; both lie in the view's tmpfs.
    for (const std::string& made : {folder, folder + "/upper", folder + "/work"})
        if (::mkdir(made.c_str(), 0700) != 0) {
            error_ = Failed("cannot make " + made);
            return false;
        }
    // The overlay's top folder shows the upper one's owner and mode: let
    // them be the real folder's. An owner that is no user of our user
    // namespace cannot be given: the folder stays ours then.
    struct stat info {};
    if (::stat(real.c_str(), &info) == 0) {
        const std::string upper = folder + "/upper";
        // The owner comes before the mode, because a change of owner can clear the set-user and
        // set-group bits.
        static_cast<void>(::lchown(upper.c_str(), info.st_uid, info.st_gid));
        ::chmod(upper.c_str(), info.st_mode & 07777);
    }
    const std::string options = "lowerdir=" + OptionPath(real) +
                                ",upperdir=" + OptionPath(folder + "/upper") +
                                ",workdir=" + OptionPath(folder + "/work");
    // userxattr: what a user namespace may keep (kernels from 5.11);
    // without it where the file system offers no user attributes.
    if (::mount("overlay", Target(real).c_str(), "overlay", 0, (options + ",userxattr").c_str()) != 0 &&
        ::mount("overlay", Target(real).c_str(), "overlay", 0, options.c_str()) != 0) {
        error_ = Failed("cannot lay an overlay over " + real);
        return false;
    }
    layers.push_back({real, folder + "/upper"});
    handled_.insert(real);
    return true;
}

// Returns true on every path: what fails becomes a gap in the report and does not stop the view.
bool ViewBuilder::BindReadOnly(const std::string& real, const std::string& note) {
    if (::mount(real.c_str(), Target(real).c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
        gaps.push_back(real + " is not in the view (" + Failed("bind") + ")");
        return true;
    }
    handled_.insert(real);
    // note may refer to error_ itself, as Build passes it, so it has to be used before the loop
    // below, where Overlay can overwrite error_. The remount covers this mount alone, which is why
    // those below need the loop.
    if (RemountReadOnly(Target(real)))
        readOnly.push_back(note.empty() ? real : real + " (" + note + ")");
    else
        gaps.push_back(real + " is writable and not watched (" + Failed("read-only") + ")");
    // The mounts below came along: a data folder among them with nothing
    // mounted below it is watched (/dev/shm), the others made read-only.
    for (const MountPoint& mount : mounts_) {
        // The insertion marks the mount as handled, so a place listed twice because one mount
        // covers another is treated once.
        if (!IsBelow(mount.path, real) || !handled_.insert(mount.path).second)
            continue;
        // Overlay comes last in the condition because it changes the view; when it fails, control
        // goes on to the read-only remount.
        if (!IsPseudo(mount.type) && !HasMountBelow(mount.path) && Overlay(mount.path))
            continue;
        if (!RemountReadOnly(Target(mount.path)))
            gaps.push_back(mount.path + " is writable and not watched (" + Failed("read-only") + ")");
    }
    // A failed overlay that was made good read-only is no error of the view.
    error_.clear();
    return true;
}

// Rebuilds a folder entry by entry in the root's tmpfs, where Target(real) must exist already:
// folders go back to Build, links are copied, and the rest is bound read-only.
bool ViewBuilder::Split(const std::string& real) {
    DIR* folder = ::opendir(real.c_str());
    if (folder == nullptr) {
        gaps.push_back(real + " is empty in the view (" + Failed("cannot be read") + ")");
        return true;
    }
    // The names are read and the folder closed before going down, so a deep tree does not keep a
    // listing open at each level.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string child = Join(real, name);
        const std::string target = Target(child);
        struct stat info {};
        // An entry that vanished meanwhile or cannot be examined is left out of the view.
        if (::lstat(child.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // mkdir's mode is cut by the umask, so chmod sets the real folder's mode in full.
            if (::mkdir(target.c_str(), 0700) != 0 || ::chmod(target.c_str(), info.st_mode & 07777) != 0) {
                error_ = Failed("cannot make " + target);
                return false;
            }
            // What is in made was put there by the view; Root takes other entries of this file
            // system for the child's work.
            made.insert(child);
            if (!Build(child))
                return false;
        } else if (S_ISLNK(info.st_mode)) {
            std::string to(static_cast<std::size_t>(info.st_size) + 1, '\0');
            const ssize_t length = ::readlink(child.c_str(), to.data(), to.size());
            // readlink writes no terminating zero, so the text is cut to the length it returned. A
            // link that cannot be copied is missing from the view.
            if (length < 0 ||
                ::symlink(to.substr(0, static_cast<std::size_t>(length)).c_str(), target.c_str()) != 0)
                continue;
            made.insert(child);
        } else {
            // A file of a folder that is split (one in /): itself, read-only.
            const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            // The empty file is the mount's target: a file can be bound only onto something that
            // exists.
            if (fd < 0 || ::close(fd) != 0) {
                error_ = Failed("cannot make " + target);
                return false;
            }
            made.insert(child);
            if (::mount(child.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
                gaps.push_back(child + " is not in the view (" + Failed("bind") + ")");
            else if (!RemountReadOnly(target))
                gaps.push_back(child + " is writable and not watched (" + Failed("read-only") + ")");
            else
                readOnly.push_back(child);
        }
    }
    return true;
}

// Three ways: /proc is bound read-only, a /home with no mount below it gets an overlay, and a /var
// with a mount at /var/lib/data is split so that the mount is treated on its own.
bool ViewBuilder::Build(const std::string& real) {
    const MountPoint* at = MountAt(real);
    // Asked before looking for mounts below: /sys usually has some, and BindReadOnly brings them
    // along.
    if (at != nullptr && IsPseudo(at->type))
        return BindReadOnly(real);
    if (real != "/" && !HasMountBelow(real)) {
        if (Overlay(real))
            return true;
        // Not a folder an overlay can lie over (a file system that offers
        // none): read-only, so that nothing written there lands unseen.
        return BindReadOnly(real, error_);
    }
    return Split(real);
}

// Lays the real folder over what Build put at that place, so writes there land on the machine and
// show in no layer.
bool ViewBuilder::BindReal(const std::string& folder) {
    // Not recursive: the view itself may lie in the folder.
    if (::mount(folder.c_str(), Target(folder).c_str(), nullptr, MS_BIND, nullptr) != 0) {
        error_ = Failed("cannot bind " + folder + " into the view");
        return false;
    }
    return true;
}

// What the child did, read off the layers and the root's file system.
class ChangeFinder {
public:
    explicit ChangeFinder(SandboxRun& run) : run_(run) {}

    // Beyond kMostChanges a change is only counted, which bounds the report however much the child
    // writes.
    void Add(const std::string& path, FileChange::Kind kind) {
        if (run_.changes.size() < SandboxRun::kMostChanges)
            run_.changes.push_back({path, kind});
        else
            ++run_.changesLeftOut;
    }

    // Every entry under folder is new (its folder was made by the child).
    void AddTree(const std::string& folder, const std::string& real) {
        // folder is where the entries lie in the layer, real the path they are reported under; the
        // two go down side by side.
        for (const std::string& name : Names(folder)) {
            Add(Join(real, name), FileChange::Kind::Created);
            struct stat info {};
            // lstat, so that a link to a folder is reported but not followed.
            if (::lstat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                AddTree(folder + "/" + name, Join(real, name));
        }
    }

    // An overlay's upper layer against the folder it lies over.
    void Layer(const std::string& upper, const std::string& real) {
        // The upper layer holds just what the child touched, so untouched files cost nothing to
        // compare.
        for (const std::string& name : Names(upper)) {
            const std::string inLayer = upper + "/" + name;
            const std::string path = Join(real, name);
            struct stat layer {};
            if (::lstat(inLayer.c_str(), &layer) != 0)
                continue;
            // overlay records the removal of a lower entry as a character device with number 0:0
            // in the upper layer.
            if (S_ISCHR(layer.st_mode) && layer.st_rdev == makedev(0, 0)) { // a whiteout
                Add(path, FileChange::Kind::Removed);
                continue;
            }
            struct stat lower {};
            // Only the child has moved into the view; for the watcher this path is still the
            // machine's own entry.
            const bool was = ::lstat(path.c_str(), &lower) == 0;
            if (S_ISDIR(layer.st_mode)) {
                // The folder is new here, or stands where a file was, so all it holds is the
                // child's and needs no comparison.
                if (!was || !S_ISDIR(lower.st_mode)) {
                    Add(path, was ? FileChange::Kind::Changed : FileChange::Kind::Created);
                    AddTree(inLayer, path);
                    continue;
                }
                // An opaque folder hides the lower one as a whole, so what is gone from it has no
                // whiteout of its own and must be found by name.
                if (IsOpaque(inLayer)) // removed and made again: what only the lower holds is gone
                    for (const std::string& gone : Names(path))
                        if (::access((inLayer + "/" + gone).c_str(), F_OK) != 0 && errno == ENOENT)
                            Add(Join(path, gone), FileChange::Kind::Removed);
                // A folder on both sides is no change in itself; what counts is found inside it.
                Layer(inLayer, path);
                continue;
            }
            if (!was)
                Add(path, FileChange::Kind::Created);
            else if (Differs(layer, lower, inLayer, path))
                Add(path, FileChange::Kind::Changed);
            // else copied up for writing, but nothing changed
        }
    }

    // The root's own file system: entries of split folders.
    void Root(const ViewBuilder& view, const std::string& real, dev_t device) {
        // In this file system Split's entries stand beside those the child added at the same
        // level, and view.made tells them apart.
        const std::string folder = view.Target(real);
        for (const std::string& name : Names(folder)) {
            const std::string path = Join(real, name);
            struct stat info {};
            if (::lstat((folder + "/" + name).c_str(), &info) != 0 || info.st_dev != device)
                continue; // a mount point: a layer of its own, or read-only
            if (view.made.count(path) == 0) {
                Add(path, FileChange::Kind::Created);
                if (S_ISDIR(info.st_mode))
                    AddTree(folder + "/" + name, path);
            } else if (S_ISDIR(info.st_mode)) {
                // A folder Split made may have new entries among its own, so it is searched in
                // turn instead of being reported.
                Root(view, path, device);
            }
        }
    }

    // Root walks what is there and cannot meet an entry that is gone, so the list of made entries
    // is checked the other way round.
    void Vanished(const ViewBuilder& view) {
        for (const std::string& path : view.made) {
            struct stat info {};
            if (::lstat(view.Target(path).c_str(), &info) != 0)
                Add(path, FileChange::Kind::Removed);
        }
    }

private:
    // Sorted, so that the order does not depend on the file system. A folder that cannot be opened
    // gives no names.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        if (DIR* listing = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(listing))
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    names.emplace_back(entry->d_name);
            ::closedir(listing);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The attribute's name depends on whether the overlay was mounted with userxattr, so both are
    // tried; a missing one gives -1.
    static bool IsOpaque(const std::string& folder) {
        char value[2] = {};
        for (const char* name : {"user.overlay.opaque", "trusted.overlay.opaque"})
            if (::lgetxattr(folder.c_str(), name, value, sizeof value) > 0 && value[0] == 'y')
                return true;
        return false;
    }

    // Opening a file for writing copies it up with its modification time kept, so equal mode, size
    // and time to the nanosecond count as unchanged. File contents are not read.
    static bool Differs(const struct stat& layer, const struct stat& lower, const std::string& inLayer,
                        const std::string& path) {
        if (layer.st_mode != lower.st_mode || layer.st_size != lower.st_size ||
            layer.st_mtim.tv_sec != lower.st_mtim.tv_sec || layer.st_mtim.tv_nsec != lower.st_mtim.tv_nsec)
            return true;
        // Two links can agree in size and time and still point to different places, so links are
        // compared by target too.
        if (!S_ISLNK(layer.st_mode))
            return false;
        char a[4096];
        char b[4096];
        const ssize_t na = ::readlink(inLayer.c_str(), a, sizeof a);
        const ssize_t nb = ::readlink(path.c_str(), b, sizeof b);
        return na != nb || (na > 0 && std::memcmp(a, b, static_cast<std::size_t>(na)) != 0);
    }

    SandboxRun& run_;
};

// Unprivileged, a user namespace of our own whose only user and group are
// ours; where that is refused but we may, a mount namespace alone.
bool EnterNamespaces(std::string& error) {
    // Read before unshare: in a new user namespace the ids show as the overflow id until they are
    // mapped.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // An unprivileged process may write gid_map only once setgroups is denied. Where the file
        // does not exist the step is passed over.
        const int fd = ::open("/proc/self/setgroups", O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            WriteWhole(fd, "deny");
            ::close(fd);
        }
        // "1000 1000 1" maps id 1000 inside to 1000 outside, for one id, so the user's own files
        // keep their owner in the view.
        if (!WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n") ||
            !WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n")) {
            error = Failed("the kernel refuses to map this user into a user namespace");
            return false;
        }
    } else {
        // Put into words now, because the second unshare may overwrite errno.
        const std::string user = Failed("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        if (::unshare(CLONE_NEWNS) != 0) {
            error = "the kernel refuses a private mount namespace: " + user + "; " +
                    Failed("unshare(CLONE_NEWNS)");
            return false;
        }
    }
    // Where "/" is mounted shared, mounts made later could otherwise spread to the machine. This
    // must come before MakeView's first mount.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        error = Failed("the kernel refuses to make the mounts private");
        return false;
    }
    return true;
}

bool MakeView(const SandboxSpec& spec, std::unique_ptr<ViewBuilder>& view, std::string& error) {
    // Read before the mounts below are made, or the view would take its own tmpfs for one of the
    // machine's.
    std::vector<MountPoint> mounts = ReadMounts();
    if (mounts.empty()) {
        error = "cannot read /proc/self/mountinfo";
        return false;
    }
    const std::string layers = spec.viewFolder + "/layers";
    const std::string root = spec.viewFolder + "/root";
    if (::mount("tmpfs", spec.viewFolder.c_str(), "tmpfs", 0, "mode=0700") != 0) {
        error = Failed("the kernel refuses a file system in memory (tmpfs) for the view");
        return false;
    }
    // The root is a tmpfs of its own for two reasons: pivot_root needs a mount point, and
    // ChangeFinder::Root knows entries made in it by its device number.
    if (::mkdir(layers.c_str(), 0700) != 0 || ::mkdir(root.c_str(), 0755) != 0 ||
        ::mount("tmpfs", root.c_str(), "tmpfs", 0, "mode=0755") != 0) {
        error = Failed("cannot make the view's root");
        return false;
    }
    view = std::make_unique<ViewBuilder>(root, layers, std::move(mounts));
    if (!view->Build("/")) {
        error = view->Error();
        return false;
    }
    // After Build, since these binds must lie on top of the overlays and need their target folders
    // to exist.
    for (const std::string& folder : spec.realFolders)
        if (!view->BindReal(folder)) {
            error = view->Error();
            return false;
        }
    return true;
}

// In the child: the view as its whole file system, and no capability left
// with which to take it apart.
bool EnterView(const std::string& root, std::string& error) {
    char cwd[4096];
    // The path is noted before the root changes, so that the child can return to the same place
    // inside the view.
    const bool hasCwd = ::getcwd(cwd, sizeof cwd) != nullptr;
    // The second unshare keeps the pivot from moving the watcher's root, which it needs for
    // comparing. pivot_root with "." twice stacks the old root on the new one at the same place,
    // and the lazy unmount then takes the old one off. The || chain stops at the first failure,
    // with errno still its own.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::chdir(root.c_str()) != 0 || ::syscall(SYS_pivot_root, ".", ".") != 0 ||
        ::umount2(".", MNT_DETACH) != 0 || ::chdir(hasCwd ? cwd : "/") != 0) {
        error = Failed("cannot enter the view");
        return false;
    }
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    // Has to come before capset, because dropping from the bounding set needs a capability itself.
    // 64 numbers fill the two 32-bit words capabilities are kept in.
    for (int capability = 0; capability <= 63; ++capability)
        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0); // beyond the last one: EINVAL, nothing to drop
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    // The zeroed data clears the effective, permitted and inheritable sets of the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capset, &header, data) != 0) {
        error = Failed("cannot give up the capabilities");
        return false;
    }
    return true;
}

// _exit skips exit handlers and static destructors inherited from the parent, but also the
// flushing of buffers, so that is done by hand first.
void EndChild(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(code);
}

// The watching process: makes the view, runs the child in it, reads the
// layers, and hands the run to the caller over `report`.
[[noreturn]] void Watch(const SandboxSpec& spec, const std::function<int()>& body, int report, pid_t caller) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The caller may have died between the fork and the prctl, and then no signal would come; a
    // different parent shows it.
    if (::getppid() != caller)
        ::_exit(kExitCannotRun);
    SandboxRun run;
    std::string error;
    std::unique_ptr<ViewBuilder> view;
    if (!EnterNamespaces(error) || !MakeView(spec, view, error)) {
        // A refusal is a report like any other, with watched left unset: RunWatched reads it and
        // runs the body without the view.
        run.refusal = error;
        WriteWhole(report, RunToJson(run));
        ::_exit(0);
    }
    // Carries the reason when the child cannot enter the view. Nothing on it by the time it is
    // closed is taken as having entered.
    int entered[2];
    if (::pipe2(entered, O_CLOEXEC) != 0) {
        run.refusal = Failed("cannot start the child");
        WriteWhole(report, RunToJson(run));
        ::_exit(0);
    }
    // Taken before the fork, for the child to compare its parent with.
    const pid_t watcher = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::close(report);
        ::close(entered[0]);
        if (::getppid() != watcher)
            ::_exit(kExitCannotRun);
        std::string why;
        if (!EnterView(view->Target("/"), why)) {
            WriteWhole(entered[1], why);
            ::_exit(kExitViewNotEntered);
        }
        ::close(entered[1]);
        EndChild(body());
    }
    ::close(entered[1]);
    // Returns as soon as the child closes its end, before the body runs. The watcher's own writing
    // end has to be closed by now, or the end of file would not come.
    const std::string notEntered = child > 0 ? ReadWhole(entered[0]) : Failed("cannot start the child");
    ::close(entered[0]);
    // The layers are read only after this wait, when the child itself writes no more.
    const int status = child > 0 ? WaitFor(child) : 0;
    if (!notEntered.empty()) {
        run.refusal = notEntered;
        WriteWhole(report, RunToJson(run));
        ::_exit(0);
    }
    run.watched = true;
    run.status = status;
    run.readOnly = view->readOnly;
    run.gaps = view->gaps;
    ChangeFinder finder(run);
    for (const struct Layer& layer : view->layers)
        finder.Layer(layer.upper, layer.real);
    struct stat root {};
    // The device of the root's tmpfs is what tells entries made there from those mounted over it.
    if (::lstat(view->Target("/").c_str(), &root) == 0)
        finder.Root(*view, "/", root.st_dev);
    finder.Vanished(*view);
    // The passes above add in their own order; sorting by path makes one list of them. Which
    // changes fall beyond the limit was settled by the order of the passes.
    std::sort(run.changes.begin(), run.changes.end(),
              [](const FileChange& a, const FileChange& b) { return a.path < b.path; });
    WriteWhole(report, RunToJson(run));
    ::_exit(0);
}

// These words are the report's format: RunFromJson compares with them, so the two must change
// together.
const char* KindName(FileChange::Kind kind) {
    switch (kind) {
    case FileChange::Kind::Created:
        return "new";
    case FileChange::Kind::Changed:
        return "changed";
    case FileChange::Kind::Removed:
        return "removed";
    }
    return "";
}

} // namespace

std::string FileChange::Describe() const {
    return path + " (" + KindName(kind) + ")";
}

// The body runs in a child whether or not the view can be made. With watched false, refusal gives
// the reason and the changes stay empty.
SandboxRun RunWatched(const SandboxSpec& spec, const std::function<int()>& body) {
    SandboxRun run;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        run.refusal = Failed("cannot start the process that watches the file system");
    } else {
        std::cout.flush();
        std::fflush(nullptr); // nothing written before is written twice
        const pid_t caller = ::getpid();
        const pid_t watcher = ::fork();
        if (watcher == 0) {
            ::close(report[0]);
            Watch(spec, body, report[1], caller);
        }
        ::close(report[1]);
        // Read to the end before waiting: a report larger than the pipe's buffer would block the
        // watcher while this process waited for it.
        const std::string text = watcher > 0 ? ReadWhole(report[0]) : std::string();
        ::close(report[0]);
        const int status = watcher > 0 ? WaitFor(watcher) : 0;
        // Empty text, as when the fork failed or the watcher died early, does not parse and ends
        // in the other branch.
        if (const std::optional<SandboxRun> reported = RunFromJson(text)) {
            if (reported->watched)
                return *reported;
            run.refusal = reported->refusal;
        } else {
            run.refusal = watcher < 0 ? Failed("cannot start the process that watches the file system")
                                      : "the process that watches the file system ended without a report "
                                        "(wait status " +
                                            std::to_string(status) + ")";
        }
    }
    // Unwatched, in a child all the same, as the caller expects.
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        EndChild(body());
    // When this fork fails as well, the status is made up as an exit with kExitCannotRun, so a
    // caller has one form to read.
    run.status = child > 0 ? WaitFor(child) : W_EXITCODE(kExitCannotRun, 0);
    return run;
}

std::string RunToJson(const SandboxRun& run) {
    json changes = json::array();
    for (const FileChange& change : run.changes)
        changes.push_back({{"path", change.path}, {"change", KindName(change.kind)}});
    const json value = {{"watched", run.watched},   {"refusal", run.refusal},
                        {"changes", changes},       {"changesLeftOut", run.changesLeftOut},
                        {"readOnly", run.readOnly}, {"gaps", run.gaps},
                        {"status", run.status}};
    // File names on Linux are plain bytes and need not be UTF-8. The replace handler puts a
    // substitute character for bad bytes, where the default would throw; such a path does not read
    // back byte for byte.
    return value.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// A missing key, a wrong type and broken text all throw a json::exception, so a report is taken
// whole or not at all.
std::optional<SandboxRun> RunFromJson(const std::string& text) {
    try {
        const json value = json::parse(text);
        SandboxRun run;
        run.watched = value.at("watched").get<bool>();
        run.refusal = value.at("refusal").get<std::string>();
        for (const json& change : value.at("changes")) {
            // A word other than new or changed is read as Removed.
            const std::string kind = change.at("change").get<std::string>();
            run.changes.push_back(
                {change.at("path").get<std::string>(), kind == "new"       ? FileChange::Kind::Created
                                                       : kind == "changed" ? FileChange::Kind::Changed
                                                                           : FileChange::Kind::Removed});
        }
        run.changesLeftOut = value.at("changesLeftOut").get<std::size_t>();
        run.readOnly = value.at("readOnly").get<std::vector<std::string>>();
        run.gaps = value.at("gaps").get<std::vector<std::string>>();
        run.status = value.at("status").get<int>();
        return run;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

bool WriteRunReport(const std::string& path, const SandboxRun& run) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << RunToJson(run);
    // Closing first makes the returned state cover the final flush as well.
    out.close();
    return static_cast<bool>(out);
}

// Gives nullopt both for a file that cannot be opened and for one that does not parse; the caller
// cannot tell them apart.
std::optional<SandboxRun> ReadRunReport(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return RunFromJson(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

} // namespace orva::validate
