// orva-host --script: scripts played against the built add-on, what they
// leave in the settings file, and how a step that does not hold is told.
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

const char kTranscriptStart[] = "OrvaSuiteLibrary 22.0 (AC220)\n┌─ Menu 32501 “OrvaSuite Library”\n";

struct ScriptCase {
    const char* name;
    const char* stored; // the add-on's settings file before
    std::string script;
    int exitCode;
    std::string storedAfter;        // T stands for the time of a check the run started
    std::string err;                // the whole of it; FILE stands for the script's path
    std::vector<std::string> shown; // in the transcript, in this order
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

const ScriptCase kScriptCases[] = {
    // A last check in the future (2100) keeps the automatic check that
    // follows the first command from downloading anything.
    {"the switch picked once, from off",
     "$AutoUpdate: 0\n$LastUpdateCheck_220: 4102444800\n",
     "menu 32501\nexpect item 4 unchecked\npick 4\nexpect item 4 checked\n",
     0,
     "$AutoUpdate: 1\n$LastUpdateCheck_220: 4102444800\n",
     "",
     {"│    4    Automatic update check\n", "▶ line 3: pick 4\n", "│    4  ✓ Automatic update check\n",
      "The script has finished: every step held.\n"}},
    {"a number that leaves the mark as the menu has it",
     "$AutoUpdate: 2\n$LastUpdateCheck_220: 4102444800\n",
     "menu 32501\nexpect item 4 unchecked\npick 4\nexpect item 4 checked\npick 4\n",
     0,
     "$AutoUpdate: 0\n$LastUpdateCheck_220: 4102444800\n",
     "",
     {}},
    {"the stored language decides the menu",
     "$Language_str: ger\n",
     "menu \"OrvaSuite-Bibliothek\"\nexpect item 1 text \"Über die OrvaSuite-Bibliothek…\"\n"
     "expect item 4 text \"Automatische Update-Suche\"\npick 4\nexpect item 4 unchecked\n",
     0,
     "$Language_str: ger\n$AutoUpdate: 0\n",
     "",
     {"┌─ Menu 32503 “OrvaSuite-Bibliothek”\n"}},
    // The first command's automatic check only switches itself on, the
    // first time.
    {"the first command switches the automatic check on",
     "",
     "menu 32501\npick 1\nwindow 32500\nclick 1\nmenu 32501\nexpect item 4 checked\n",
     0,
     "$AutoUpdate: 1\n",
     "",
     {"▶ line 2: pick 1\n", "▶ line 4: click 1\n"}},
    // The preview shows the whole window in the language chosen, the fixed
    // note of the resource too; after OK the menu's title follows as well.
    {"the language dialog: OK on another language relabels the menu",
     "",
     "menu 32501\npick 2\nwindow 32734\nexpect title \"OrvaSuiteLibrary\"\nexpect size 483 282\n"
     "expect item 3 rows 2\nexpect item 3 selected 2\nexpect item 3 row 1 icon 32758\n"
     "expect item 3 row 2 icon 32759\nexpect item 2 text \"Cancel\"\nexpect focus none\n"
     "expect item 5 text \"Language of the add-on’s texts\"\n"
     "select 3 1\nexpect item 2 text \"Annulla\"\nexpect item 5 text \"Lingua dei testi dell’add-on\"\n"
     "click 1\nexpect no window 32734\n"
     "menu 32501\nexpect title \"Libreria OrvaSuite\"\n"
     "expect item 1 text \"Informazioni su Libreria OrvaSuite…\"\nexpect item 2 text \"Lingua…\"\n",
     0,
     "$Language_str: ita\n$AutoUpdate: 1\n",
     "",
     {"▶ line 2: pick 2\n", "▶ line 13: select 3 1\n", "▶ line 16: click 1\n",
      "┌─ Menu 32501 “Libreria OrvaSuite”\n"}},
    // French is not among the rows, so the first is selected: OK without
    // a choice keeps French, in the file and on the screen.
    {"the language dialog: OK without a choice keeps a stored language no row offers",
     "$Language_str: fra\n$AutoUpdate: 0\n",
     "menu 32502\npick 2\nwindow 32734\nexpect item 3 selected 1\nexpect item 2 text \"Annuler\"\n"
     "expect item 5 text \"Langue des textes de l’add-on\"\nclick 1\nexpect no window 32734\n"
     "menu 32502\nexpect title \"Bibliothèque OrvaSuite\"\nexpect item 2 text \"Langue…\"\n"
     "pick 5\nwindow 32501\nexpect item 2 text \"Annuler\"\nclick 1\n",
     0,
     "$Language_str: fra\n$AutoUpdate: 0\n",
     "",
     {"▶ line 7: click 1\n"}},
    // The host speaks English; the add-on's window speaks Italian throughout.
    {"one language per window: an Italian Information window",
     "$Language_str: ita\n$AutoUpdate: 0\n",
     "menu 32500\npick 5\nwindow 32501\nexpect item 1 text \"OK\"\nexpect item 2 text \"Annulla\"\n"
     "expect item 9 text \"Dati per una richiesta di assistenza\"\n"
     "expect item 14 contains \"rapporto\"\nexpect item 15 text \"Pagina di assistenza\"\n"
     "expect item 16 text \"Salva rapporto\"\nclick 1\nexpect no window 32501\n",
     0,
     "$Language_str: ita\n$AutoUpdate: 0\n",
     "",
     {"▶ line 10: click 1\n"}},
    {"the language dialog: Cancel after a preview changes nothing",
     "$Language_str: int\n",
     "menu 32501\npick 2\nwindow 32734\nselect 3 1\nexpect item 2 text \"Annulla\"\nclick 2\n"
     "menu 32501\nexpect item 1 text \"About OrvaSuite Library…\"\npick 2\nwindow 32734\n"
     "expect item 2 text \"Cancel\"\nexpect item 5 text \"Language of the add-on’s texts\"\n"
     "expect item 3 selected 2\nclick 1\n"
     "menu 32501\nexpect item 1 text \"About OrvaSuite Library…\"\n",
     0,
     "$Language_str: int\n$AutoUpdate: 1\n",
     "",
     {"▶ line 6: click 2\n", "▶ line 14: click 1\n"}},
    {"an expectation that does not hold",
     "",
     "menu 32501\nexpect item 4 unchecked\npick 4\n",
     4,
     "<missing>",
     "orva-host: FILE:2: expected item 4 to be unchecked, but it is checked\n",
     {"SCRIPT FAILED: FILE:2: expected item 4 to be unchecked, but it is checked\n"}},
    {"an item the menu does not have",
     "",
     "menu 32501\n\n# nine is one too many\npick 9\npick 4\n",
     4,
     "<missing>",
     "orva-host: FILE:4: the step could not be done: The menu “OrvaSuite Library” has no item 9; its items "
     "are numbered 1 to 5.\n",
     {"▶ line 4: pick 9\n"}},
    {"a menu that is not installed",
     "",
     "menu 32500\npick 4\n",
     4,
     "<missing>",
     "orva-host: FILE:1: there is no menu 32500\n",
     {}},
    // The update server is a loopback port where nobody listens: the check's
    // alert comes during the wait, and the steps after it are played.
    {"a check after an alert during a wait",
     "",
     "menu 32501\npick 3\nwait 1\nalert\npress 1\nexpect opened address \"http://nothing\"\nquit\n",
     4,
     "$LastUpdateCheck_220: T\n",
     "orva-host: FILE:6: expected a request to open address “http://nothing”, but nothing was asked to be "
     "opened\n",
     {"▶ line 3: wait 1\n", "┌─ Alert\n", "▶ line 4: alert\n", "▶ line 5: press 1\n",
      "▶ line 6: expect opened address \"http://nothing\"\n"}},
    {"the same, with a check that holds",
     "",
     "menu 32501\npick 3\nwait 1\nalert\npress 1\nexpect opened nothing\nquit\n",
     0,
     "$LastUpdateCheck_220: T\n",
     "",
     {"▶ line 6: expect opened nothing\n", "▶ line 7: quit\n",
      "The script has finished: every step held.\n"}},
    {"a mistake in the script starts nothing",
     "",
     "menu 32501\npick four\n",
     3,
     "<missing>",
     "orva-host: FILE:2: wrong arguments; the step is written: pick K\n",
     {}},
};

class OrvaHostScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(OrvaHostScriptTest, PlaysTheScriptAgainstTheAddon) {
    const ScriptCase& c = GetParam();
    SettingsFolder settings(c.stored);
    ScratchFolder scripts;
    ASSERT_TRUE(scripts.Write("steps.script", c.script));
    const std::string file = scripts / "steps.script";

    const ProgramRun run = RunHost(settings, {"--script", file});
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, Replaced(c.err, "FILE", file));
    std::string own = settings.Own();
    const std::string lastCheck = "$LastUpdateCheck_220: ";
    if (c.storedAfter.find(lastCheck + "T\n") != std::string::npos &&
        own.find(lastCheck) != std::string::npos) {
        const std::size_t from = own.find(lastCheck) + lastCheck.size();
        own.replace(from, own.find('\n', from) - from, "T");
    }
    EXPECT_EQ(own, c.storedAfter);
    if (c.exitCode == 3) {
        EXPECT_EQ(run.out, "");
        return;
    }
    // A stored language other than English starts with another menu.
    const std::string stored = c.stored;
    const bool otherMenu =
        stored.rfind("$Language_str: ", 0) == 0 && stored.rfind("$Language_str: int", 0) != 0;
    EXPECT_EQ(run.out.rfind(otherMenu ? "OrvaSuiteLibrary 22.0 (AC220)\n" : kTranscriptStart, 0), 0u)
        << run.out;
    std::size_t at = 0;
    for (const std::string& part : c.shown) {
        const std::size_t found = run.out.find(Replaced(part, "FILE", file), at);
        ASSERT_NE(found, std::string::npos) << "missing, in order: " << part << "\n" << run.out;
        at = found + part.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, OrvaHostScriptTest, testing::ValuesIn(kScriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

TEST(OrvaHostScriptExampleTest, TheReadmesExampleHolds) {
    const std::string example = std::string(ORVA_SOURCE_DIR) + "/examples/automatic-update-switch.script";
    // The README shows the example as it is.
    EXPECT_NE(ScratchFolder::ReadPath(std::string(ORVA_SOURCE_DIR) + "/README.md")
                  .find("```\n" + ScratchFolder::ReadPath(example) + "```\n"),
              std::string::npos);
    // As the README runs it, with --fresh: it holds whatever the user chose,
    // and leaves the user's settings as they were.
    const char* const own = "$AutoUpdate: 0\n$Language_str: ita\n";
    SettingsFolder settings(own);
    const ProgramRun run = RunHost(settings, {"--fresh", "--script", example});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(settings.Own(), own);
    EXPECT_EQ(run.out.rfind(kTranscriptStart, 0), 0u) << run.out;
}

// The Information window through the built add-on, as support staff would
// play it: the facts, the support page, a name the window refuses, the
// report saved and read back.
TEST(OrvaHostScriptInformationTest, ShowsTheFactsOpensTheSupportPageAndSavesTheReport) {
#if !(defined(__linux__) && defined(__x86_64__))
    GTEST_SKIP() << "the system line of the report is known for Linux x86-64 builds";
#endif
    SettingsFolder settings;
    ScratchFolder reports;
    ScratchFolder scripts;
    ASSERT_TRUE(scripts.Write("information.script", R"script(menu "OrvaSuite Library"
pick 5
window 32501
expect title "OrvaSuiteLibrary"
expect size 705 503
expect focus none
expect item 4 text "OrvaSuiteLibrary"
expect item 5 text "Version: 22.0.4.2200"
expect item 6 text "Release date: 03/08/2018"
expect item 7 text "System: Linux x86-64"
expect item 8 text "ArchiCAD 22"
expect item 11 text ""
expect item 16 text "Save report"

click 15
expect opened address "http://127.0.0.1:9/update/update.html"

click 16
save
expect title "Save report"
expect name "OrvaSuiteLibrary report.txt"
expect filters 1
expect filter 1 "Text Files (*.txt)"
choose "${ORVA_REPORT_DIR}/report"
alert
expect title "Information report"
expect text "The name of the report must end in “.txt”. Please choose another name."
press 1
save
cancel
window 32501
click 16
save
choose "${ORVA_REPORT_DIR}/report.txt"
window 32501
click 1
expect no window 32501
)script"));
    const ProgramRun run =
        RunProgram(ORVA_HOST_EXE, {"--script", scripts / "information.script"},
                   {settings.Environment(), "ORVA_HOST_LANGUAGE=int",
                    "ORVA_UPDATE_SERVER=http://127.0.0.1:9/", "ORVA_REPORT_DIR=" + reports.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("The script has finished: every step held.\n"), std::string::npos) << run.out;
    EXPECT_EQ(reports.Read("report.txt"), "OrvaSuiteLibrary\nVersion: 22.0.4.2200\nRelease date: 03/08/2018\n"
                                          "System: Linux x86-64\nArchiCAD 22\n\n");
    EXPECT_FALSE(reports.Exists("report"));
}

} // namespace
