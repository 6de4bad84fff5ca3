// The developers' guide shows the example add-on as it is: every file it
// shows whole is the example's file, byte for byte, every other piece of
// C++ is cut from one of them (or from the kit's own sources, where the
// guide shows how the kit does a thing), and it leaves out only what a
// first add-on can do without (the other languages' texts, the script it
// plays beside the library add-on).
#include "GuideBlocks.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kExample = ORVA_SOURCE_DIR "/examples/hello-addon";

std::string Guide() {
    return ScratchFolder::ReadPath(ORVA_SOURCE_DIR "/docs/ADDON-GUIDE.md");
}

TEST(AddonGuide, ShowsTheExamplesFilesAsTheyAre) {
    std::set<std::string> shown;
    for (const guide::CodeBlock& block : guide::CodeBlocks(Guide())) {
        if (block.file.empty())
            continue;
        SCOPED_TRACE(block.file);
        EXPECT_TRUE(shown.insert(block.file).second) << "shown twice";
        EXPECT_EQ(block.text, ScratchFolder::ReadPath(kExample + "/" + block.file));
    }
    // Every file of the example, but the translations and the script beside
    // the library add-on.
    const std::set<std::string> leftOut = {"resources/strings/ita.txt", "resources/strings/fra.txt",
                                           "resources/strings/ger.txt", "resources/strings/spa.txt",
                                           "resources/strings/jap.txt", "resources/strings/rus.txt",
                                           "with-library.script"};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kExample)) {
        if (!entry.is_regular_file())
            continue;
        const std::string file = entry.path().lexically_relative(kExample).string();
        EXPECT_EQ(shown.count(file) + leftOut.count(file), 1u) << file;
    }
}

TEST(AddonGuide, CutsEveryOtherPieceOfCodeFromTheExample) {
    std::string sources;
    for (const std::string& folder : {kExample + "/src", std::string(ORVA_SOURCE_DIR "/kit")})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            sources += ScratchFolder::ReadPath(entry.path().string()) + "\n";
    std::size_t pieces = 0;
    for (const guide::CodeBlock& block : guide::CodeBlocks(Guide()))
        if (block.file.empty() && block.language == "cpp") {
            ++pieces;
            EXPECT_NE(sources.find(block.text), std::string::npos) << block.text;
        }
    EXPECT_GE(pieces, 3u);
}

TEST(AddonGuide, NamesItsFirstBuildAndTheHeadersAnAddonIncludes) {
    const std::string text = Guide();
    EXPECT_EQ(
        guide::MarkedCommands(text, "first build"),
        (std::vector<std::string>{"cmake -S . -B build -DCMAKE_PREFIX_PATH=~/orva-kit   # not needed for "
                                  "the packages",
                                  "cmake --build build"}));
    const std::size_t headers = text.find("## The headers an add-on includes");
    ASSERT_NE(headers, std::string::npos);
    EXPECT_EQ(text.find("\n## ") + 1, headers) << "the first section";
    const std::string list = text.substr(headers, text.find("\n## ", headers + 1) - headers);
    // Every header the example includes is in the list, and the save
    // dialog's file types.
    std::set<std::string> included = {"FTM.hpp"};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kExample + "/src")) {
        std::istringstream lines(ScratchFolder::ReadPath(entry.path().string()));
        for (std::string line; std::getline(lines, line);) {
            const std::string directive = "#include \"";
            if (line.rfind(directive, 0) != 0 || line.find('"', directive.size()) == std::string::npos)
                continue;
            const std::string header =
                line.substr(directive.size(), line.find('"', directive.size()) - directive.size());
            // The example's own headers are its files, shown whole.
            if (!fs::exists(kExample + "/src/" + header))
                included.insert(header);
        }
    }
    EXPECT_GE(included.size(), 8u);
    for (const std::string& header : included)
        EXPECT_NE(list.find("`" + header + "`"), std::string::npos) << header;
}

} // namespace
