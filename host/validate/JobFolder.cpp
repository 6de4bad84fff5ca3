/*
 * Lays out the folders of one job on the disk, builds the environment its child starts with, and
 * tells afterwards what was written there. Make sets the paths that the other JobFolder methods
 * read, so it has to run before them. WrittenOutside walks the job's folder and leaves out the
 * names the validator expects, among them the folders from the table that Make creates.
 * FolderSnapshot needs no job: Of records a folder's entries at one moment, and ChangesTo compares
 * two such records.
 */
#include "JobFolder.hpp"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>

extern char** environ;

namespace orva::validate {

namespace fs = std::filesystem;

namespace {

// The validator's own files in a job's folder.
const char* const kOwnFiles[] = {"job.json", "result.json",    "out.txt",
                                 "err.txt",  "progress.jsonl", "watch.json"};
// The folders made before the child starts: the sandbox's, and where a
// watched child's view of the file system is mounted (empty on the disk).
const char* const kSandboxFolders[] = {"view",
                                       "sandbox",
                                       "sandbox/home",
                                       "sandbox/home/.config",
                                       "sandbox/home/.cache",
                                       "sandbox/home/.local",
                                       "sandbox/home/.local/share",
                                       "sandbox/home/.local/state",
                                       "sandbox/home/tmp",
                                       "sandbox/settings",
                                       "sandbox/saved"};

// Variables the child gets from the job, whatever the validator's own say.
const char* const kReplaced[] = {
    "HOME",         "XDG_CONFIG_HOME",   "XDG_DATA_HOME",      "XDG_CACHE_HOME", "XDG_STATE_HOME",
    "TMPDIR",       "ORVA_SETTINGS_DIR", "ORVA_UPDATE_SERVER", "ORVA_WEB_SITE",  "ORVA_HOST_LANGUAGE",
    "ORVA_PROJECT", "ORVA_OPENER",       "http_proxy",         "HTTP_PROXY",     "https_proxy",
    "HTTPS_PROXY",  "all_proxy",         "ALL_PROXY",          "no_proxy",       "NO_PROXY",
    "PWD"};

// The '=' right after the name is checked too, so HOME matches "HOME=/x" but not "HOMEPAGE=/x".
// Reading entry[length] stays inside the string, since a match of that many characters puts the
// terminator there at the earliest.
bool Replaced(const char* entry) {
    for (const char* name : kReplaced) {
        const std::size_t length = std::strlen(name);
        if (std::strncmp(entry, name, length) == 0 && entry[length] == '=')
            return true;
    }
    return false;
}

} // namespace

// The paths are set before any folder is made, and the folders made before a failure stay on the
// disk. A folder that exists already is no error, so an old job folder is used again with whatever
// it holds.
bool JobFolder::Make(const std::string& root, const std::string& name, std::string& error) {
    folder_ = root + "/" + name;
    sandbox_ = folder_ + "/sandbox";
    home_ = sandbox_ + "/home";
    settings_ = sandbox_ + "/settings";
    saved_ = sandbox_ + "/saved";
    std::error_code ec;
    for (const char* relative : kSandboxFolders) {
        fs::create_directories(folder_ + "/" + relative, ec);
        if (ec) {
            error = "cannot make " + folder_ + "/" + relative + ": " + ec.message();
            return false;
        }
    }
    return true;
}

std::vector<std::string> JobFolder::Environment(const std::string& server) const {
    std::vector<std::string> environment;
    // Names in kReplaced that get no new value below are simply dropped: ORVA_PROJECT, and
    // no_proxy in both spellings, which could exempt hosts from the proxy. A name added to the
    // list below belongs in kReplaced as well, or the child could get it twice.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!Replaced(*entry))
            environment.emplace_back(*entry);
    const std::pair<const char*, std::string> ours[] = {
        {"HOME", home_},
        {"PWD", home_},
        {"XDG_CONFIG_HOME", home_ + "/.config"},
        {"XDG_DATA_HOME", home_ + "/.local/share"},
        {"XDG_CACHE_HOME", home_ + "/.cache"},
        {"XDG_STATE_HOME", home_ + "/.local/state"},
        {"TMPDIR", home_ + "/tmp"},
        {"ORVA_SETTINGS_DIR", settings_},
        {"ORVA_UPDATE_SERVER", server},
        {"ORVA_WEB_SITE", server},
        {"ORVA_HOST_LANGUAGE", "int"},
        // The validator's user notes what the add-on opens; should anything
        // reach the desktop opener, it opens nothing.
        {"ORVA_OPENER", "true"},
        {"http_proxy", server},
        {"HTTP_PROXY", server},
        {"https_proxy", server},
        {"HTTPS_PROXY", server},
        {"all_proxy", server},
        {"ALL_PROXY", server},
    };
    for (const auto& [name, value] : ours)
        environment.push_back(std::string(name) + "=" + value);
    return environment;
}

std::vector<std::string> JobFolder::WrittenOutside(const std::vector<std::string>& given) const {
    std::set<std::string> expected;
    for (const char* file : kOwnFiles)
        expected.insert(File(file));
    for (const char* relative : kSandboxFolders)
        expected.insert(folder_ + "/" + relative);
    // Paths are compared as text, so a given file spelled with "./" or "x/../" has to be
    // normalised to match what the walk yields.
    for (const std::string& file : given)
        expected.insert(fs::path(file).lexically_normal().string());
    std::vector<std::string> written;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        // The settings folder itself has no trailing slash, so it passes this test and is found
        // among the expected names. Its direct entries are skipped here, and a folder among them
        // is not entered.
        if (path.compare(0, settings_.size() + 1, settings_ + "/") == 0) {
            it.disable_recursion_pending();
            continue;
        }
        // A file in the sandbox's home is told as "home/a.txt", while one beside the sandbox keeps
        // its whole path. A new folder is listed, and so is each entry below it.
        if (expected.count(path) == 0)
            written.push_back(path.size() > sandbox_.size() &&
                                      path.compare(0, sandbox_.size() + 1, sandbox_ + "/") == 0
                                  ? path.substr(sandbox_.size() + 1)
                                  : path);
    }
    return written;
}

FolderSnapshot FolderSnapshot::Of(const std::string& folder, bool recursive) {
    FolderSnapshot snapshot;
    std::error_code ec;
    auto note = [&](const fs::path& path) {
        struct stat st {};
        // lstat describes a symbolic link itself, not its target. An entry that vanished since it
        // was listed is left out.
        if (::lstat(path.c_str(), &st) != 0)
            return;
        snapshot.entries_[fs::path(path).lexically_relative(folder).string()] =
            std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec);
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            note(it->path());
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            note(it->path());
    }
    return snapshot;
}

// Both snapshots should be of the same folder and depth, or entries that only one of them looked
// at count as new or removed. New and changed entries come first in path order, then the removed
// ones.
std::vector<std::string> FolderSnapshot::ChangesTo(const FolderSnapshot& later) const {
    std::vector<std::string> changes;
    for (const auto& [path, state] : later.entries_) {
        const auto before = entries_.find(path);
        if (before == entries_.end())
            changes.push_back(path + " (new)");
        else if (before->second != state)
            changes.push_back(path + " (changed)");
    }
    for (const auto& [path, state] : entries_)
        if (later.entries_.count(path) == 0)
            changes.push_back(path + " (removed)");
    return changes;
}

} // namespace orva::validate
