// orva-validate as a suite developer's CI runs it: the library add-on
// passes every test at the highest strictness; each probe add-on, built with
// one fault, fails exactly the test that names the fault and passes every
// other; the command line, the reports and the exit codes.
#include "LoaderRecord.hpp"
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The build passes these three paths in as macros. Holding them as std::string lets the tests join
// them with + and hand them to RunProgram as they are.
const std::string kValidate = ORVA_VALIDATE_EXE;
const std::string kLibrary = ORVA_LIBRARY_BUNDLE;
// A folder, not a bundle: tests append "/" and a name ending in ".bundle" to it, and one test
// gives the folder itself to the validator.
const std::string kProbes = ORVA_PROBES;

// The order counts. The lines on standard output, the JUnit test cases and --list-tests are all
// compared with this sequence, and load-cycles has to stay last because the strictness test reads
// the notes of the last entry. A new test needs its name here and its level in the list that the
// --list-tests check expects.
const std::vector<std::string> kTests = {
    "bundle-layout", "bundle-exports", "entry-protocol",      "translations",
    "placeholders",  "text-limits",    "resource-references", "menu-commands",
    "isolation",     "text-fit",       "update-failures",     "load-cycles"};

// What one run of the validator left behind. A default-built json is null, so most tests assert
// that the report is not null before they use at(), which throws on a null value.
struct Validation {
    ProgramRun run;
    json report; // the --json report; null when none was written
};

// environment: "NAME=value" entries over the test's own; program: what
// runs the validator (deny-namespaces), or nothing.
Validation Validate(const ScratchFolder& scratch, std::vector<std::string> arguments,
                    const std::vector<std::string>& environment = {}, const std::string& program = "") {
    // Put in front of the caller's arguments, so that their own order, options first and bundles
    // last, stays as the test wrote it.
    arguments.insert(arguments.begin(), {"--json", scratch / "report.json"});
    // The wrapper takes the program to run as its first argument, so the validator's path goes
    // ahead of --json. The command then reads: wrapper, validator, --json, report path, the
    // caller's arguments.
    if (!program.empty())
        arguments.insert(arguments.begin(), kValidate);
    Validation validation;
    validation.run = RunProgram(program.empty() ? kValidate : program, arguments, environment);
    // ReadPath answers "<missing>" for a file that is not there, and the report then stays null.
    // Text that is there but is not JSON makes parse throw, which GoogleTest counts as a failure
    // of the calling test.
    const std::string text = ScratchFolder::ReadPath(scratch / "report.json");
    if (text != "<missing>")
        validation.report = json::parse(text);
    return validation;
}

// test name -> its status, over the report's first run.
std::map<std::string, std::string> Statuses(const json& report, std::size_t run = 0) {
    // Callers compare the whole map with the one they expect, so a test that is absent or one too
    // many fails the comparison just as a wrong status does. The map sorts by name, so it says
    // nothing about the order in the report.
    std::map<std::string, std::string> statuses;
    for (const json& test : report.at("runs").at(run).at("tests"))
        statuses[test.at("name").get<std::string>()] = test.at("status").get<std::string>();
    return statuses;
}

// Joins the failures of one test in the first run, each ended by a newline. The text is empty when
// no test has that name, which is what a probe with the empty name "" in its fails field gets.
std::string Failures(const json& report, const std::string& name) {
    std::string text;
    for (const json& test : report.at("runs").at(0).at("tests"))
        if (test.at("name") == name)
            for (const json& failure : test.at("failures"))
                text += failure.get<std::string>() + "\n";
    return text;
}

TEST(OrvaValidate, TheLibraryAddonPassesEveryTestAtStrictnessTen) {
    ScratchFolder scratch;
    const Validation v =
        Validate(scratch, {"--strictness", "10", "--junit", scratch / "report.xml", kLibrary});
    // An ASSERT, because without a clean exit the checks below would only repeat the same trouble.
    // The validator's own output goes into the message.
    ASSERT_EQ(v.run.exitCode, 0) << v.run.out << v.run.err;
    ASSERT_FALSE(v.report.is_null());
    // Each status has to be "passed" exactly, so a skipped test fails this comparison too, even
    // though it is no failure of the add-on.
    std::map<std::string, std::string> expected;
    for (const std::string& test : kTests)
        expected[test] = "passed";
    EXPECT_EQ(Statuses(v.report), expected) << v.run.out;
    EXPECT_EQ(v.report.at("strictness"), 10);
    // 500 loads at strictness 10.
    const std::string notes = v.report.at("runs").at(0).at("tests").back().at("notes").dump();
    // The notes are searched as dumped JSON, so it does not matter which of the notes holds the
    // text.
    EXPECT_NE(notes.find("500 loads"), std::string::npos) << notes;
    // One line per test on standard output, in the catalogue's order.
    std::size_t at = 0;
    for (const std::string& test : kTests) {
        // Each search starts where the previous name was found, and that is what checks the order:
        // a line printed too early is not found again. After one miss the position is npos, so the
        // names after it fail as well, and the first message is the one to read.
        at = v.run.out.find("  pass  " + test, at);
        EXPECT_NE(at, std::string::npos) << test << "\n" << v.run.out;
    }

    pugi::xml_document junit;
    // pugixml answers a missing node or attribute with an empty handle, which reads as "" or 0. A
    // report of the wrong shape therefore shows up below as an empty name or a wrong count, not as
    // a crash.
    ASSERT_TRUE(junit.load_file((scratch / "report.xml").c_str()));
    const pugi::xml_node suite = junit.child("testsuites").child("testsuite");
    EXPECT_STREQ(suite.attribute("name").value(), "OrvaSuiteLibrary.bundle");
    EXPECT_EQ(suite.attribute("tests").as_int(), static_cast<int>(kTests.size()));
    EXPECT_EQ(suite.attribute("failures").as_int(), 0);
    std::vector<std::string> cases;
    for (const pugi::xml_node testcase : suite.children("testcase")) {
        cases.push_back(testcase.attribute("name").value());
        EXPECT_STREQ(testcase.attribute("classname").value(), "orva-validate.OrvaSuiteLibrary");
    }
    // Compares names, number and order at once; a case written twice would fail here.
    EXPECT_EQ(cases, kTests);
}

// One row of the tables below. The bundle is named without its ".bundle" ending, fails has to be
// spelled as in kTests, and says holds fragments that must each occur somewhere in that test's
// failures, in no set order.
struct Probe {
    const char* bundle;
    const char* fails; // "" for none
    std::vector<const char*> says;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of Probe. Without it, a failing case would show the parameter as raw bytes.
void PrintTo(const Probe& probe, std::ostream* out) {
    *out << probe.bundle;
}

// The fixture holds no state. It exists so that both tables below can feed the same test body,
// each under its own prefix.
class BrokenAddon : public ::testing::TestWithParam<Probe> {};

TEST_P(BrokenAddon, FailsExactlyTheTestThatNamesItsFault) {
    const Probe& probe = GetParam();
    ScratchFolder scratch;
    // The 15 seconds are tied to the ProbeHang row, whose expected text says "within 15 s"; change
    // both together. No strictness is given, so the validator's default has to be high enough to
    // reach each test in kTests.
    const Validation v = Validate(scratch, {"--timeout", "15", kProbes + "/" + probe.bundle + ".bundle"});
    ASSERT_FALSE(v.report.is_null()) << v.run.out << v.run.err;
    std::map<std::string, std::string> expected;
    // The comparison is by content, as one side is a std::string. With fails set to "" no name
    // matches, and the sound probes are expected to pass everything. For ProbeCrash only
    // menu-commands becomes "failed", so a crash that spilled over into update-failures would be
    // caught here.
    for (const std::string& test : kTests)
        expected[test] = test == probe.fails ? "failed" : "passed";
    EXPECT_EQ(Statuses(v.report), expected) << v.run.out;
    // One failed test is enough for exit code 1; a probe without a fault has to give 0.
    EXPECT_EQ(v.run.exitCode, *probe.fails == '\0' ? 0 : 1) << v.run.err;
    const std::string failures = Failures(v.report, probe.fails);
    // A sound probe has no fragments, so this loop does nothing for it, and the status map above
    // is its whole check.
    for (const char* part : probe.says)
        EXPECT_NE(failures.find(part), std::string::npos) << part << "\n" << failures;
}

// The last argument makes the bundle's name the end of the test's name, so a single probe can be
// chosen with a filter. GoogleTest accepts only letters, digits and underscores there, and each
// name once per table. Some texts depend on how the probe was built: ProbeFdLeak, for example,
// leaves one descriptor open per load, hence 45 descriptors after 45 further loads.
INSTANTIATE_TEST_SUITE_P(
    Probes, BrokenAddon,
    ::testing::Values(
        Probe{"ProbeSound", "", {}},
        Probe{"ProbeUntranslated",
              "translations",
              {"fra: list 32532 (strings/fra.txt) lacks entry 2, which int has: “Hello from the validator’s "
               "probe "
               "add-on!”"}},
        Probe{"ProbePlaceholder",
              "placeholders",
              {"ger: list 32533 (strings/ger.txt) entry 3 has the placeholders %s where int has %d"}},
        Probe{"ProbeCrash",
              "menu-commands",
              {"ita: menu 32500 “Sonda” item 1 “Saluta”: the add-on crashed", "left out from here on"}},
        Probe{"ProbeHang",
              "menu-commands",
              {"ita: menu 32500 “Sonda” item 1 “Saluta”: the add-on did not come back within 15 s and was "
               "stopped: it hangs"}},
        Probe{"ProbeError",
              "menu-commands",
              {"int: menu 32501 “Probe” item 1 “Greet”: The add-on answered item 1 of the menu “Probe” with "
               "error "
               "-7100."}},
        Probe{"ProbeFdLeak", "load-cycles", {"45 descriptors more after 45 further loads", "/dev/null ×45"}},
        Probe{"ProbeWritesHome", "isolation", {"wrote ~/.probe-greetings.log outside its settings folder"}},
        Probe{"ProbeAsksElsewhere",
              "isolation",
              {"asked for http://news.orvasuite.example/greetings.txt, which is not the validator's server"}},
        Probe{"ProbeExtraExport", "bundle-exports", {"the module exports ProbeDebugDump (a function)"}},
        Probe{"ProbeTooWide", "text-fit", {"fra: window 32600 “À propos de la sonde”, item 2: the text is "}},
        Probe{"ProbeNoGlyph",
              "text-fit",
              {"int: the alert “Greeting”: the text holds characters no font has: U+10000"}}),
    [](const ::testing::TestParamInfo<Probe>& info) { return std::string(info.param.bundle); });

// The input probe: a handler that trusts what the user typed or chose fails
// menu-commands with the value that breaks it; the sound one passes.
INSTANTIATE_TEST_SUITE_P(
    InputProbes, BrokenAddon,
    ::testing::Values(
        Probe{"ProbeInputSound", "", {}},
        Probe{"ProbeInputDivides",
              "menu-commands",
              // (signal 8, SIGFPE; under the sanitizers their report of the division)
              {"ita: menu 32500 “Sonda” item 1 “Dividi il conto…”: the add-on crashed",
               " at window 32610 “Dividi il conto”: type “0” into field 7; the item is left out"}},
        Probe{"ProbeInputIndexes",
              "menu-commands",
              {"ita: window 32610 “Dividi il conto” item 15 shows _ERR_NO_, the sign of a text "
               "the string lists "
               "lack: “_ERR_NO_”, after: choose row 4 of pop-up menu 13 “Altro”"}}),
    [](const ::testing::TestParamInfo<Probe>& info) { return std::string(info.param.bundle); });

// Follows knowledge passed between tests of one run: an item that crashed in menu-commands is left
// out by update-failures, which then passes and says so in a note. Run without menu-commands,
// update-failures has no such warning and fails on the crash.
TEST(OrvaValidate, ItemsThatCrashAreLeftOutOfTheTestsAfterMenuCommands) {
    ScratchFolder scratch;
    const Validation v = Validate(
        scratch, {"--test", "menu-commands", "--test", "update-failures", kProbes + "/ProbeCrash.bundle"});
    ASSERT_FALSE(v.report.is_null()) << v.run.err;
    // Index 1 is update-failures, the second of the two tests asked for. The reference points into
    // v.report, so v has to stay alive while it is used.
    const json& updates = v.report.at("runs").at(0).at("tests").at(1);
    EXPECT_EQ(updates.at("status"), "passed");
    // By default dump() keeps characters beyond ASCII as UTF-8, so the curly quotes can be
    // searched for as they stand. Straight double quotes would come out escaped.
    EXPECT_NE(updates.at("notes").dump().find("item 1 “Saluta” crashed"), std::string::npos)
        << updates.dump(2);
    // Asked alone, the later test meets the crash itself.
    const Validation alone = Validate(scratch, {"--test", "update-failures", kProbes + "/ProbeCrash.bundle"});
    EXPECT_EQ(Statuses(alone.report), (std::map<std::string, std::string>{{"update-failures", "failed"}}));
    EXPECT_NE(Failures(alone.report, "update-failures")
                  .find("the server answering 404: menu 32501 “Probe” item 1 "
                        "“Greet”: the add-on crashed"),
              std::string::npos)
        << alone.run.out;
}

TEST(OrvaValidate, MemoryEachLoadKeepsFailsLoadCycles) {
    ScratchFolder scratch;
    const Validation v = Validate(scratch, {"--test", "load-cycles", kProbes + "/ProbeMemoryLeak.bundle"});
    ASSERT_FALSE(v.report.is_null()) << v.run.err;
    EXPECT_EQ(Statuses(v.report), (std::map<std::string, std::string>{{"load-cycles", "failed"}}));
    // Both branches below read this one text. Which message it holds depends on whether this test
    // program was built with the address sanitizer, so the probes and the validator need the same
    // kind of build.
    const std::string failures = Failures(v.report, "load-cycles");
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps freed memory on purpose: its leak
    // report is what tells.
    EXPECT_NE(failures.find("the sanitizers reported: ERROR: LeakSanitizer: detected memory leaks"),
              std::string::npos)
        << failures;
#else
    // The text stops after the decimal point: the whole number is pinned to 11, while the decimals
    // may vary from run to run.
    EXPECT_NE(failures.find("resident memory grew by 11."), std::string::npos) << failures;
#endif
}

// Asks for one test the probe passes and one it fails, so the mode is shown to tell them apart and
// not to pass or fail everything. The expected isolation text is the beginning of the one in the
// ProbeWritesHome row.
TEST(OrvaValidate, InProcessTheSameTestsFindTheSameFaults) {
    ScratchFolder scratch;
    const Validation v = Validate(scratch, {"--in-process", "--test", "menu-commands", "--test", "isolation",
                                            kProbes + "/ProbeWritesHome.bundle"});
    ASSERT_FALSE(v.report.is_null()) << v.run.err;
    EXPECT_EQ(Statuses(v.report),
              (std::map<std::string, std::string>{{"menu-commands", "passed"}, {"isolation", "failed"}}));
    EXPECT_EQ(v.run.exitCode, 1);
    EXPECT_NE(Failures(v.report, "isolation").find("wrote ~/.probe-greetings.log"), std::string::npos);
}

// The add-on appends to a file outside its folders (as if it were the
// system's temporary folder), into its bundle or beside it: isolation names
// it, new or changed, and the file on the disk is as it was.
TEST(OrvaValidate, IsolationSeesAFileTheAddonWritesAnywhereAndKeepsItOffTheDisk) {
    // FILE and ADDONS stand for paths known only once the scratch folder exists. The first two
    // rows name the same file and differ in whether it was there before, which decides between
    // "(new)" and "(changed)".
    const struct {
        const char* file;   // in the scratch folder, where the bundle lies in addons/
        const char* before; // nullptr: no such file
        const char* says;   // FILE: the file's path
    } cases[] = {
        {"elsewhere/greetings.log", nullptr,
         "wrote FILE (new) outside its settings folder and the files it was given"},
        {"elsewhere/greetings.log", "kept as it was\n",
         "wrote FILE (changed) outside its settings folder and the files it was given"},
        {"addons/ProbeWritesOutside.bundle/Resources/greetings.log", nullptr,
         "wrote into its own bundle: Resources/greetings.log (new)"},
        {"addons/greetings.log", nullptr, "wrote beside its bundle, in ADDONS: greetings.log (new)"},
    };
    // Each case gets a scratch folder of its own, so nothing an earlier case left there can turn a
    // new file into a changed one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.before != nullptr ? " (there before)" : ""));
        ScratchFolder scratch;
        const std::string bundle = scratch / "addons/ProbeWritesOutside.bundle";
        fs::create_directories(scratch / "elsewhere");
        fs::create_directories(scratch / "addons");
        // The probe works on a copy because two rows aim at its own bundle or the folder around
        // it, and the build's probes are shared with the other tests. The addons folder has to
        // exist first; the copy then creates the bundle folder inside it.
        fs::copy(kProbes + "/ProbeWritesOutside.bundle", bundle, fs::copy_options::recursive);
        const std::string file = scratch / c.file;
        if (c.before != nullptr) {
            ASSERT_TRUE(scratch.Write(c.file, c.before));
        }
        // The variable carries the full path of the file to the probe, so one build of it serves
        // all four rows.
        const Validation v =
            Validate(scratch, {"--test", "isolation", bundle}, {"PROBE_OUTSIDE_FILE=" + file});
        ASSERT_FALSE(v.report.is_null()) << v.run.out << v.run.err;
        EXPECT_EQ(Statuses(v.report), (std::map<std::string, std::string>{{"isolation", "failed"}}));
        std::string says = c.says;
        // Puts the real paths into the expected text. "in ADDONS: greetings.log (new)" becomes
        // "in", the scratch folder's addons path, then ": greetings.log (new)". A word that does
        // not occur is passed over, and only its first occurrence is replaced.
        for (const auto& [word, value] : {std::pair<std::string, std::string>{"FILE", file},
                                          std::pair<std::string, std::string>{"ADDONS", scratch / "addons"}})
            if (says.find(word) != std::string::npos)
                says.replace(says.find(word), word.size(), value);
        // Compares the whole text, not a fragment: there has to be exactly one failure, and the
        // newline at the end is the one Failures adds.
        EXPECT_EQ(Failures(v.report, "isolation"),
                  says + " (in its private view of the file system, not on the disk)\n");
        // "<missing>" is what ReadPath gives for no file, so one comparison covers both cases:
        // still absent, or still with its old content.
        EXPECT_EQ(ScratchFolder::ReadPath(file), c.before != nullptr ? c.before : "<missing>");
    }
}

// Where the kernel refuses namespaces (a container's seccomp filter), what
// could not be seen is never a pass: isolation is skipped with the reason,
// unless what it could see fails it.
TEST(OrvaValidate, WhereTheKernelRefusesAViewIsolationPassesNothingItCouldNotSee) {
    // The two bundles become runs 0 and 1 of one report, in the order given. The sound probe shows
    // the skip, and the one that writes into the home folder shows that a fault still seen counts
    // as a failure.
    ScratchFolder scratch;
    const Validation v = Validate(
        scratch, {"--test", "isolation", kProbes + "/ProbeSound.bundle", kProbes + "/ProbeWritesHome.bundle"},
        {}, ORVA_DENY_NAMESPACES);
    ASSERT_FALSE(v.report.is_null()) << v.run.out << v.run.err;
    EXPECT_EQ(Statuses(v.report, 0), (std::map<std::string, std::string>{{"isolation", "skipped"}}));
    // The reason for a skip stands under "skipped", apart from the failures and the notes.
    const std::string why = v.report.at("runs").at(0).at("tests").at(0).at("skipped").get<std::string>();
    EXPECT_NE(why.find("could not be watched: the kernel refuses a private mount namespace: "
                       "unshare(CLONE_NEWUSER | CLONE_NEWNS): Operation not permitted"),
              std::string::npos)
        << why;
    EXPECT_NE(v.run.out.find("  skip  isolation"), std::string::npos) << v.run.out;
    EXPECT_EQ(Statuses(v.report, 1), (std::map<std::string, std::string>{{"isolation", "failed"}}));
    // The exit code comes from the failed second run; this test does not settle what a skip alone
    // would give.
    EXPECT_EQ(v.run.exitCode, 1);
}

TEST(OrvaValidate, RepeatsWithTheSeedOfEachRunAndChoosesTestsByName) {
    ScratchFolder scratch;
    const Validation v = Validate(scratch, {"--repeat", "2", "--seed", "7", "--strictness", "1", "--skip",
                                            "entry-protocol", kLibrary, kProbes + "/ProbeSound.bundle"});
    ASSERT_EQ(v.run.exitCode, 0) << v.run.out << v.run.err;
    const json& runs = v.report.at("runs");
    // Two bundles times two repeats make four runs.
    ASSERT_EQ(runs.size(), 4u);
    std::vector<int> seeds;
    for (const json& run : runs)
        seeds.push_back(run.at("seed").get<int>());
    // The repeats are the outer loop and the bundles the inner one: both bundles run with seed 7,
    // then both with 8, the given seed plus one.
    EXPECT_EQ(seeds, (std::vector<int>{7, 7, 8, 8}));
    // Run 3 is the sound probe in the second round. Strictness 1 admits the three tests of level
    // 1, and --skip takes entry-protocol away, which leaves two.
    EXPECT_EQ(Statuses(v.report, 3), (std::map<std::string, std::string>{{"bundle-layout", "passed"},
                                                                         {"bundle-exports", "passed"}}));
    EXPECT_NE(v.run.out.find("OrvaSuiteLibrary.bundle (" + kLibrary + "), run 2 of 2, seed 8"),
              std::string::npos)
        << v.run.out;
}

// Every child starts a host, and only a child whose add-on downloads pays
// for loading the network library.
TEST(OrvaValidate, OnlyTheChildrenThatDownloadLoadTheNetworkLibrary) {
    struct Case {
        std::vector<std::string> tests;
        bool download;
    };
    const Case cases[] = {
        {{"entry-protocol", "load-cycles"}, false},
        {{"update-failures"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tests[0]);
        // A fresh record for each case, so that the processes of the one do not count in the
        // other. Its environment has to reach the validator for anything to be recorded.
        LoaderRecord loader;
        std::vector<std::string> arguments;
        for (const std::string& test : c.tests)
            arguments.insert(arguments.end(), {"--test", test});
        arguments.push_back(kLibrary);
        const ProgramRun run = RunProgram(kValidate, arguments, loader.Environment());
        // If the run itself failed, the children might have ended early, and the counts below
        // would prove nothing.
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        // The validator and a child for each test at least.
        EXPECT_GT(loader.Processes(), static_cast<int>(c.tests.size()));
        if (c.download) {
            EXPECT_GT(loader.ProcessesThatLoaded("libcurl.so"), 0);
        } else {
            // An empty record would give 0 as well. The check on the number of processes above
            // rules that out: with two tests it asks for at least three.
            EXPECT_EQ(loader.ProcessesThatLoaded("libcurl.so"), 0);
        }
    }
}

TEST(OrvaValidate, AnAddonsFolderStandsForEveryBundleInIt) {
    ScratchFolder scratch;
    const Validation v = Validate(scratch, {"--test", "bundle-exports", kProbes});
    ASSERT_FALSE(v.report.is_null()) << v.run.err;
    // Keyed by bundle name, so a bundle reported twice would count once in the size compared
    // below.
    std::map<std::string, std::string> exports;
    for (const json& run : v.report.at("runs"))
        exports[run.at("name").get<std::string>()] = run.at("tests").at(0).at("status").get<std::string>();
    // Every probe bundle the build made there.
    std::size_t bundles = 0;
    // The expected number is counted on the disk, with the same ending the bundles carry, so a new
    // probe needs no change here.
    for (const auto& entry : std::filesystem::directory_iterator(kProbes))
        bundles += entry.is_directory() && entry.path().extension() == ".bundle" ? 1 : 0;
    // A floor for the count: without it, an empty or half-built folder could agree with an equally
    // short report.
    EXPECT_GE(bundles, 16u);
    EXPECT_EQ(exports.size(), bundles) << v.run.out;
    EXPECT_EQ(exports["ProbeExtraExport.bundle"], "failed");
    EXPECT_EQ(exports["ProbeSound.bundle"], "passed");
    EXPECT_EQ(v.run.exitCode, 1);
}

TEST(OrvaValidate, AStrippedModuleStillGetsItsLanguageFromItsStoredPreference) {
    ScratchFolder scratch;
    const std::string bundle = scratch / "ProbeSound.bundle";
    std::filesystem::copy(kProbes + "/ProbeSound.bundle", bundle, std::filesystem::copy_options::recursive);
    // Strips the copy, since the build's own probe is used by other tests. strip removes the
    // symbol table but keeps the dynamic symbols, so the module can still be loaded.
    ASSERT_EQ(RunProgram("/usr/bin/strip", {bundle + "/ProbeSound.so"}).exitCode, 0);
    const Validation v = Validate(scratch, {"--test", "bundle-layout", "--test", "menu-commands", bundle});
    ASSERT_EQ(v.run.exitCode, 0) << v.run.out << v.run.err;
    const std::string notes = v.report.at("runs").at(0).at("tests").dump();
    EXPECT_NE(notes.find("the module has no symbol table (stripped): the bundle's name stands in for the "
                         "add-on's, and ProbeSound_220.cfg for its settings file"),
              std::string::npos)
        << notes;
    // Every language took: the preference went where the add-on reads it.
    EXPECT_EQ(notes.find("stored as the preference"), std::string::npos) << notes;
}

// The path lies in the scratch folder and is never created. A bundle that is not there counts as a
// failed validation with exit code 1, not as a wrong command line with 2.
TEST(OrvaValidate, AMissingBundleFailsItsLayoutAndEveryTestThatLoadsIt) {
    ScratchFolder scratch;
    const Validation v =
        Validate(scratch, {"--strictness", "1", "--junit", scratch / "r.xml", scratch / "No.bundle"});
    EXPECT_EQ(v.run.exitCode, 1);
    EXPECT_NE(Failures(v.report, "bundle-layout").find("is not a folder"), std::string::npos);
    EXPECT_NE(Failures(v.report, "entry-protocol").find("the module does not load: no add-on bundle at"),
              std::string::npos)
        << v.run.out;
    // Shows that failures reach the JUnit report as well as the JSON one.
    EXPECT_NE(ScratchFolder::ReadPath(scratch / "r.xml").find("<failure message="), std::string::npos);
}

TEST(OrvaValidate, AWrongCommandLineIsAnErrorWithTwo) {
    ScratchFolder scratch;
    // The strictness rows lie just outside the range on both sides; other tests here run with 1
    // and 10. The "menu" row shows that a name has to match in full, as the beginning of
    // menu-commands is not enough. It gives no bundle either, yet the complaint expected is the
    // one about the name.
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"--bogus", kLibrary}, "--bogus"},
        {{"--test", "no-such-test", kLibrary}, "no test is called “no-such-test”"},
        {{"--skip", "menu"}, "no test is called “menu”"},
        {{"--strictness", "11", kLibrary}, "--strictness"},
        {{"--strictness", "0", kLibrary}, "--strictness"},
        {{"--repeat", "0", kLibrary}, "--repeat"},
        {{"--timeout", "-1", kLibrary}, "--timeout"},
        {{"--seed", "x", kLibrary}, "--seed"},
        {{}, "no bundle given"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(kValidate, c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Errors go to standard error only, so whoever reads standard output never takes a usage
        // message for results.
        EXPECT_EQ(run.out, "");
    }
    // A report that cannot be written is the validator's own failure.
    const ProgramRun unwritable = RunProgram(
        kValidate, {"--test", "bundle-exports", "--junit", scratch / "no/such/folder/r.xml", kLibrary});
    // 3 keeps this apart from 1, a failed test, and 2, a wrong command line. The arguments are
    // valid, and the library passes bundle-exports elsewhere, so the report is the only thing that
    // can go wrong.
    EXPECT_EQ(unwritable.exitCode, 3);
    EXPECT_NE(unwritable.err.find("cannot write the JUnit report"), std::string::npos) << unwritable.err;
}

TEST(OrvaValidate, ListsItsTestsWithTheirLevels) {
    const ProgramRun run = RunProgram(kValidate, {"--list-tests"});
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> names;
    std::vector<int> levels;
    // Walks the output line by line. Each line ends in a newline, so the step past the last one
    // lands on size() and ends the loop.
    for (std::size_t at = 0; at < run.out.size(); at = run.out.find('\n', at) + 1) {
        const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
        names.push_back(line.substr(0, line.find(' ')));
        // The level stands in a fixed column: the longest name, resource-references, has 19
        // characters, which leaves one space before position 20. stoi skips leading spaces and
        // stops at the first character that is not part of the number.
        levels.push_back(std::stoi(line.substr(20, 3)));
    }
    EXPECT_EQ(names, kTests);
    // One level for each name in kTests, in the same order. The three ones are the tests that
    // strictness 1 still runs, which the test of --repeat relies on.
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 5, 5}));
    // The version macro has to be a string literal, because it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(RunProgram(kValidate, {"--version"}).out, "orva-validate " ORVA_PROJECT_VERSION "\n");
}

} // namespace
