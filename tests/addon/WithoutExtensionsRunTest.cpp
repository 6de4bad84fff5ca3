// The add-on built against the host application's API alone
// (ORVA_HOST_EXTENSIONS=OFF), run in orva-host through every menu command,
// in two languages that are not the host's. orva-host offers its extensions;
// this add-on does not use them: the fixed texts of its dialogs come in the
// host's language while the texts it sets come in its own, and the menu's
// title stays as it was registered when the items are relabelled. The
// add-on's own texts come from the bundle's string files.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "SettingsFolder.hpp"
#include "TestHttpServer.hpp"
#include "resources/ResourceReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using OrvaTest::TestHttpServer;

const char kFirstGuide[] = "01 - Libreria OrvaSuite.pdf";
const char kSecondGuide[] = "02 - Libreria OrvaSuite.pdf";
const char kVersionsPath[] = "/update_plugins/versions16.txt";
const char kSameRelease[] = "* OrvaSuite\r\nOrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\r\n";

const char* const kSuffixes[] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};

// The fixed texts of the dialog resources that the script looks at, in the
// host's language.
struct FixedTexts {
    const char* supportHeading;  // Information, item 9
    const char* languageNote;    // language dialog, item 5
    const char* checkingUpdates; // update result, item 3 until the result
};

struct TourCase {
    const char* name;
    short language;   // the add-on's at the start
    short chosen;     // the language picked in the language dialog
    short chosenRow;  // its row there ("ita int": Italian first)
    const char* host; // ORVA_HOST_LANGUAGE
    FixedTexts fixed;
};

const TourCase kTours[] = {
    {"ItalianOnAGermanHost",
     0,
     1,
     2,
     "ger",
     {"Angaben für eine Supportanfrage", "Sprache der Texte des Add-ons", "Suche nach Updates läuft…"}},
    {"EnglishOnAFrenchHost",
     1,
     0,
     1,
     "fra",
     {"Informations pour une demande d’assistance", "Langue des textes de l’add-on",
      "Recherche des mises à jour en cours…"}},
};

void PrintTo(const TourCase& c, std::ostream* os) {
    *os << c.name;
}

// A text as a script writes it, in double quotes.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

class WithoutExtensionsRun : public testing::TestWithParam<TourCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(orva::LoadStringResources(std::string(ORVA_WITHOUT_EXTENSIONS_BUNDLE) + "/Resources",
                                              strings, error))
            << error;
        ASSERT_TRUE(scratch.IsValid());
    }

    std::string Entry(int list, int entry) const {
        const GS::UniString* text = strings.Find(static_cast<short>(list), entry);
        return text != nullptr ? text->ToUTF8() : "<missing>";
    }
    std::string MenuTitle(short language) const { return Entry(32500 + language, 1); }
    std::string MenuItem(short language, int item) const { return Entry(32510 + language, item); }
    std::string Own(short language, int entry) const { return Entry(32530 + language, entry); }
    std::string Common(short language, int entry) const { return Entry(32710 + language, entry); }

    // The bundle in an add-ons folder of the test's own, with the guides
    // beside it that the About window opens.
    std::string Installed() const {
        const fs::path folder = scratch.FsPath() / "AddOns";
        const fs::path bundle = folder / fs::path(ORVA_WITHOUT_EXTENSIONS_BUNDLE).filename();
        fs::create_directories(folder);
        fs::copy(ORVA_WITHOUT_EXTENSIONS_BUNDLE, bundle, fs::copy_options::recursive);
        for (const char* guide : {kFirstGuide, kSecondGuide})
            fs::copy_file(fs::path(ORVA_ADDON_BUNDLE).parent_path() / guide, folder / guide);
        return bundle.string();
    }

    std::string Tour(const TourCase& c) const {
        const short l = c.language;
        const std::string menu = std::to_string(32500 + l);
        std::string s;
        s += "menu " + menu + "\n";
        s += "expect title " + Quoted(MenuTitle(l)) + "\n";
        s += "expect item 1 text " + Quoted(MenuItem(l, 1)) + "\n";

        // About: the add-on's texts, and the first guide.
        s += "pick 1\nwindow 32500\n";
        s += "expect title " + Quoted(Own(l, 4)) + "\n";
        s += "expect item 6 text " + Quoted(Own(l, 13)) + "\n";
        s += "click 6\n";
        s += "expect opened document " + Quoted(std::string("${ADDONS}/") + kFirstGuide) + "\n";
        s += "click 1\nexpect no window 32500\n";

        // The first command switched the automatic check on; the switch
        // turns it off.
        s += "menu " + menu + "\nexpect item 4 checked\npick 4\nexpect item 4 unchecked\n";

        // Check for updates: the window's fixed text in the host's language
        // until the add-on writes the result in its own.
        s += "pick 3\nwindow 32755\n";
        s += "expect item 3 text " + Quoted(c.fixed.checkingUpdates) + "\n";
        s += "wait 20\n";
        s += "expect item 3 text " + Quoted(Common(l, 35)) + "\n";
        s += "expect item 4 text " + Quoted(Replaced(Common(l, 80), "ADDONNAME", "OrvaSuiteLibrary")) + "\n";
        s += "click 2\nexpect no window 32755\n";

        // Information: the fixed heading in the host's language, the add-on's
        // buttons in its own; the report saved and the support page asked for.
        s += "menu " + menu + "\npick 5\nwindow 32501\n";
        s += "expect item 9 text " + Quoted(c.fixed.supportHeading) + "\n";
        s += "expect item 2 text " + Quoted(Common(l, 5)) + "\n";
        s += "expect item 16 text " + Quoted(Own(l, 20)) + "\n";
        s += "click 16\nsave\n";
        s += "expect name " + Quoted(Own(l, 21)) + "\n";
        s += "choose \"${REPORTS}/report.txt\"\n";
        s += "window 32501\nclick 15\n";
        s += "expect opened address \"${ORVA_UPDATE_SERVER}/update/update.html\"\n";
        s += "click 1\nexpect no window 32501\n";

        // Language: the preview changes the texts the add-on sets, not the
        // resource's fixed note; OK relabels the items under the registered
        // title.
        s += "menu " + menu + "\npick 2\nwindow 32734\n";
        s += "expect item 5 text " + Quoted(c.fixed.languageNote) + "\n";
        s += "expect item 2 text " + Quoted(Common(l, 5)) + "\n";
        s += "select 3 " + std::to_string(c.chosenRow) + "\n";
        s += "expect item 2 text " + Quoted(Common(c.chosen, 5)) + "\n";
        s += "expect item 6 text " + Quoted(Common(c.chosen, 65)) + "\n";
        s += "expect item 5 text " + Quoted(c.fixed.languageNote) + "\n";
        s += "click 1\nexpect no window 32734\n";
        s += "menu " + menu + "\n";
        s += "expect title " + Quoted(MenuTitle(l)) + "\n";
        for (int item = 1; item <= 5; ++item)
            s += "expect item " + std::to_string(item) + " text " + Quoted(MenuItem(c.chosen, item)) + "\n";
        s += "expect opened nothing\nquit\n";
        return s;
    }

    orva::StringResources strings;
    ScratchFolder scratch;
};

TEST_P(WithoutExtensionsRun, EveryMenuCommandInTheAddonsLanguage) {
    const TourCase& c = GetParam();
    ASSERT_NE(MenuTitle(c.language), MenuTitle(c.chosen));
    TestHttpServer server;
    server.Serve(kVersionsPath, TestHttpServer::Body(200, kSameRelease));
    SettingsFolder settings(std::string("$Language_str: ") + kSuffixes[c.language] + "\n");
    const std::string bundle = Installed();
    ASSERT_TRUE(scratch.MakeFolder("reports"));
    ASSERT_TRUE(scratch.Write("tour.script", Tour(c)));

    const ProgramRun run =
        RunProgram(ORVA_HOST_EXE, {"--addon", bundle, "--script", scratch / "tour.script"},
                   {settings.Environment(), std::string("ORVA_HOST_LANGUAGE=") + c.host,
                    "ORVA_UPDATE_SERVER=" + server.Url(""),
                    "ADDONS=" + fs::path(bundle).parent_path().string(), "REPORTS=" + (scratch / "reports")});

    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET /update_plugins/versions16.txt HTTP/1.1"});
    const std::string report = scratch.Read("reports/report.txt");
    EXPECT_EQ(report.rfind("OrvaSuiteLibrary\n", 0), 0u) << report;
    // The choice is stored: the next run starts in it.
    const std::string own = settings.Own();
    EXPECT_EQ(own.rfind(std::string("$Language_str: ") + kSuffixes[c.chosen] + "\n", 0), 0u) << own;
    EXPECT_NE(own.find("$AutoUpdate: 0\n"), std::string::npos) << own;
}

INSTANTIATE_TEST_SUITE_P(Tours, WithoutExtensionsRun, testing::ValuesIn(kTours),
                         [](const testing::TestParamInfo<TourCase>& info) { return info.param.name; });

} // namespace
