// What the dynamic loader of a program and of every process it starts
// mapped, in its own words (LD_DEBUG=files), one file per process in a
// folder of the test's own.
#pragma once

#include "ScratchFolder.hpp"

#include <filesystem>
#include <string>
#include <vector>

class LoaderRecord {
public:
    // The environment entries that make a program keep the record here.
    std::vector<std::string> Environment() const {
        return {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + folder_ / "ld"};
    }

    // How many processes left a record.
    int Processes() const { return static_cast<int>(Records().size()); }

    // How many of them loaded a file whose name begins with `name`
    // ("libcurl.so"), by that name or by a path.
    int ProcessesThatLoaded(const std::string& name) const {
        int count = 0;
        for (const std::string& record : Records())
            if (Loaded(record, name))
                ++count;
        return count;
    }

private:
    static bool Loaded(const std::string& record, const std::string& name) {
        for (std::size_t at = record.find("file="); at != std::string::npos;
             at = record.find("file=", at + 1)) {
            const std::size_t end = record.find_first_of(" \t\n", at);
            const std::string file = record.substr(at + 5, end == std::string::npos ? end : end - at - 5);
            const std::size_t slash = file.rfind('/');
            if (file.compare(slash == std::string::npos ? 0 : slash + 1, name.size(), name) == 0)
                return true;
        }
        return false;
    }

    std::vector<std::string> Records() const {
        std::vector<std::string> records;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path(), ec))
            records.push_back(ScratchFolder::ReadPath(entry.path().string()));
        return records;
    }

    ScratchFolder folder_;
};
