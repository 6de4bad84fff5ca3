// The Debian packages as the tests look at them: made by cpack into a folder
// of the test's own, unpacked there (never installed on the machine), and
// judged by lintian against the warnings the README lists.
#pragma once

#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace package {

namespace fs = std::filesystem;

// The three packages every build makes, by name.
inline const std::vector<std::string>& PackageNames() {
    static const std::vector<std::string> names = {"liborva-runtime" ORVA_PROJECT_MAJOR, "orva-kit",
                                                   "orva-kit-dev"};
    return names;
}

// NAME_VERSION_ARCH.deb, and the debug symbols NAME-dbgsym_VERSION_ARCH.ddeb.
inline std::string PackageFile(const std::string& folder, const std::string& name, const std::string& arch,
                               const char* suffix = ".deb") {
    return folder + "/" + name + (std::string(suffix) == ".ddeb" ? "-dbgsym" : "") +
           "_" ORVA_PROJECT_VERSION "_" + arch + suffix;
}

// dpkg's name of this machine's architecture (amd64).
inline std::string Architecture() {
    std::string arch = RunProgram(FindProgram("dpkg"), {"--print-architecture"}).out;
    arch.erase(arch.find_last_not_of("\n") + 1);
    return arch;
}

// The files ending in suffix in folder, sorted.
inline std::vector<std::string> FilesEnding(const std::string& folder, const std::string& suffix) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Unpacks a package's files into root and its control files into control.
inline ProgramRun Unpack(const std::string& deb, const std::string& root, const std::string& control) {
    const std::string dpkgDeb = FindProgram("dpkg-deb");
    std::error_code ec;
    fs::create_directories(root, ec);
    fs::create_directories(control, ec);
    ProgramRun files = RunProgram(dpkgDeb, {"-x", deb, root});
    if (files.exitCode != 0)
        return files;
    return RunProgram(dpkgDeb, {"-e", deb, control});
}

// A field of a package's control file.
inline std::string Field(const std::string& deb, const std::string& field) {
    std::string value = RunProgram(FindProgram("dpkg-deb"), {"-f", deb, field}).out;
    value.erase(value.find_last_not_of("\n") + 1);
    return value;
}

// The warnings the README lists as left on purpose: "PACKAGE: TAG [WHERE]",
// one a row of its table between the two markers.
inline std::set<std::string> ReadmeLintianWarnings(const std::string& readme) {
    const std::string begin = "<!-- lintian warnings: begin -->";
    const std::size_t from = readme.find(begin);
    const std::size_t to = readme.find("<!-- lintian warnings: end -->");
    std::set<std::string> warnings;
    if (from == std::string::npos || to == std::string::npos || to < from)
        return warnings;
    std::istringstream rows(readme.substr(from + begin.size(), to - from - begin.size()));
    for (std::string row; std::getline(rows, row);) {
        // | `package` | `tag [where]` | why |
        std::vector<std::string> cells;
        for (std::size_t at = row.find('`'); at != std::string::npos; at = row.find('`', at + 1)) {
            const std::size_t end = row.find('`', at + 1);
            if (end == std::string::npos)
                break;
            cells.push_back(row.substr(at + 1, end - at - 1));
            at = end;
        }
        if (row.rfind("| `", 0) == 0 && cells.size() >= 2)
            warnings.insert(cells[0] + ": " + cells[1]);
    }
    return warnings;
}

// What lintian says of the packages: its error lines, and its warnings as
// "PACKAGE: TAG [WHERE]".
struct LintianVerdict {
    ProgramRun run;
    std::vector<std::string> errors;
    std::set<std::string> warnings;
};

inline LintianVerdict Lintian(const std::vector<std::string>& debs) {
    std::vector<std::string> args = {"--tag-display-limit", "0"};
    args.insert(args.end(), debs.begin(), debs.end());
    LintianVerdict verdict;
    verdict.run = RunProgram(FindProgram("lintian"), args);
    std::istringstream lines(verdict.run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("E: ", 0) == 0)
            verdict.errors.push_back(line);
        else if (line.rfind("W: ", 0) == 0)
            verdict.warnings.insert(line.substr(3));
    }
    return verdict;
}

// The files under root (relative paths) whose bytes hold text.
inline std::vector<std::string> FilesHolding(const std::string& root, const std::string& text) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
        if (ec || !it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        if (ScratchFolder::ReadPath(it->path().string()).find(text) != std::string::npos)
            found.push_back(it->path().lexically_relative(root).string());
    }
    return found;
}

} // namespace package
