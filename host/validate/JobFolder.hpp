// The folder of one job: the validator's files for it (the job, the
// result, the child's output, the watch's report), the folder where a
// watched child's view of the file system is mounted, and the sandbox the
// child runs in, a scratch home of its own (HOME, the XDG folders, TMPDIR
// and the current folder all inside it), a settings folder and a folder
// where it is given files.
// Whatever appears in the job's folder outside the settings folder and the
// files the add-on was given was written by the child.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace orva::validate {

class JobFolder {
public:
    // Makes root/NAME with its sandbox; false with the reason when it cannot.
    bool Make(const std::string& root, const std::string& name, std::string& error);

    const std::string& Folder() const { return folder_; }
    const std::string& Home() const { return home_; }
    const std::string& Settings() const { return settings_; }
    const std::string& Saved() const { return saved_; }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

    // The child's environment: the validator's own, with the sandbox's
    // folders, the add-on's settings folder, the update server and the web
    // site at `server`, and every HTTP client of the process sent through
    // `server` as its proxy, so that no request leaves the machine and each
    // is recorded; ORVA_PROJECT is dropped, ORVA_HOST_LANGUAGE is "int".
    std::vector<std::string> Environment(const std::string& server) const;

    // What the child wrote: entries of the job's folder that are neither the
    // validator's files, nor the sandbox's own folders, nor inside the
    // settings folder, nor among `given` (files the add-on was given); as
    // paths relative to the sandbox.
    std::vector<std::string> WrittenOutside(const std::vector<std::string>& given) const;

private:
    std::string folder_;
    std::string sandbox_;
    std::string home_;
    std::string settings_;
    std::string saved_;
};

// The entries of a folder with their sizes and times, to tell afterwards
// what changed in it (an add-on that writes into its bundle, or beside it).
class FolderSnapshot {
public:
    static FolderSnapshot Of(const std::string& folder, bool recursive);
    // "NAME (new)", "NAME (changed)", "NAME (removed)".
    std::vector<std::string> ChangesTo(const FolderSnapshot& later) const;

private:
    std::map<std::string, std::string> entries_; // relative path -> size and time
};

} // namespace orva::validate
