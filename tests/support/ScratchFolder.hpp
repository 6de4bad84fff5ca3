// A real temporary folder for one test, removed with everything in it when
// the object goes. It works with paths as byte strings (names that are not
// UTF-8 included), reports whether a write worked, and gives back
// permissions a test took away so that removal still succeeds when the
// tests do not run as root.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orva-test-XXXXXX";
        if (::mkdtemp(&pattern[0]) != nullptr)
            path_ = pattern;
    }
    ~ScratchFolder() {
        if (!path_.empty())
            ::nftw(path_.c_str(), &RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsValid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    std::filesystem::path FsPath() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes bytes into the file at relative (created or emptied), creating
    // the folders on its way.
    bool Write(const std::string& relative, const std::string& bytes) const {
        if (!IsValid())
            return false; // never write below the root instead
        const std::string::size_type slash = relative.rfind('/');
        if (slash != std::string::npos) {
            std::error_code ec;
            std::filesystem::create_directories(*this / relative.substr(0, slash), ec);
        }
        std::FILE* f = std::fopen((*this / relative).c_str(), "wb");
        if (f == nullptr)
            return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && ok;
    }
    // The whole content of the file at relative; "<missing>" when it cannot be read.
    std::string Read(const std::string& relative) const { return ReadPath(*this / relative); }
    static std::string ReadPath(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            return "<missing>";
        std::string bytes;
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
        return bytes;
    }
    bool MakeFolder(const std::string& relative) const {
        return ::mkdir((*this / relative).c_str(), 0755) == 0;
    }
    bool Exists(const std::string& relative) const {
        struct stat st;
        return ::lstat((*this / relative).c_str(), &st) == 0;
    }
    // The names in the folder at relative ("" for the folder itself), hidden
    // ones included, sorted.
    std::vector<std::string> Entries(const std::string& relative = "") const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(relative.empty() ? path_ : *this / relative, ec))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Whether any name in the folder holds part.
    bool HoldsNameWith(const std::string& part, const std::string& relative = "") const {
        for (const std::string& name : Entries(relative))
            if (name.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    static int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
        // Tests take permissions away; give them back so that removal works.
        // A link is removed as it is: chmod would follow it to its target
        // (a test's link to /dev/full, say) and change that.
        if (type != FTW_SL && type != FTW_SLN)
            ::chmod(path, 0700);
        ::remove(path);
        return 0;
    }

    std::string path_;
};
