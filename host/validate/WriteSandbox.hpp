// A private view of the file system for a child whose every write must be
// seen. The child runs in a mount namespace of its own (and a user
// namespace, so that no privilege is needed), in a view where each folder
// of the machine is an overlay whose upper layer lies in memory: whatever
// it creates, changes or removes anywhere lands in a layer, never on the
// disk, and the process that made the view reads the layers when the child
// has ended. Only the real folders it is given are bound in as they are,
// so its writes there land. Pseudo file systems (/proc, /sys, devpts) are
// bound in read-only: a write there fails rather than being seen; device
// files stay usable. The child keeps no capability, so it cannot take the
// view apart.
//
// Where the kernel refuses (user namespaces switched off, a seccomp filter
// of a container, no overlays in a user namespace), the child runs all the
// same, unwatched, and the run says why.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orva::validate {

struct FileChange {
    enum class Kind { Created, Changed, Removed };
    std::string path; // absolute, as the child named it
    Kind kind = Kind::Created;

    // "/tmp/x.log (new)", "(changed)", "(removed)".
    std::string Describe() const;
    bool operator==(const FileChange& other) const { return path == other.path && kind == other.kind; }
};

struct SandboxRun {
    bool watched = false;
    std::string refusal;             // unwatched: why, in the kernel's words
    std::vector<FileChange> changes; // watched: outside the real folders, by path
    std::size_t changesLeftOut = 0;  // beyond kMostChanges
    // Folders the child sees read-only ("/proc"), and folders it could
    // write to that are not watched, with why (a view made only in part).
    std::vector<std::string> readOnly;
    std::vector<std::string> gaps;
    int status = 0; // the child's wait status (WIFEXITED, WIFSIGNALED)

    static constexpr std::size_t kMostChanges = 200;
};

struct SandboxSpec {
    // Bound into the view as they are: the child's writes there land.
    std::vector<std::string> realFolders;
    // An empty folder where the view is mounted, in the namespace of the
    // process that makes it only; on the disk it stays empty.
    std::string viewFolder;
};

// Runs body in a child process (its return value the exit code; the child
// ends with _exit, so body flushes what it wrote) inside the view, or
// unwatched when the view cannot be made. The calling process stays where
// it is; it must not have other threads running fork-unsafe work.
SandboxRun RunWatched(const SandboxSpec& spec, const std::function<int()>& body);

// A run as JSON, and back: the watching process hands its run over in it,
// and the validator reads it from a child's folder. Nothing when the text
// is not such a run.
std::string RunToJson(const SandboxRun& run);
std::optional<SandboxRun> RunFromJson(const std::string& text);
// The report file a watched child's process leaves: false when it cannot
// be written; nothing when there is none or it holds no run.
bool WriteRunReport(const std::string& path, const SandboxRun& run);
std::optional<SandboxRun> ReadRunReport(const std::string& path);

} // namespace orva::validate
