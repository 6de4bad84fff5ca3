// orva-mkpdf typesets any language's text with its fonts embedded, read
// back with poppler's pdftotext; a character no font has, or a guide with a
// mistake, is an error that names its line and writes no document.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "TmuxTerminal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Neither sentence contains a question mark, which the check for '?' in the extracted text depends
// on.
const char kRussian[] = "Съешь же ещё этих мягких французских булок, да выпей чаю.";
const char kJapanese[] = "いろはにほへと、ちりぬるを。日本語の文も正しく組まれます。";

// Makes a PDF from a small guide, then extracts its text and lists its fonts with separate
// programs, so the result is not judged by orva-mkpdf itself. Skipped when either poppler tool is
// missing from the PATH.
TEST(OrvaMkpdf, TypesetsCyrillicAndJapaneseSentencesThatReadBackExactly) {
    const std::string pdftotext = FindProgram("pdftotext");
    const std::string pdffonts = FindProgram("pdffonts");
    if (pdftotext.empty() || pdffonts.empty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    ScratchFolder folder;
    ASSERT_TRUE(folder.Write("guide.txt", std::string("@language rus\n# Руководство\n\n") + kRussian +
                                              "\n\n- " + kJapanese + "\n"));
    const ProgramRun run = RunProgram(ORVA_MKPDF_EXE, {folder / "guide.txt", folder / "guide.pdf"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const ProgramRun text = RunProgram(pdftotext, {"-enc", "UTF-8", folder / "guide.pdf", "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The newline in the search makes the sentence end its line, and since the sentence itself
    // holds none, it must come back unwrapped.
    EXPECT_NE(text.out.find(std::string(kRussian) + "\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(std::string(kJapanese) + "\n"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('?'), std::string::npos) << text.out;

    // Both families are in the document, embedded.
    const ProgramRun fonts = RunProgram(pdffonts, {folder / "guide.pdf"});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    EXPECT_NE(fonts.out.find("DejaVuSans"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("VL-Gothic"), std::string::npos) << fonts.out;
    // pdffonts prints yes or no for embedded, subset and Unicode map, so a single "no" in these
    // columns fails the test.
    EXPECT_EQ(fonts.out.find(" no "), std::string::npos) << fonts.out;
}

TEST(OrvaMkpdf, RefusesAGuideItCannotTypesetAndWritesNothing) {
    const struct {
        const char* name;
        std::string guide;
        // Passed before the two paths. Without --pictures, the guide with the absent picture would
        // stop at the earlier complaint about the folder.
        std::vector<std::string> options;
        // Matched as a substring, so a message may go on after the words given here.
        const char* says;
    } cases[] = {
        {"a character no font has",
         "# Title\n\nLinear B: \xF0\x90\x80\x80.\n",
         {},
         "guide.txt:3: U+10000 “\xF0\x90\x80\x80” is in none of the guides' fonts (DejaVu Sans, VL Gothic)"},
        {"bytes that are no UTF-8", "# Title\n\nCaf\xE9\n", {}, "guide.txt:3: the line is not UTF-8 text"},
        {"an unknown line", "# Title\n@font Times\n", {}, "guide.txt:2: “@font” is not understood"},
        {"a language given late",
         "# Title\n@language ita\n",
         {},
         "guide.txt:2: the language is given once, before the text"},
        {"a picture without its folder",
         "# Title\n@picture about-32500\n",
         {},
         "guide.txt:2: the guide shows pictures: give their folder with --pictures"},
        {"a picture that is not there",
         "# Title\n@picture about-32500\n",
         {"--pictures", "/nonexistent"},
         "guide.txt:2: cannot read the picture /nonexistent/int/about-32500.png"},
        {"a picture name that is no file name",
         "# Title\n@picture ../x\n",
         {},
         "guide.txt:2: a picture is named by letters, digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no earlier output can be mistaken for this run's.
        ScratchFolder folder;
        ASSERT_TRUE(folder.Write("guide.txt", c.guide));
        std::vector<std::string> args = c.options;
        args.push_back(folder / "guide.txt");
        args.push_back(folder / "guide.pdf");
        const ProgramRun run = RunProgram(ORVA_MKPDF_EXE, args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The first newline must be the last byte, so there is exactly one line. Empty output
        // would pass here, as npos equals 0 - 1 in size_t, but the check above already fails it.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_FALSE(folder.Exists("guide.pdf"));
        EXPECT_FALSE(folder.Exists("guide.pdf.partial"));
    }
}

} // namespace
