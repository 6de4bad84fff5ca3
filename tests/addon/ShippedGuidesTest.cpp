// The user guides as they ship: real PDF documents beside the bundle, built
// from resources/docs and read back with poppler's tools, and the installed
// host, bundle and guides working together.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "SettingsFolder.hpp"
#include "TmuxTerminal.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedGuides, AreDocumentsHoldingTheirGuidesText) {
    const std::string pdftotext = FindProgram("pdftotext");
    const std::string pdfinfo = FindProgram("pdfinfo");
    if (pdftotext.empty() || pdfinfo.empty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    const fs::path beside = fs::path(ORVA_ADDON_BUNDLE).parent_path();
    std::size_t guides = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(ORVA_GUIDES_DIR)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++guides;
        const fs::path pdf = beside / (entry.path().stem().string() + ".pdf");
        SCOPED_TRACE(pdf.string());
        ASSERT_TRUE(fs::exists(pdf));

        // The source's words, without the markers of headings and bullets.
        std::vector<std::string> expected;
        std::string title;
        std::istringstream lines(ReadFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("# ", 0) == 0) {
                line = line.substr(2);
                if (title.empty())
                    title = line;
            } else if (line.rfind("- ", 0) == 0) {
                line = line.substr(2);
            }
            for (const std::string& word : Words(line))
                expected.push_back(word);
        }

        const ProgramRun info = RunProgram(pdfinfo, {pdf.string()});
        ASSERT_EQ(info.exitCode, 0) << info.err;
        EXPECT_NE(info.out.find("Title:           " + title + "\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info.out;

        const ProgramRun text = RunProgram(pdftotext, {"-enc", "UTF-8", pdf.string(), "-"});
        ASSERT_EQ(text.exitCode, 0) << text.err;
        std::vector<std::string> seen;
        for (const std::string& word : Words(text.out))
            if (word != "•")
                seen.push_back(word);
        EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(guides, 2u);
}

TEST(ShippedGuides, AreInstalledBesideTheBundleThatTheInstalledHostRuns) {
    ScratchFolder prefix;
    const ProgramRun install =
        RunProgram(ORVA_CMAKE, {"--install", ORVA_BUILD_DIR, "--prefix", prefix.Path()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    const fs::path addons = fs::path(prefix.Path()) / ORVA_INSTALL_ADDONS_DIR;
    for (const char* file :
         {"01 - Libreria OrvaSuite.pdf", "02 - Libreria OrvaSuite.pdf",
          "OrvaSuiteLibrary.bundle/OrvaSuiteLibrary.so", "OrvaSuiteLibrary.bundle/Resources/dialogs.txt"})
        EXPECT_TRUE(fs::exists(addons / file)) << file;
    EXPECT_FALSE(fs::exists(addons / "OrvaSuiteLibrary.bundle/Resources/docs"));

    // The installed host finds the installed add-on by itself, whose About
    // window asks for the installed guide.
    ASSERT_TRUE(prefix.Write("about.txt", "menu 32501\npick 1\nwindow 32500\nclick 7\n"
                                          "expect opened document \"${GUIDES}/02 - Libreria OrvaSuite.pdf\"\n"
                                          "click 1\nquit\n"));
    SettingsFolder settings;
    const ProgramRun run =
        RunProgram(prefix / "bin/orva-host", {"--script", prefix / "about.txt"},
                   {settings.Environment(), "ORVA_HOST_LANGUAGE=int", "GUIDES=" + addons.string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
}

} // namespace
