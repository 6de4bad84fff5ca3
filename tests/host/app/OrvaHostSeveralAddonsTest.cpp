// orva-host with several add-ons at once, as the host the add-ons are
// written for runs every add-on of its add-ons folder: each with its own
// menu, one that cannot be started told and left out.
#include "OrvaHostRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Compared with the whole of standard output, so a changed menu text or an extra line fails the
// tests that use it. Item 4 carries its mark although the fixture's settings store no switch: a
// switch never set shows as on.
const std::string kLibraryListing = "OrvaSuiteLibrary 22.0 (AC220)\n"
                                    "┌─ Menu 32501 “OrvaSuite Library”\n"
                                    "│    1    About OrvaSuite Library…\n"
                                    "│    2    Language…\n"
                                    "│    3    Check for updates…\n"
                                    "│    4  ✓ Automatic update check\n"
                                    "│    5    Information…\n"
                                    "└─\n";
// Kept apart from the library's listing so that a test can join the two in the order it expects:
// the add-on started first is listed first.
const std::string kTraceListing = "Trace add-on\n┌─ Menu 100 “Trace”\n│    1    Only item\n└─\n";

// An add-ons folder: links to the built bundles under the names they have,
// one of them in a subfolder, beside files that are no bundles.
class AddonsFolder : public testing::Test {
protected:
    // The folders come first, since a link can only be made in a folder that exists. The PDF lies
    // beside the bundles to be passed over, and Empty stands outside AddOns, so that searching
    // AddOns never meets it. A failed ASSERT here keeps the test's body from running.
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        fs::create_directories(folder.FsPath() / "AddOns/Suite");
        fs::create_directory_symlink(ORVA_ADDON_BUNDLE, folder.FsPath() / "AddOns/OrvaSuiteLibrary.bundle");
        fs::create_directory_symlink(ORVA_TRACE_BUNDLE, folder.FsPath() / "AddOns/Suite/TraceAddon.bundle");
        ASSERT_TRUE(folder.Write("AddOns/01 - Libreria OrvaSuite.pdf", "%PDF-1.4\n"));
        ASSERT_TRUE(folder.Write("Empty/readme.txt", "no bundles here\n"));
    }
    // Nothing is checked on disk, so it also names bundles that are meant to be missing.
    std::string Path(const std::string& relative) const { return (folder.FsPath() / relative).string(); }

    // GoogleTest builds a new fixture for each test, so folder and settings start anew there; the
    // cases looped over inside one test share them.
    ScratchFolder folder;
    SettingsFolder settings;
};

// Counts line ends, not lines: "a\nb" gives 1, and a message without its final newline gives 0.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(AddonsFolder, EveryAddonGivenOrFoundIsStartedWithItsOwnMenu) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    // Built inside the test because Path needs the fixture's folder. Path adds no final slash, so
    // the last case appends one itself.
    const Case cases[] = {
        {"two bundles",
         {"--addon", ORVA_ADDON_BUNDLE, "--addon", ORVA_TRACE_BUNDLE},
         kLibraryListing + kTraceListing},
        {"in the order given",
         {"--addon", ORVA_TRACE_BUNDLE, "--addon", ORVA_ADDON_BUNDLE},
         kTraceListing + kLibraryListing},
        {"an add-ons folder, its subfolders too",
         {"--addon", Path("AddOns")},
         kLibraryListing + kTraceListing},
        {"a folder named with a final slash",
         {"--addon", Path("AddOns") + "/"},
         kLibraryListing + kTraceListing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back("--list");
        const ProgramRun run = RunHost(settings, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Equality, not a search: the add-ons must come in this order, each once, with nothing
        // said between them.
        EXPECT_EQ(run.out, c.out);
        // Files that are no bundles, such as the PDF, are passed over without a word.
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(AddonsFolder, AnAddonThatCannotBeStartedIsToldAndTheOthersRun) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string out;
        std::string error; // in the one line on standard error
    };
    // ORVA_TEST_FAIL reaches the whole host process, yet the library is still listed: only the
    // trace add-on fails by it. In the case of the same bundle twice the second path is a link to
    // the first, so the two count as one although they are spelled differently, and the message
    // names the path as it was given.
    const Case cases[] = {
        {"a bundle that is not there",
         {"--addon", Path("Missing.bundle"), "--addon", ORVA_ADDON_BUNDLE},
         {},
         kLibraryListing,
         "no add-on bundle at"},
        {"an add-on whose Initialize fails",
         {"--addon", Path("AddOns")},
         {"ORVA_TEST_FAIL=Initialize"},
         kLibraryListing,
         "Trace add-on: Initialize failed"},
        {"an add-on that asks not to be registered",
         {"--addon", ORVA_TRACE_BUNDLE, "--addon", ORVA_ADDON_BUNDLE},
         {"ORVA_TEST_FAIL=CheckEnvironment"},
         kLibraryListing,
         "asks not to be registered"},
        {"the same bundle twice",
         {"--addon", ORVA_ADDON_BUNDLE, "--addon", Path("AddOns/OrvaSuiteLibrary.bundle")},
         {},
         kLibraryListing,
         "The bundle " + Path("AddOns/OrvaSuiteLibrary.bundle") + " is loaded already: it is loaded once."},
        {"an add-ons folder without bundles",
         {"--addon", Path("Empty"), "--addon", ORVA_TRACE_BUNDLE},
         {},
         kTraceListing,
         "holds no add-on bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back("--list");
        const ProgramRun run = RunHost(settings, args, "int", c.env);
        // One add-on that fails makes the exit code 1 even though the others were started and
        // listed.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, c.out);
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix.
        EXPECT_EQ(run.err.rfind("orva-host: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        // With a single line allowed, the prefix and the case's text must stand in the same
        // message.
        EXPECT_EQ(Lines(run.err), 1) << run.err;
    }

    // With none left to run the host ends at once.
    const ProgramRun none = RunHost(settings, {"--addon", Path("Missing.bundle"), "--addon", Path("Empty")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
    // One line for each of the two paths: the first failure does not keep the second from being
    // told.
    EXPECT_EQ(Lines(none.err), 2) << none.err;
}

TEST_F(AddonsFolder, AScriptPlaysOnEveryAddonsMenuAndEachEndsOnce) {
    // The library's switch is picked by the menu's title, the trace add-on's
    // menu looked at by its number and its title; each add-on's entry points
    // are called once.
    const std::string trace = Path("trace.txt");
    // The script goes from Trace to the library and back to menu 100, so both menus must stay
    // available throughout the run.
    ASSERT_TRUE(folder.Write("both.script",
                             "menu \"Trace\"\nexpect items 1\nexpect item 1 text \"Only item\"\n"
                             "menu \"OrvaSuite Library\"\nexpect item 4 checked\npick 4\n"
                             "expect item 4 unchecked\nmenu 100\nexpect title \"Trace\"\n"));
    // The stored 1 is what lets the script find item 4 checked before it picks it.
    settings.WriteOwn("$AutoUpdate: 1\n$LastUpdateCheck_220: 4102444800\n");
    const ProgramRun run =
        RunHost(settings,
                {"--addon", ORVA_ADDON_BUNDLE, "--addon", ORVA_TRACE_BUNDLE, "--script", Path("both.script")},
                "int", {"ORVA_TEST_TRACE=" + trace});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Both names come before any menu, unlike with --list, where each add-on's menu follows its
    // name.
    EXPECT_EQ(run.out.rfind("OrvaSuiteLibrary 22.0 (AC220)\nTrace add-on\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("The script has finished: every step held."), std::string::npos) << run.out;
    // Only the switch has changed; the time of the last check is as it was written.
    EXPECT_EQ(settings.Own(), "$AutoUpdate: 0\n$LastUpdateCheck_220: 4102444800\n");
    // The whole trace is compared, so an entry point called twice, left out or called in another
    // order fails here, FreeData at the end included.
    EXPECT_EQ(ScratchFolder::ReadPath(trace),
              "CheckEnvironment -7103\nRegisterInterface 0\nInitialize -7103\n"
              "FreeData -7103\n");
}

} // namespace
