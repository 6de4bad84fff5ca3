// The runtime's folders and which of them each may include: text/ is the
// floor every folder stands on; io/, net/, loop/, memory/ and resources/
// use nothing else; above them dg/, screen/, open/ and modeler/ use what
// docs/ARCHITECTURE.md says. The real tree holds, and an include that
// breaks the rule is found.
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ORVA_SOURCE_DIR;

// Each folder of the runtime and the other folders it may include.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"text", {}},
    {"io", {"text"}},
    {"net", {"text"}},
    {"loop", {"text"}},
    {"memory", {"text"}},
    {"resources", {"text"}},
    {"dg", {"text", "io", "resources", "screen"}},
    {"screen", {"text", "io", "resources", "dg", "open"}},
    {"open", {"text", "screen"}},
    {"modeler", {"text", "resources"}},
};

// One line for each quoted include of a file under runtime that breaks
// the rule: a folder it may not use, a folder the rule does not know, or a
// header that is neither the runtime's nor the host API's (host/app, say).
std::vector<std::string> LayerFaults(const fs::path& runtime, const fs::path& api) {
    const std::regex include("^\\s*#\\s*include\\s*\"([^\"]+)\"");
    std::vector<std::string> faults;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(runtime)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path relative = fs::relative(entry.path(), runtime);
        if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end())
            continue; // the folder's own CMakeLists.txt
        const std::string folder = relative.begin()->string();
        const auto rule = kMayInclude.find(folder);
        if (rule == kMayInclude.end()) {
            faults.push_back(relative.string() + ": in a folder the rule does not know");
            continue;
        }
        std::istringstream lines(ScratchFolder::ReadPath(entry.path().string()));
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const fs::path header = match[1].str();
            if (fs::exists(api / header))
                continue;
            const std::string used = header.begin()->string();
            if (!fs::exists(runtime / header))
                faults.push_back(relative.string() + ": includes " + header.string() +
                                 ", which is neither the runtime's nor the host API's");
            else if (used != folder && rule->second.count(used) == 0)
                faults.push_back(relative.string() + ": includes " + header.string() + ", and " + folder +
                                 "/ may not use " + used + "/");
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

TEST(RuntimeLayers, EveryFolderIncludesOnlyWhatItStandsOn) {
    const std::vector<std::string> faults = LayerFaults(kSource / "host/runtime", kSource / "host/api");
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(RuntimeLayers, AnIncludeAgainstTheRuleIsFound) {
    ScratchFolder scratch;
    const struct {
        const char* file;
        const char* text;
    } files[] = {
        {"api/platform/text/TextCodec.hpp", ""},
        {"runtime/text/UTF8.hpp", "#include \"platform/text/TextCodec.hpp\"\n"},
        {"runtime/screen/User.hpp", ""},
        {"runtime/dg/Dialog.hpp", "#include \"screen/User.hpp\"\n#include \"text/UTF8.hpp\"\n"},
        // The faults: text/ under io/, io/ using the screen, and a header of
        // the host application.
        {"runtime/text/Codec.cpp", "#include \"text/UTF8.hpp\"\n#  include \"io/Path.hpp\"\n"},
        {"runtime/io/Path.hpp", "#include \"text/UTF8.hpp\"\n#include \"screen/User.hpp\"\n"},
        {"runtime/io/Loader.cpp", "#include \"AddonLoader.hpp\"\n#include <vector>\n"},
    };
    for (const auto& file : files)
        ASSERT_TRUE(scratch.Write(file.file, file.text));
    const std::vector<std::string> faults =
        LayerFaults(scratch.FsPath() / "runtime", scratch.FsPath() / "api");
    const std::set<std::string> found(faults.begin(), faults.end());
    EXPECT_EQ(
        found,
        (std::set<std::string>{
            "text/Codec.cpp: includes io/Path.hpp, and text/ may not use io/",
            "io/Path.hpp: includes screen/User.hpp, and io/ may not use screen/",
            "io/Loader.cpp: includes AddonLoader.hpp, which is neither the runtime's nor the host API's",
        }))
        << Joined(faults);
}

} // namespace
