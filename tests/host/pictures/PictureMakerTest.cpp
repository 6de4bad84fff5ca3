// orva-pictures as a translator runs it, against the built add-on: every
// window of the tour in every language, each picture as large as its
// window, an index of them all, and the fit check, which passes on the
// add-on's own resources and finds what a faulty resource gets wrong; against
// a probe add-on of the validator's, whose menus it explores; the texts of
// each picture and where they stand; the translators' pages.
#include "PictureTexts.hpp"
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "dg/DialogResourceReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// The save dialog opens on a documents folder of the tour's own, drawn
// under a neutral home: made by two users on two machines (another home,
// another folder for scratch files), the pictures are the same to the byte.
TEST(PictureMaker, TheSaveDialogShowsTheSameNeutralFolderOnEveryMachine) {
    std::string pictures[2];
    for (int run = 0; run < 2; ++run) {
        ScratchFolder machine;
        ASSERT_TRUE(machine.MakeFolder("home"));
        ASSERT_TRUE(machine.MakeFolder("home/Documents"));
        ASSERT_TRUE(machine.MakeFolder("tmp"));
        const std::string out = machine / "pictures";
        const ProgramRun made =
            RunProgram(ORVA_PICTURES_EXE, {"--language", "ita", out},
                       {"HOME=" + machine / "home", "XDG_CONFIG_HOME=" + machine / "home/.config",
                        "TMPDIR=" + machine / "tmp"});
        ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
        pictures[run] = ScratchFolder::ReadPath(out + "/ita/information-save.png");
        ASSERT_FALSE(pictures[run].empty());
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the save dialog's picture differs between machines";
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
    // The tour's 22, and what exploring the menus met besides.
    EXPECT_NE(run.out.find("orva-pictures: 33 pictures in 2 languages, 3 findings"), std::string::npos)
        << run.out;
}

// Any add-on: its menus explored as the validator explores them, in every
// language its bundle has, each window named by the menu item that led to
// it, drawn at its size and fit-checked.
TEST(PictureMaker, ExploresTheMenusOfAnyAddonInEveryLanguageItsBundleHas) {
    ScratchFolder scratch;
    const fs::path bundle = scratch.FsPath() / "ProbeSound.bundle";
    fs::copy(ORVA_PROBE_BUNDLE, bundle, fs::copy_options::recursive);
    // Five languages only: the Japanese and Russian lists go, the kit's too.
    for (const fs::directory_entry& file : fs::directory_iterator(bundle / "Resources/strings")) {
        const std::string name = file.path().filename().string();
        if (name == "jap.txt" || name == "rus.txt" || name == "kit-32715.txt" || name == "kit-32716.txt")
            fs::remove(file.path());
    }
    const ProgramRun run =
        RunProgram(ORVA_PICTURES_EXE, {"--addon", bundle.string(), "--strict", scratch / "out"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find(" pictures in 5 languages, 0 findings"), std::string::npos) << run.out;
    const std::string index = Read(scratch.FsPath() / "out/index.html");
    for (const char* language : {"ita", "int", "fra", "ger", "spa"}) {
        SCOPED_TRACE(language);
        // The greeting's alert, the update check's window and its 404
        // alert, the probe's own window at its size (420 × 100).
        for (const char* name : {"menu1-item1-alert", "menu1-item2-32755", "menu1-item2-alert"}) {
            const std::string file = std::string(language) + "/" + name + ".png";
            EXPECT_GT(PngSize(scratch.FsPath() / "out" / file).first, 0) << file;
            EXPECT_NE(index.find("<img src=\"" + file + "\""), std::string::npos) << file;
        }
        EXPECT_EQ(PngSize(scratch.FsPath() / "out" / language / "menu1-item3-32600.png"),
                  std::make_pair(420, kTitleBarHeight + 100));
    }
    EXPECT_FALSE(fs::exists(scratch.FsPath() / "out/jap"));
    EXPECT_EQ(index.find("about-32500"), std::string::npos); // the library's tour is the library's
    EXPECT_NE(index.find("window 32600 “À propos de la sonde”"), std::string::npos);

    // Its fit check on the windows it reached: a French line too long.
    const ProgramRun tooWide =
        RunProgram(ORVA_PICTURES_EXE, {"--addon", ORVA_PROBES "/ProbeTooWide.bundle", "--language", "fra",
                                       "--language", "int", "--strict", scratch / "too-wide"});
    EXPECT_EQ(tooWide.exitCode, 1) << tooWide.out << tooWide.err;
    EXPECT_TRUE(std::regex_search(tooWide.out, std::regex("fra  window 32600 “À propos de la sonde”, item 2: "
                                                          "the text is [0-9]+ px wider than its item")))
        << tooWide.out;
    EXPECT_EQ(tooWide.out.find("int  window"), std::string::npos) << tooWide.out;
}

// The page for French translators: a text French lacks marked beside the
// About window with its button outlined, a text with markup in it set as
// text, a heading too long marked as not fitting; pictures.json tells
// where the button stands.
TEST(PictureMaker, APageForTranslatorsSetsEachTextBesideItsPictureAsText) {
    ScratchFolder scratch;
    const fs::path bundle = scratch.FsPath() / "OrvaSuiteLibrary.bundle";
    fs::copy(ORVA_ADDON_BUNDLE, bundle, fs::copy_options::recursive);
    std::string french = Read(bundle / "Resources/strings/fra.txt");
    const std::string italianGuide = "13 \"Guide de l’utilisateur (italien)\"\n";
    const std::string englishGuide = "14 \"Guide de l’utilisateur (anglais)\"";
    ASSERT_NE(french.find(italianGuide), std::string::npos);
    ASSERT_NE(french.find(englishGuide), std::string::npos);
    french.erase(french.find(italianGuide), italianGuide.size());
    french.replace(french.find(englishGuide), englishGuide.size(),
                   "14 \"<b>Guide</b> & <img src=x onerror=alert(1)> “anglais”\"");
    ASSERT_TRUE(scratch.Write("OrvaSuiteLibrary.bundle/Resources/strings/fra.txt", french));
    std::string dialogs = Read(bundle / "Resources/dialogs.txt");
    const std::string heading = "    text fra \"Informations pour une demande d’assistance\"";
    ASSERT_NE(dialogs.find(heading), std::string::npos);
    dialogs.replace(dialogs.find(heading), heading.size(),
                    "    text fra \"Informations dont le service d’assistance a besoin pour répondre à une "
                    "demande d’assistance\"");
    ASSERT_TRUE(scratch.Write("OrvaSuiteLibrary.bundle/Resources/dialogs.txt", dialogs));

    const ProgramRun run = RunProgram(ORVA_PICTURES_EXE, {"--addon", bundle.string(), "--language", "fra",
                                                          "--translators", scratch / "out"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string page = Read(scratch.FsPath() / "out/translate-fra.html");
    auto row = [&](const std::string& context) {
        const std::size_t begin = page.find("<tr id=\"" + context + "\"");
        return begin == std::string::npos ? std::string()
                                          : page.substr(begin, page.find("</tr>", begin) - begin);
    };
    // The About window is 960 px wide, shown at 480: its button 6 (20, 466,
    // 260 × 28 below a title bar of 28) at half its size.
    const std::string missing = row("32530:13");
    EXPECT_NE(missing.find(" class=\"missing\""), std::string::npos) << missing;
    EXPECT_NE(missing.find("missing: the add-on shows the international text instead"), std::string::npos);
    EXPECT_NE(missing.find("<img src=\"fra/about-32500.png\" width=\"480\" height=\"269\""),
              std::string::npos)
        << missing;
    EXPECT_NE(
        missing.find("<div class=\"outline\" style=\"left: 10px; top: 247px; width: 130px; height: 14px\">"),
        std::string::npos)
        << missing;
    const std::string markup = row("32530:14");
    EXPECT_NE(markup.find("&lt;b&gt;Guide&lt;/b&gt; &amp; &lt;img src=x onerror=alert(1)&gt; “anglais”"),
              std::string::npos)
        << markup;
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<img src=x"), std::string::npos);
    const std::string tooLong = row("dialog:32501:9");
    EXPECT_NE(tooLong.find("does not fit its item in window 32501 “OrvaSuiteLibrary”: item 9 (text)"),
              std::string::npos)
        << tooLong;
    EXPECT_NE(tooLong.find("<div class=\"outline cut\""), std::string::npos);

    orva::translation::PictureSet pictures;
    std::string error;
    ASSERT_TRUE(orva::translation::ReadPictureTexts((scratch.FsPath() / "out/pictures.json").string(),
                                                    pictures, error))
        << error;
    const auto about =
        std::find_if(pictures.pictures.begin(), pictures.pictures.end(),
                     [](const orva::translation::PictureRecord& p) { return p.key == "about-32500"; });
    ASSERT_NE(about, pictures.pictures.end());
    EXPECT_EQ(about->file, "fra/about-32500.png");
    const auto button = std::find_if(about->texts.begin(), about->texts.end(),
                                     [](const orva::translation::PictureText& t) { return t.item == 6; });
    ASSERT_NE(button, about->texts.end());
    EXPECT_EQ(button->text, "User guide (Italian)");
    EXPECT_EQ(std::vector<int>({button->x, button->y, button->width, button->height}),
              std::vector<int>({20, 494, 260, 28}));
}

TEST(PictureMaker, RefusesWhatItCannotDo) {
    ScratchFolder out;
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    } cases[] = {
        {{}, 2, "orva-pictures: FOLDER is required"},
        {{"--language", "xyz", out.Path()}, 2, "“xyz” is no language"},
        {{"--bogus", out.Path()}, 2, "unknown option '--bogus'"},
        {{"--addon", out / "nothing.bundle", out.Path()}, 3, "there is no add-on bundle at"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(ORVA_PICTURES_EXE, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

} // namespace
