// The user guides as they ship: real PDF documents beside the bundle, built
// from resources/docs with the pictures of the windows they describe and
// their fonts embedded, read back with poppler's tools, and the installed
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

// Compares each shipped PDF with the text source it was built from, then installs the build and
// lets the installed host open a guide. The first test works out the expected words, title and
// picture count from the source's line markers and sets them against the output of poppler's
// command line tools. Splitting at white space on both sides makes line breaks and page layout
// irrelevant. The second test works in a scratch prefix and drives the installed host with a
// script.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// A file that cannot be opened reads as an empty string, which then shows up as a difference in
// the comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedGuides, AreDocumentsHoldingTheirGuidesText) {
    const std::string pdftotext = FindProgram("pdftotext");
    const std::string pdfinfo = FindProgram("pdfinfo");
    const std::string pdfimages = FindProgram("pdfimages");
    const std::string pdffonts = FindProgram("pdffonts");
    if (pdftotext.empty() || pdfinfo.empty() || pdfimages.empty() || pdffonts.empty())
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

        // The source's words, without the markers of headings and bullets,
        // and its pictures.
        std::vector<std::string> expected;
        std::string title;
        std::size_t pictures = 0;
        std::istringstream lines(ReadFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("@picture ", 0) == 0) {
                ++pictures;
                continue;
            }
            if (line.rfind("@", 0) == 0)
                continue;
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

        // One image per picture; every font embedded.
        const ProgramRun images = RunProgram(pdfimages, {"-list", pdf.string()});
        ASSERT_EQ(images.exitCode, 0) << images.err;
        EXPECT_GT(pictures, 0u);
        EXPECT_EQ(Count(images.out, "\n"), 2 + pictures) << images.out; // below a header of two lines

        // Every picture is printed no wider than the text (A4 less two
        // margins of 64 points), its texts (13 pixels high) at 9 points,
        // or as large as the text's width allows.
        constexpr double kTextWidth = 595.0 - 2 * 64.0;
        std::istringstream imageLines(images.out);
        std::size_t row = 0;
        for (std::string line; std::getline(imageLines, line);) {
            // page num type width height color comp bpc enc interp object ID x-ppi ...
            const std::vector<std::string> columns = Words(line);
            if (row++ < 2 || columns.size() < 13)
                continue;
            SCOPED_TRACE(line);
            const double printed = std::stod(columns[3]) * 72.0 / std::stod(columns[12]);
            const double textPoints = 13.0 * 72.0 / std::stod(columns[12]);
            // pdfimages gives whole pixels per inch: 1 % of leeway.
            EXPECT_LE(printed, kTextWidth * 1.01);
            EXPECT_TRUE(textPoints >= 9.0 * 0.99 || printed >= kTextWidth * 0.99) << textPoints << " points";
        }

        // No page holds a picture alone: every page has text.
        const std::size_t pagesAt = info.out.find("Pages:");
        ASSERT_NE(pagesAt, std::string::npos) << info.out;
        const int pages = std::stoi(info.out.substr(pagesAt + 6));
        EXPECT_GE(pages, 2);
        for (int page = 1; page <= pages; ++page) {
            const std::string number = std::to_string(page);
            const ProgramRun pageText =
                RunProgram(pdftotext, {"-enc", "UTF-8", "-f", number, "-l", number, pdf.string(), "-"});
            EXPECT_GE(Words(pageText.out).size(), 10u) << "page " << page << " is a picture alone";
        }
        const ProgramRun fonts = RunProgram(pdffonts, {pdf.string()});
        ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
        std::istringstream fontLines(fonts.out);
        std::size_t fontCount = 0;
        for (std::string line; std::getline(fontLines, line);) {
            const std::vector<std::string> columns = Words(line);
            // name type [type] encoding emb sub uni object ID: "emb" is the fifth from the end.
            if (fontCount++ < 2 || columns.size() < 7)
                continue;
            EXPECT_EQ(columns[columns.size() - 5], "yes") << line;
        }
        EXPECT_GT(fontCount, 2u) << fonts.out;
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
    // The guides' sources stay out of the installed bundle.
    EXPECT_FALSE(fs::exists(addons / "OrvaSuiteLibrary.bundle/Resources/docs"));

    // The installed host finds the installed add-on by itself, whose About
    // window asks for the installed guide.
    ASSERT_TRUE(prefix.Write("about.txt", "menu 32501\npick 1\nwindow 32500\nclick 7\n"
                                          "expect opened document \"${GUIDES}/02 - Libreria OrvaSuite.pdf\"\n"
                                          "click 1\nquit\n"));
    SettingsFolder settings;
    // GUIDES gives the script's ${GUIDES} its value, so the expected path lies inside the scratch
    // prefix.
    const ProgramRun run =
        RunProgram(prefix / "bin/orva-host", {"--script", prefix / "about.txt"},
                   {settings.Environment(), "ORVA_HOST_LANGUAGE=int", "GUIDES=" + addons.string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
}

} // namespace
