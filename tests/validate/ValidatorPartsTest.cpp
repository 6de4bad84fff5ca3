// The validator's parts on their own: what it reads from modules and
// resources, the placeholders it compares, the order of its picks, the
// versions files it serves, what counts as written outside a sandbox, and
// the JUnit report whatever the texts hold.
#include "BW_AddonUpdate_Versions.hpp"
#include "BundleFacts.hpp"
#include "ElfModule.hpp"
#include "JobFolder.hpp"
#include "Placeholders.hpp"
#include "Reports.hpp"
#include "Runs.hpp"
#include "ScratchFolder.hpp"
#include "StaticChecks.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orva::validate;
namespace fs = std::filesystem;

const std::string kLibrary = ORVA_LIBRARY_BUNDLE;
const std::string kProbes = ORVA_PROBES;

// For a file that is not there this gives the text "<missing>", not an empty string, so callers
// that need real contents have to check for that.
std::string ReadAll(const std::string& path) {
    return ScratchFolder::ReadPath(path);
}

// True when a single line holds the whole part; a text spread over two lines does not count. An
// empty list gives false, so an EXPECT_FALSE on it also passes when nothing was found at all.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(Placeholders, ConversionsAndWordsAsATranslationMustKeepThem) {
    // Flags, width and precision are dropped but the length stays: "%-8.3lf" counts as %lf. "%%"
    // is a plain percent sign, and "%!" is no conversion. Numbered conversions and words come out
    // sorted, whatever their place in the text. The position with twenty digits must come through
    // digit for digit, so it cannot be held in an ordinary integer.
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"Greetings so far: %d", "%d"},
        {"100%% sure, 5%!", "none"},
        {"50 % off", "%o"}, // printf reads "% o" as a conversion: a percent sign is "%%"
        {"%-8.3lf of %s", "%lf %s"},
        {"%2$s von %1$s", "%1$s %2$s"},
        {"%1$s of %2$s", "%1$s %2$s"},
        {"%12345678901234567890$s", "%12345678901234567890$s"},
        {"%", "none"},
        {"The folder “SETTINGSFOLDER” of ADDONNAME", "ADDONNAME SETTINGSFOLDER"},
        {"「SETTINGSFOLDER」に保存", "SETTINGSFOLDER"},
        {"« ADDON_NAME2 »", "ADDON_NAME2"},
        {"OrvaSUITE, ABC, Archicad, OK", "none"},
    };
    // Describe turns the placeholders into one text, with "none" when there are none, so a failure
    // shows both sides in readable form.
    for (const auto& c : cases)
        EXPECT_EQ(Describe(PlaceholdersOf(c.text)), c.found) << c.text;
    // Positional conversions may move; the others may not.
    EXPECT_EQ(PlaceholdersOf("%1$s of %2$s"), PlaceholdersOf("%2$s von %1$s"));
    // Without positions, printf takes its arguments in the order of the text, so a translation
    // that swaps these two would read a number as a string.
    EXPECT_NE(PlaceholdersOf("%s %d"), PlaceholdersOf("%d %s"));
    EXPECT_EQ(PlaceholdersOf("ADDONNAME and COUNT"), PlaceholdersOf("COUNT und ADDONNAME"));
    EXPECT_NE(PlaceholdersOf("Greetings: %d"), PlaceholdersOf("Grüße: %s"));
}

TEST(ElfModule, ReadsTheExportsAndTheIdentityOfABuiltModule) {
    std::string error;
    const auto library = ElfModule::Read(kLibrary + "/OrvaSuiteLibrary.so", error);
    // Has to be an ASSERT, because the lines below dereference the result, which is empty when the
    // module could not be read.
    ASSERT_TRUE(library) << error;
    std::vector<std::string> names;
    for (const ExportedSymbol& symbol : library->Exports()) {
        names.push_back(symbol.name);
        EXPECT_TRUE(symbol.function) << symbol.name;
    }
    // Sorted because the order of the symbols in the module is up to the linker and means nothing
    // here.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GetExportedFuncAddrs", "SetImportedFuncAddrs"}));
    // value_or turns a missing constant into "?", which fails the comparison with a readable
    // message.
    EXPECT_EQ(library->TextConstant("sett_ADDON_SETTINGS_FILE_NAME").value_or("?"), "OrvaSuiteLibrary_220");
    EXPECT_FALSE(library->TextConstant("no_such_constant"));

    const auto extra = ElfModule::Read(kProbes + "/ProbeExtraExport.bundle/ProbeExtraExport.so", error);
    ASSERT_TRUE(extra) << error;
    // The same two functions as in the library add-on, and the one extra that the probe was built
    // to export.
    EXPECT_EQ(extra->Exports().size(), 3u);

    const BundleFacts facts = DescribeBundle(kLibrary);
    // The name and version were read from the module itself. A stripped module has no symbol table
    // to read them from, and the bundle's name stands in.
    EXPECT_TRUE(facts.identity.fromModule);
    EXPECT_EQ(facts.identity.name, "OrvaSuiteLibrary");
    EXPECT_EQ(facts.identity.versionText, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018");
    EXPECT_EQ(facts.identity.ownLanguage, true);
}

TEST(ElfModule, RefusesWhatIsNoModuleOrIsDamagedWithoutReadingPastIt) {
    ScratchFolder scratch;
    const std::string module = ReadAll(kLibrary + "/OrvaSuiteLibrary.so");
    // Makes sure that a real module was read, since the "<missing>" of an absent file is far
    // shorter. It also means that half of the module still holds a complete ELF header, which the
    // case cut in half needs.
    ASSERT_GT(module.size(), 4096u);
    struct Case {
        std::string name;
        std::string bytes;
        const char* says;
    };
    // Bytes 18 and 19 of an ELF header are the machine type. Read as little-endian they become
    // 0x01B7, which is neither x86-64 (0x3E) nor AArch64 (0xB7), so the module is foreign on both.
    std::string wrongMachine = module;
    wrongMachine[18] = static_cast<char>(0xB7); // EM_AARCH64 or EM_X86_64 swapped for another
    wrongMachine[19] = static_cast<char>(0x01);
    // In a 64-bit ELF header the offset of the section table takes the eight bytes from 40 on.
    // With 0x7F in each, the offset is huge yet still positive when read as a signed number.
    std::string farSections = module;
    for (int i = 0; i < 8; ++i)
        farSections[40 + i] = static_cast<char>(0x7F); // e_shoff far beyond the file
    // The cut at 40 bytes is shorter than the 64-byte header, so it does not even count as ELF.
    // The module cut in half has its header, but the header points at sections beyond the end,
    // which counts as damaged.
    const Case cases[] = {
        {"empty", "", "not an ELF file"},
        {"text", "list 32501\n1 \"Hello\"\n", "not an ELF file"},
        {"magic only", module.substr(0, 4), "not an ELF file"},
        {"header cut", module.substr(0, 40), "not an ELF file"},
        {"cut in half", module.substr(0, module.size() / 2), "damaged"},
        {"another machine", wrongMachine, "another machine"},
        {"sections beyond the end", farSections, "damaged"},
    };
    for (const Case& c : cases) {
        // All cases share the same lines, so the trace is what tells which one failed.
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scratch.Write("m.so", c.bytes));
        // Declared inside the loop so that the message of one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(ElfModule::Read(scratch / "m.so", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ShufflePicks, TheSameSeedGivesTheSameOrderOfAllTheItems) {
    // Ten picks of one menu that differ in their item number, so the item alone shows where each
    // pick ended up.
    std::vector<MenuPick> picks;
    for (short item = 1; item <= 10; ++item)
        picks.push_back({32501, item, 1, "Menu", "item " + std::to_string(item)});
    // Shuffles a copy, because ShufflePicks reorders the list it is given; each call therefore
    // starts from the same 1 to 10.
    auto order = [&](std::uint32_t seed) {
        std::vector<MenuPick> shuffled = picks;
        ShufflePicks(shuffled, seed);
        std::vector<short> items;
        for (const MenuPick& pick : shuffled)
            items.push_back(pick.item);
        return items;
    };
    EXPECT_EQ(order(7), order(7));
    // Repeated runs count their seeds up by one, so neighbouring seeds must give different orders
    // or a repeat would try nothing new.
    EXPECT_NE(order(7), order(8));
    std::vector<short> sorted = order(7);
    // At this point sorted still holds the shuffled order of seed 7; the check has to come before
    // the sort.
    EXPECT_NE(sorted, order(0));
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<short>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})); // each item once
}

TEST(VersionsFilesFor, TheKitJudgesTheServedFilesAsTheirNamesSay) {
    // The EduAddon case has a word after the date, which the served files must take into account
    // for the kit to match them with the installed version.
    const struct {
        const char* name;
        const char* version;
    } cases[] = {
        {"OrvaSuiteLibrary", "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018"},
        {"EduAddon", "EduAddon 22.1.0.7 (AC220) 01/02/2020 Edu"},
        {"Stripped", ""}, // no version text known: the host release's defaults
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddonIdentity identity;
        identity.name = c.name;
        identity.versionText = c.version;
        const VersionsFiles files = VersionsFilesFor(identity);
        // An add-on without a version text is judged as if it carried the default one written
        // here, so these numbers must agree with the defaults in VersionsFilesFor.
        const BW_String installed(*c.version != '\0' ? c.version : "Stripped 22.0.4.2200 (AC220) 03/08/2018");
        // The verdict comes from the update kit's own evaluation, not from a comparison of texts,
        // so the served files may change their wording as long as the kit reads them the same way.
        EXPECT_EQ(BW_AddonUpdate_Evaluate(installed, BW_String(files.upToDate.c_str()), nullptr),
                  BW_AddonUpdate_UpToDate);
        EXPECT_EQ(BW_AddonUpdate_Evaluate(installed, BW_String(files.updateAvailable.c_str()), nullptr),
                  BW_AddonUpdate_UpdateAvailable);
    }
}

TEST(JobFolder, WhatTheChildWroteOutsideItsSettingsFolderAndItsFiles) {
    ScratchFolder scratch;
    JobFolder folder;
    std::string error;
    ASSERT_TRUE(folder.Make(scratch.Path(), "001-isolation", error)) << error;
    // Right after Make nothing may be reported, so the folders it sets up itself do not count as
    // written by the child.
    EXPECT_TRUE(folder.WrittenOutside({}).empty());
    // Stands for a file the caller expects. It is passed to WrittenOutside below and must not be
    // reported, while other.txt beside it must.
    const std::string given = folder.Saved() + "/report.txt";
    // The first two paths lie in the settings folder, where any depth is allowed; then come the
    // expected file and one of the job's own files. The remaining four must be reported. The one
    // with ".." begins with the settings path but lies outside that folder on disk.
    for (const std::string& path :
         {folder.Settings() + "/Addon_220.cfg", folder.Settings() + "/deep/down/cache.bin", given,
          folder.File("out.txt"), folder.Home() + "/.addon.log", folder.Saved() + "/other.txt",
          folder.Settings() + "/../beside-settings.txt", folder.Folder() + "/stray.txt"}) {
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the folder is examined.
        std::ofstream(path) << "x";
    }
    // A folder counts as written even with nothing in it.
    fs::create_directory(folder.Home() + "/.addon");
    std::vector<std::string> written = folder.WrittenOutside({given});
    std::sort(written.begin(), written.end());
    // A file directly in the job folder is reported with its full path, the others relative to the
    // folder that holds settings, home and saved. The path with ".." appears as the place where
    // the file really lies.
    EXPECT_EQ(written, (std::vector<std::string>{folder.Folder() + "/stray.txt", "beside-settings.txt",
                                                 "home/.addon", "home/.addon.log", "saved/other.txt"}));
    // The child's environment points every home and client into the sandbox.
    const std::vector<std::string> environment = folder.Environment("http://127.0.0.1:9");
    // Each entry must occur exactly once: with a name set twice, it depends on the reader which
    // value wins. The address is only compared as text; nothing connects to it.
    for (const std::string& entry :
         {"HOME=" + folder.Home(), "TMPDIR=" + folder.Home() + "/tmp",
          "ORVA_SETTINGS_DIR=" + folder.Settings(), std::string("ORVA_UPDATE_SERVER=http://127.0.0.1:9"),
          std::string("https_proxy=http://127.0.0.1:9"), std::string("ORVA_HOST_LANGUAGE=int")})
        EXPECT_EQ(std::count(environment.begin(), environment.end(), entry), 1) << entry;
    // A no_proxy entry would let clients go round the proxy for the hosts it names.
    EXPECT_FALSE(Contains(environment, "no_proxy="));
}

TEST(StaticChecks, ResourcesWithEveryKindOfFault) {
    ScratchFolder scratch;
    const std::string tooLong(300, 'x');
    // The last digit of a list's number tells its language: 32500 is ita, 32501 int, 32502 fra,
    // and 32531 is the int list of the group from 32530 on. The empty entry in 32531 is the fault
    // for the text limits.
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/strings/int.txt",
                              "list 32501\n1 \"Menu\"\n2 \"Item\"\n3 \"Other\"\nlist 32531\n1 \"\"\n"));
    // Has two entries where int has three, and no list 32530, which gives one fault for the
    // translations and one for the layout.
    ASSERT_TRUE(
        scratch.Write("Odd.bundle/Resources/strings/ita.txt", "list 32500\n1 \"Menu\"\n2 \"Voce\"\n"));
    // The overlong text stands on the second line of the file, hence the ":2" in the messages
    // below.
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/strings/fra.txt", "list 32502\n1 \"" + tooLong + "\"\n"));
    // The title has only an int text, and item 1 asks for an icon that icons.txt lacks. Item 2
    // gives its text without a language, so it holds for all of them and is no fault.
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/dialogs.txt", "dialog 100 200 100\n"
                                                                  "title int \"Only in English\"\n"
                                                                  "item 1 icon 0 0 32 32 icon 7\n"
                                                                  "item 2 button 0 40 80 20\n"
                                                                  "    text \"–\"\n"));
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/icons.txt", "icon 8 \"icons/missing.svg\"\n"
                                                                "icon 9 \"../outside.svg\"\n"));
    // The bundle is described first, because the resources are read from the folder it finds; the
    // checks then work on what was read.
    const BundleFacts facts = DescribeBundle(scratch / "Odd.bundle");
    const BundleResources resources = ReadBundleResources(facts.resources);

    const Findings limits = CheckTextLimits(resources);
    EXPECT_TRUE(Contains(limits.failures, "int: list 32531 (strings/int.txt) entry 1 is empty"));
    // A text too long to load is reported both here and by the layout check.
    EXPECT_TRUE(Contains(limits.failures, "strings/fra.txt:2: the text has 300 UTF-16 units"));

    // French did not load: the bundle's languages are Italian and English.
    const Findings layout = CheckBundleLayout(facts, resources);
    // The module is expected under the bundle's own name, so Odd.bundle needs Odd.so.
    EXPECT_TRUE(Contains(layout.failures, "the bundle has no module Odd.so"));
    EXPECT_TRUE(Contains(layout.failures, "strings/fra.txt:2: the text has 300 UTF-16 units"));
    EXPECT_TRUE(Contains(layout.failures,
                         "list 32530 (ita) is missing: the lists 32530+ have int, the bundle has ita int"));
    // Exactly these three: the empty entry, the missing icons and the untranslated title belong to
    // other checks and must not be reported here again.
    EXPECT_EQ(layout.failures.size(), 3u);
    // The resources of the other bundle are passed on purpose: that the folder is missing must be
    // seen from the facts alone.
    EXPECT_TRUE(Contains(CheckBundleLayout(DescribeBundle(scratch / "Nowhere.bundle"), resources).failures,
                         "is not a folder"));

    const Findings translations = CheckTranslations(resources);
    EXPECT_TRUE(Contains(translations.failures,
                         "ita: list 32500 (strings/ita.txt) lacks entry 3, which int has: “Other”"));
    EXPECT_TRUE(Contains(translations.failures,
                         "dialog 100: the title has no ita text (“Only in English” shows instead)"));
    EXPECT_FALSE(Contains(translations.failures, "dialog 100 item 2")); // one text for every language

    const Findings references = CheckResourceReferences(resources);
    // The three faults follow the chain from dialog to icon to file: a number with no icon, an
    // icon whose file is absent, and a path that leaves Resources.
    EXPECT_TRUE(
        Contains(references.failures, "dialog 100 item 1 shows icon 7, which icons.txt does not define"));
    EXPECT_TRUE(Contains(references.failures, "icon 8 names icons/missing.svg, which is not in Resources/"));
    EXPECT_TRUE(
        Contains(references.failures, "icon 9 names ../outside.svg, which does not lie inside Resources/"));
}

TEST(StaticChecks, TheLibraryAddonIsCleanAndItsLayoutComplete) {
    const BundleFacts facts = DescribeBundle(kLibrary);
    const BundleResources resources = ReadBundleResources(facts.resources);
    // The message reads front() only when the expectation fails, and then there is at least one
    // failure, so it is not called on an empty list.
    for (const Findings& found :
         {CheckBundleLayout(facts, resources), CheckBundleExports(facts), CheckTranslations(resources),
          CheckPlaceholders(resources), CheckTextLimits(resources), CheckResourceReferences(resources)})
        EXPECT_TRUE(found.failures.empty()) << found.failures.front();
    // These are the offsets that the list numbers add to their base, so the library add-on has
    // texts in all seven languages, from 0 for ita to 6.
    EXPECT_EQ(resources.Languages(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(JUnitReport, IsWellFormedXmlWhateverTheTextsHold) {
    ScratchFolder scratch;
    // TestResult keeps a pointer to this, so it must be the object InfoOf refers to, not a copy
    // that could go away before the report is written.
    static const TestInfo& fit = InfoOf(TestKind::TextFit);
    RunReport report;
    report.strictness = 5;
    BundleRun run;
    // The characters <, & and > have a meaning in XML and must be escaped when written, also
    // inside attributes.
    run.bundle = "/x/Odd<&>.bundle";
    run.name = "Odd<&>.bundle";
    run.seconds = 1.5;
    TestResult failed;
    failed.test = &fit;
    failed.status = TestResult::Status::Failed;
    // Byte 0x01 is a control character that XML 1.0 forbids even when escaped, and 0xFF occurs
    // nowhere in valid UTF-8. The blank after each ends the hexadecimal escape, which would
    // otherwise take in any hex digits that follow.
    failed.failures = {"fra: “é” \x01 and a bad byte \xFF here", "second"};
    failed.output = "last line \x80\n";
    TestResult skipped;
    skipped.test = &InfoOf(TestKind::UpdateFailures);
    skipped.status = TestResult::Status::Skipped;
    skipped.skipReason = "no command asked";
    // The results are copied here, and the run again below, so everything must be filled in before
    // this point.
    run.tests = {failed, skipped};
    report.runs = {run};
    std::string error;
    ASSERT_TRUE(WriteJUnit(scratch / "r.xml", report, error)) << error;

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((scratch / "r.xml").c_str())) << ReadAll(scratch / "r.xml");
    const pugi::xml_node suite = document.child("testsuites").child("testsuite");
    // The parser undoes the escaping, so the name must come back exactly as it was set.
    EXPECT_STREQ(suite.attribute("name").value(), "Odd<&>.bundle");
    EXPECT_EQ(suite.attribute("tests").as_int(), 2);
    EXPECT_EQ(suite.attribute("failures").as_int(), 1);
    EXPECT_EQ(suite.attribute("skipped").as_int(), 1);
    const pugi::xml_node first = suite.child("testcase");
    EXPECT_STREQ(first.attribute("name").value(), "text-fit");
    // EF BF BD is the replacement character U+FFFD in UTF-8; it takes the place of each of the two
    // bad bytes, while the valid “é” stays. The message attribute carries the first failure only.
    EXPECT_STREQ(first.child("failure").attribute("message").value(),
                 "fra: “é” \xEF\xBF\xBD and a bad byte \xEF\xBF\xBD here");
    // The element's text holds all the failures, each ended by a newline, so the second one is
    // found only here.
    EXPECT_EQ(std::string(first.child("failure").text().get()),
              "fra: “é” \xEF\xBF\xBD and a bad byte \xEF\xBF\xBD here\nsecond\n");
    EXPECT_STREQ(first.next_sibling("testcase").child("skipped").attribute("message").value(),
                 "no command asked");
}

} // namespace
