// orva-pictures as a translator runs it, against the built add-on: every
// window of the tour in every language, each picture as large as its
// window, an index of them all, and the fit check, which passes on the
// add-on's own resources and finds what a faulty resource gets wrong.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "dg/DialogResourceReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

const char* const kLanguages[] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};
constexpr int kTitleBarHeight = 28;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size in a PNG file's header, or (-1, -1) when it is no PNG.
std::pair<int, int> PngSize(const fs::path& path) {
    const std::string bytes = Read(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {-1, -1};
    auto number = [&](std::size_t at) {
        int n = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            n = (n << 8) | static_cast<unsigned char>(bytes[i]);
        return n;
    };
    return {number(16), number(20)};
}

// The pictures of windows the tour makes, with the dialog resource each shows.
const std::map<std::string, short> kWindows = {
    {"about-32500", 32500},           {"language-32734", 32734},          {"information-32501", 32501},
    {"update-checking-32755", 32755}, {"update-up-to-date-32755", 32755}, {"update-available-32755", 32755},
};
const char* const kHostDialogs[] = {"about-alert", "information-save", "information-alert",
                                    "information-alert-2", "update-failure-alert"};

TEST(PictureMaker, DrawsEveryWindowInEveryLanguageAtItsSizeAndTheAddonsTextsFit) {
    ScratchFolder out;
    const ProgramRun run = RunProgram(ORVA_PICTURES_EXE, {"--strict", out.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("0 findings"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    orva::dg::DialogResourceTable dialogs;
    orva::dg::ResourceError error;
    ASSERT_TRUE(orva::dg::ParseDialogResources(Read(fs::path(ORVA_ADDON_BUNDLE) / "Resources/dialogs.txt"),
                                               dialogs, error));
    const std::string index = Read(out.FsPath() / "index.html");
    for (const char* language : kLanguages) {
        for (const auto& [name, resource] : kWindows) {
            const std::string file = std::string(language) + "/" + name + ".png";
            SCOPED_TRACE(file);
            const orva::dg::DialogResource& dialog = dialogs.at(resource);
            EXPECT_EQ(PngSize(out.FsPath() / file),
                      std::make_pair(int{dialog.width}, kTitleBarHeight + dialog.height));
            EXPECT_NE(index.find("<img src=\"" + file + "\""), std::string::npos);
        }
        for (const char* name : kHostDialogs) {
            const std::string file = std::string(language) + "/" + name + ".png";
            SCOPED_TRACE(file);
            EXPECT_GT(PngSize(out.FsPath() / file).first, 0);
            EXPECT_NE(index.find("<img src=\"" + file + "\""), std::string::npos);
        }
        EXPECT_NE(index.find("<th>" + std::string(language) + "</th>"), std::string::npos);
    }
    // Each picture shows its window's number and title: the Information
    // window in German, the About window in Italian.
    EXPECT_NE(index.find("window 32501 “OrvaSuiteLibrary”"), std::string::npos);
    EXPECT_NE(index.find("window 32500 “Informazioni su Libreria OrvaSuite”"), std::string::npos);
    // A manual check shows its window from the start, as its user sees it.
    EXPECT_EQ(index.find("(open, not shown)"), std::string::npos);
}

TEST(PictureMaker, FindsATextTooLongAndItemsThatOverlapWithTheirItemAndLanguage) {
    ScratchFolder scratch;
    const fs::path bundle = scratch.FsPath() / "OrvaSuiteLibrary.bundle";
    fs::copy(ORVA_ADDON_BUNDLE, bundle, fs::copy_options::recursive);
    std::string dialogs = Read(bundle / "Resources/dialogs.txt");
    // The heading of the Information window far too long in French alone,
    // and its support button moved over its save button.
    const std::string heading = "    text fra \"Informations pour une demande d’assistance\"";
    const std::string support = "item 15 button 20 459 200 28";
    ASSERT_NE(dialogs.find(heading), std::string::npos);
    ASSERT_NE(dialogs.find(support), std::string::npos);
    dialogs.replace(
        dialogs.find(heading), heading.size(),
        "    text fra \"Informations dont le service d’assistance a besoin pour répondre à une demande "
        "d’assistance\"");
    dialogs.replace(dialogs.find(support), support.size(), "item 15 button 150 459 200 28");
    ASSERT_TRUE(scratch.Write("OrvaSuiteLibrary.bundle/Resources/dialogs.txt", dialogs));

    const ProgramRun run =
        RunProgram(ORVA_PICTURES_EXE, {"--addon", bundle.string(), "--language", "int", "--language", "fra",
                                       "--strict", scratch / "pictures"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The French heading, by how much; its item is 549 px wide.
    std::smatch tooLong;
    ASSERT_TRUE(
        std::regex_search(run.out, tooLong,
                          std::regex("fra  window 32501 “OrvaSuiteLibrary”, item 9: the text is ([0-9]+) px "
                                     "wider than its item \\(([0-9]+) px of text in 549 px\\)\n")))
        << run.out;
    EXPECT_GT(std::stoi(tooLong[1]), 0);
    EXPECT_EQ(std::stoi(tooLong[2]) - 549, std::stoi(tooLong[1]));
    EXPECT_EQ(run.out.find("int  window 32501 “OrvaSuiteLibrary”, item 9:"), std::string::npos) << run.out;
    for (const char* language : {"int", "fra"})
        EXPECT_NE(
            run.out.find(std::string(language) +
                         "  window 32501 “OrvaSuiteLibrary”, item 16: overlaps item 15 by 120 × 28 px\n"),
            std::string::npos)
            << run.out;
    EXPECT_NE(run.out.find("orva-pictures: 22 pictures in 2 languages, 3 findings"), std::string::npos)
        << run.out;
}

TEST(PictureMaker, RefusesWhatItCannotDo) {
    ScratchFolder out;
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{}, 2, "usage: orva-pictures"},
        {{"--language", "xyz", out.Path()}, 2, "“xyz” is no language"},
        {{"--bogus", out.Path()}, 2, "unexpected “--bogus”"},
        {{"--addon", out / "nothing.bundle", out.Path()}, 3, "there is no add-on bundle at"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(ORVA_PICTURES_EXE, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
