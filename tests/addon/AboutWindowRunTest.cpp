// The About window end to end: orva-host runs the built add-on bundle (or a
// copy of it beside only some of the documents) and a script, or a person at
// a terminal, opens the window from the menu, asks for the documents and
// closes it. The expected texts come from the bundle's own string files.
#include "OpenerRecord.hpp"
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "SettingsFolder.hpp"
#include "TmuxTerminal.hpp"
#include "resources/ResourceReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char kFirst[] = "01 - Libreria OrvaSuite.pdf";
const char kSecond[] = "02 - Libreria OrvaSuite.pdf";

// Indexed by the language number, which is also what is added to the list and menu numbers: 3 is
// "ger", menu 32503 and string list 32533.
const char* const kSuffixes[] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};

// A text as a script writes it, in double quotes.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Quotes and backslashes get a backslash before them, and a line break becomes the two
        // characters \n, so that a text of several lines stays on one line of the script.
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

class AboutWindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // Reading the bundle's own files keeps the expected texts in step with the add-on that is
        // run, whatever they say.
        ASSERT_TRUE(orva::LoadStringResources(std::string(ORVA_ADDON_BUNDLE) + "/Resources", strings, error))
            << error;
        ASSERT_TRUE(scratch.IsValid());
    }

    std::string Own(short language, int entry) const { return Entry(32530 + language, entry); }
    std::string Common(short language, int entry) const { return Entry(32710 + language, entry); }
    // A missing entry gives a visible marker instead of a null pointer, so the comparison fails
    // with "<missing>" in its output.
    std::string Entry(int list, int entry) const {
        const GS::UniString* text = strings.Find(static_cast<short>(list), entry);
        return text != nullptr ? text->ToUTF8() : "<missing>";
    }

    // A copy of the built bundle in a folder of its own, with the documents
    // named beside it, copied from beside the built one.
    std::string BundleBeside(const std::vector<const char*>& documents) const {
        // The copy needs a place where no earlier one lies, since fs::copy without an overwrite
        // option throws on files that already exist. A caller that copies more than once has to
        // remove "AddOns" in between.
        const fs::path folder = fs::path(scratch.Path()) / "AddOns";
        fs::create_directories(folder);
        fs::copy(ORVA_ADDON_BUNDLE, folder / "OrvaSuiteLibrary.bundle", fs::copy_options::recursive);
        for (const char* document : documents)
            fs::copy_file(fs::path(ORVA_ADDON_BUNDLE).parent_path() / document, folder / document);
        return (folder / "OrvaSuiteLibrary.bundle").string();
    }

    orva::StringResources strings;
    ScratchFolder scratch;
};

// The built bundle has both documents beside it, so the second click opens one too. The copies
// have just the first beside them, so there the same click must bring the alert.
TEST_F(AboutWindowRun, AScriptOpensTheDocumentsBesideTheAddonAndIsToldOfAMissingOne) {
    struct Case {
        short language;
        const char* upperFirst; // the first letter of the message's text, and
        const char* lowerFirst; // what it becomes after the prefix word
        bool copied;            // a copy of the bundle beside the first document only
    } cases[] = {
        {1, "T", "t", false}, {1, "T", "t", true}, {0, "I", "i", true},
        {2, "I", "i", true},  {3, "D", "d", true}, {4, "N", "n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kSuffixes[c.language]) + (c.copied ? ", second document missing" : ""));
        // The documents' folder is always taken from the bundle in use, so the expected paths
        // follow the copy when there is one.
        const std::string bundle = c.copied ? BundleBeside({kFirst}) : std::string(ORVA_ADDON_BUNDLE);
        const std::string documents = fs::path(bundle).parent_path().string();

        std::string text;
        for (int entry = 5; entry <= 12; ++entry)
            text += Own(c.language, entry);
        const std::string cannotOpen = Own(c.language, 15);
        ASSERT_EQ(cannotOpen.rfind(c.upperFirst, 0), 0u) << cannotOpen;
        // For language 1 this gives "Error: the documentation...": the prefix word, then the
        // message with its first letter replaced. The size of upperFirst in bytes says how much to
        // cut off.
        const std::string message = Common(c.language, 10) + ": " + c.lowerFirst +
                                    cannotOpen.substr(std::string(c.upperFirst).size());

        // The menu's number moves with the language, but the dialog's does not: German picks item
        // 1 of menu 32503 and still gets window 32500. The variable ${DOCUMENTS} is given to the
        // host in its environment below, which keeps the folder's path out of the script.
        std::string script = "menu " + std::to_string(32500 + c.language) +
                             "\n"
                             "pick 1\n"
                             "window 32500\n"
                             "expect title " +
                             Quoted(Own(c.language, 4)) +
                             "\n"
                             "expect size 960 510\n"
                             "expect focus none\n"
                             "expect item 1 text " +
                             Quoted(Common(c.language, 64)) +
                             "\n"
                             "expect item 1 shown\n"
                             "expect item 2 hidden\n"
                             "expect item 4 text " +
                             Quoted(text) +
                             "\n"
                             "expect item 6 text " +
                             Quoted(Own(c.language, 13)) +
                             "\n"
                             "expect item 7 text " +
                             Quoted(Own(c.language, 14)) +
                             "\n"
                             "click 6\n"
                             "expect opened document " +
                             Quoted("${DOCUMENTS}/" + std::string(kFirst)) + "\nclick 7\n";
        // The alert has to be answered before the window can be used again, so its texts are
        // checked and its button pressed here. After that nothing further may have been opened.
        if (c.copied)
            script += "alert\n"
                      "expect title \"\"\n"
                      "expect text " +
                      Quoted(message) +
                      "\n"
                      "expect small \"\"\n"
                      "expect buttons 1\n"
                      "expect button 1 " +
                      Quoted(Common(c.language, 64)) +
                      "\n"
                      "press 1\n"
                      "expect opened nothing\n";
        else
            script += "expect opened document " + Quoted("${DOCUMENTS}/" + std::string(kSecond)) + "\n";
        // Still open and waiting: the window is named again and closed with OK.
        script += "window 32500\n"
                  "expect item 2 hidden\n"
                  "click 1\n"
                  "expect no window 32500\n"
                  "quit\n";
        ASSERT_TRUE(scratch.Write("about.txt", script));

        // The language comes from the add-on's settings, while the host's own stays "int" in every
        // case, so a text in another language shows that the setting was followed.
        SettingsFolder settings(std::string("$Language_str: ") + kSuffixes[c.language] + "\n");
        const ProgramRun run = RunProgram(
            ORVA_HOST_EXE, {"--addon", bundle, "--script", scratch / "about.txt"},
            {settings.Environment(), "ORVA_HOST_LANGUAGE=int", "DOCUMENTS=" + documents,
             // Were anything opened for real, the recording opener would say so.
             "ORVA_OPENER=" ORVA_RECORDING_OPENER, "ORVA_TEST_OPENER_RECORD=" + (scratch / "record")});
        EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_EQ(run.err, "");
        // The host's output must name the full path, which ties the opened document to the folder
        // of the bundle in use and not to some other copy.
        EXPECT_NE(run.out.find("open document “" + documents + "/" + kFirst + "”\n"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("Window 32500 “" + Own(c.language, 4) + "” closed with item 1."),
                  std::string::npos)
            << run.out;
        // In a scripted run the host reports the request without starting an opener, so the record
        // must not even exist. The terminal test below expects the opposite.
        EXPECT_FALSE(scratch.Exists("record"));
        // The scratch folder serves all the cases; with this copy left in place, the next call of
        // BundleBeside would throw on the existing files.
        fs::remove_all(fs::path(scratch.Path()) / "AddOns");
    }
}

TEST_F(AboutWindowRun, APersonAtTheTerminalOpensTheGuideAndReadsTheAlert) {
    const std::string tmux = FindProgram("tmux");
    if (tmux.empty())
        GTEST_SKIP() << "tmux is not installed (scripts/install-deps installs it)";
    const std::string bundle = BundleBeside({kFirst});
    const std::string documents = fs::path(bundle).parent_path().string();
    SettingsFolder settings;
    const std::string record = scratch / "record";
    const Terminal terminal(tmux, {"env", settings.Environment(), "ORVA_HOST_LANGUAGE=int",
                                   "ORVA_OPENER=" ORVA_RECORDING_OPENER, "ORVA_TEST_OPENER_RECORD=" + record,
                                   ORVA_HOST_EXE, "--addon", bundle});
    ASSERT_TRUE(terminal.Started());
    const std::string hostPrompt = "Menu item, @window item, or q to quit (? for help): ";
    const std::string windowPrompt = "32500 “About OrvaSuite Library” — item to click, or list and row to "
                                     "select (? for help): ";
    auto shown = [&](const std::string& part, std::size_t times) {
        return terminal.WaitFor([&](const std::string& screen) { return Count(screen, part) >= times; });
    };

    ASSERT_TRUE(shown(hostPrompt, 1)) << terminal.Screen();
    terminal.Type("about");
    ASSERT_TRUE(shown(windowPrompt, 1)) << terminal.Screen();
    std::string screen = terminal.Screen();
    // Drawn as the person sees it: the buttons with their numbers, no kinds,
    // no size, nothing of the hidden Cancel.
    const std::size_t window = screen.find("┌─ Window 32500 “About OrvaSuite Library”\n");
    ASSERT_NE(window, std::string::npos) << screen;
    const std::vector<std::string> lines = {"│    1  [ OK ]\n", "│    6  [ " + Own(1, 13) + " ]\n",
                                            "│    7  [ " + Own(1, 14) + " ]\n"};
    for (const std::string& line : lines)
        EXPECT_NE(screen.find(line, window), std::string::npos) << line << screen;
    EXPECT_EQ(screen.find("Hidden items", window), std::string::npos) << screen;
    EXPECT_EQ(screen.find("  button  ", window), std::string::npos) << screen;

    terminal.Type("6");
    ASSERT_TRUE(shown(windowPrompt, 2)) << terminal.Screen();
    EXPECT_EQ(Count(terminal.Screen(), "open document “" + documents + "/" + kFirst + "”\n"), 1u)
        << terminal.Screen();
    // The opener really ran, with the path as its one argument, and was collected.
    ASSERT_TRUE(terminal.WaitFor([&](const std::string&) { return !ReadOpenerRuns(record).empty(); }));
    const std::vector<OpenerRun> runs = ReadOpenerRuns(record);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arguments, std::vector<std::string>{documents + "/" + kFirst});
    const std::string process = "/proc/" + std::to_string(runs[0].pid);
    EXPECT_TRUE(terminal.WaitFor([&](const std::string&) { return !fs::exists(process); })) << process;

    terminal.Type("7");
    ASSERT_TRUE(shown("Press Enter for “OK” (? for help): ", 1)) << terminal.Screen();
    EXPECT_NE(terminal.Screen().find("│  Error: the documentation file could not be opened."),
              std::string::npos)
        << terminal.Screen();
    terminal.Type("");
    ASSERT_TRUE(shown(windowPrompt, 3)) << terminal.Screen();
    terminal.Type("1");
    ASSERT_TRUE(shown("Window 32500 “About OrvaSuite Library” closed with item 1.\n", 1))
        << terminal.Screen();
    ASSERT_TRUE(shown(hostPrompt, 2)) << terminal.Screen();
    terminal.Type("q");
    EXPECT_EQ(terminal.ExitStatus(), 0) << terminal.Screen();
    EXPECT_EQ(ReadOpenerRuns(record).size(), 1u);
}

} // namespace
