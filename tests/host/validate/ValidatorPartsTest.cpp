// The validator's parts on their own: what it reads from modules and
// resources, the order of its picks, the versions files it serves, what
// counts as written outside a sandbox, and the JUnit report whatever the
// texts hold. (The placeholders it compares are the translators' tools'.)
#include "BW_AddonUpdate_Versions.hpp"
#include "BundleFacts.hpp"
#include "CommandRun.hpp"
#include "ElfModule.hpp"
#include "HostileInput.hpp"
#include "JobFolder.hpp"
#include "LoopSettling.hpp"
#include "Progress.hpp"
#include "Reports.hpp"
#include "ScratchFolder.hpp"
#include "StaticChecks.hpp"
#include "TestCatalogue.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace orva::validate;
namespace fs = std::filesystem;

// Both paths are fixed when the tests are built. The first is a single bundle with its module
// right inside, the second a folder that holds several probe bundles, so paths are joined to them
// differently below.
const std::string kLibrary = ORVA_LIBRARY_BUNDLE;
const std::string kProbes = ORVA_PROBES;

std::string ReadAll(const std::string& path) {
    return ScratchFolder::ReadPath(path);
}

// True as soon as one line holds the part anywhere within it. A match therefore says nothing of
// how many lines there are, which is why some tests also check the size of the list. On an empty
// list the answer is false.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// What the explorer types into a field: the ends of its range are taken,
// one step past each is refused, and so are the texts that are no number or
// too long for the field.
TEST(HostileInput, BothEndsOfTheRangeAndOnePastEachThingsThatAreNoNumberAndTheLengthPlusOne) {
    using orva::dg::EditField;
    using orva::dg::EditLimits;
    using orva::dg::EditVerdict;
    // With the range 1 to 10, the ends 1 and 10 are taken and 0 and 11 are refused. The unchanged
    // limits of this kind, used in the second case, end at those of a signed 32-bit integer.
    EditLimits whole = EditLimits::For(EditLimits::Kind::Integer);
    whole.minimum = 1;
    whole.maximum = 10;
    // For a real number the step past an end is a hundredth: with -0.5 to 2.5, -0.50 and 2.50 are
    // taken, -0.51 and 2.51 refused.
    EditLimits real = EditLimits::For(EditLimits::Kind::Real);
    real.minimum = -0.5;
    real.maximum = 2.5;
    EditLimits text = EditLimits::For(EditLimits::Kind::Text);
    // The length counts characters, not bytes: the accepted text of four W and four Cyrillic
    // letters has 8 characters but 12 bytes in UTF-8, and the same text with one more W is too
    // long.
    text.maxLength = 8;
    struct Case {
        EditLimits limits;
        std::vector<std::pair<std::string, EditVerdict>> typed; // each value HostileInput must give
    } cases[] = {
        {whole,
         {{"", EditVerdict::NotANumber},
          {"abc", EditVerdict::NotANumber},
          {"1.5", EditVerdict::NotANumber},
          {"1", EditVerdict::Accepted},
          {"10", EditVerdict::Accepted},
          {"0", EditVerdict::OutOfRange},
          {"11", EditVerdict::OutOfRange}}},
        {EditLimits::For(EditLimits::Kind::Integer),
         {{"-2147483648", EditVerdict::Accepted},
          {"2147483647", EditVerdict::Accepted},
          {"-2147483649", EditVerdict::OutOfRange},
          {"2147483648", EditVerdict::OutOfRange},
          {"0", EditVerdict::Accepted}}},
        {real,
         {{"-0.50", EditVerdict::Accepted},
          {"2.50", EditVerdict::Accepted},
          {"-0.51", EditVerdict::OutOfRange},
          {"2.51", EditVerdict::OutOfRange},
          {"0", EditVerdict::Accepted},
          {"-0.495", EditVerdict::Accepted}}}, // more decimals than the field keeps
        {EditLimits::For(EditLimits::Kind::Real),
         {{"-1000000000000001.00", EditVerdict::OutOfRange},
          {"1000000000000001.00", EditVerdict::OutOfRange}}},
        {text,
         {{"", EditVerdict::Accepted},
          {"WжWжWжWж", EditVerdict::Accepted},
          {"WжWжWжWжW", EditVerdict::TooLong},
          {"two\nlines", EditVerdict::LineBreak}}},
    };
    for (const Case& c : cases) {
        // Two things are checked for each listed value: that the generator gives it, and that a
        // field with the same limits judges it as the table says. Values the generator gives
        // beyond the table pass unnoticed.
        const std::vector<std::string> values = HostileInput(c.limits);
        for (const auto& [value, verdict] : c.typed) {
            SCOPED_TRACE(value);
            EXPECT_NE(std::find(values.begin(), values.end(), value), values.end());
            // A new field for each value, so that no text typed before can sway the verdict.
            EditField field(c.limits);
            bool changed = false;
            EXPECT_EQ(verdict, field.Type(GS::UniString(value.c_str(), GS::CC_UTF8), changed));
        }
    }
}

TEST(ElfModule, ReadsTheExportsAndTheIdentityOfABuiltModule) {
    std::string error;
    const auto library = ElfModule::Read(kLibrary + "/OrvaSuiteLibrary.so", error);
    ASSERT_TRUE(library) << error;
    std::vector<std::string> names;
    for (const ExportedSymbol& symbol : library->Exports()) {
        names.push_back(symbol.name);
        EXPECT_TRUE(symbol.function) << symbol.name;
    }
    // The order of the exports in the module is no part of the promise, so the names are sorted
    // before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GetExportedFuncAddrs", "SetImportedFuncAddrs"}));
    // A missing constant turns into "?" and shows up as a plain mismatch.
    EXPECT_EQ(library->TextConstant("sett_ADDON_SETTINGS_FILE_NAME").value_or("?"), "OrvaSuiteLibrary_220");
    // A name the module lacks gives no value at all, which callers can tell from a constant that
    // is there but empty.
    EXPECT_FALSE(library->TextConstant("no_such_constant"));

    const auto extra = ElfModule::Read(kProbes + "/ProbeExtraExport.bundle/ProbeExtraExport.so", error);
    ASSERT_TRUE(extra) << error;
    // One more than the two names the library exports, so the reader does not stop at the expected
    // pair.
    EXPECT_EQ(extra->Exports().size(), 3u);

    const BundleFacts facts = DescribeBundle(kLibrary);
    // The name and version must come from the module's own constants; a name taken from the
    // bundle's folder would look the same here.
    EXPECT_TRUE(facts.identity.fromModule);
    EXPECT_EQ(facts.identity.name, "OrvaSuiteLibrary");
    EXPECT_EQ(facts.identity.versionText, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018");
    EXPECT_EQ(facts.identity.ownLanguage, true);
}

TEST(ElfModule, RefusesWhatIsNoModuleOrIsDamagedWithoutReadingPastIt) {
    ScratchFolder scratch;
    const std::string module = ReadAll(kLibrary + "/OrvaSuiteLibrary.so");
    // The cases below write to bytes up to offset 47 and cut the module in half. With more than
    // 4096 bytes, the half still holds the whole 64-byte ELF header, so that case gets past the
    // header check and fails on what the header points to.
    ASSERT_GT(module.size(), 4096u);
    struct Case {
        std::string name;
        std::string bytes;
        const char* says;
    };
    std::string wrongMachine = module;
    wrongMachine[18] = static_cast<char>(0xB7); // EM_AARCH64 or EM_X86_64 swapped for another
    // This high byte is what makes the machine foreign: 0x00B7 alone is EM_AARCH64, which would be
    // the right one on such a host. Together the two little-endian bytes read 0x01B7, or 439.
    wrongMachine[19] = static_cast<char>(0x01);
    std::string farSections = module;
    // Fills the eight bytes of the 64-bit section offset, giving 0x7F7F7F7F7F7F7F7F. That is
    // positive even when read as a signed number, so it can only be refused by a comparison with
    // the size of the file.
    for (int i = 0; i < 8; ++i)
        farSections[40 + i] = static_cast<char>(0x7F); // e_shoff far beyond the file
    // Two kinds of refusal are kept apart: bytes too few for a header, or without the magic, are
    // no ELF file, while a whole header that points past the end means a damaged one.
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
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scratch.Write("m.so", c.bytes));
        std::string error;
        // A refusal must give no module and also a reason; the reason need only contain the
        // expected words.
        EXPECT_FALSE(ElfModule::Read(scratch / "m.so", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ShufflePicks, TheSameSeedGivesTheSameOrderOfAllTheItems) {
    std::vector<MenuPick> picks;
    for (short item = 1; item <= 10; ++item)
        picks.push_back({32501, item, 1, "Menu", "item " + std::to_string(item)});
    // Shuffles a copy, so each seed starts from the same order 1 to 10 and the results can be
    // compared with one another.
    auto order = [&](std::uint32_t seed) {
        std::vector<MenuPick> shuffled = picks;
        ShufflePicks(shuffled, seed);
        std::vector<short> items;
        for (const MenuPick& pick : shuffled)
            items.push_back(pick.item);
        return items;
    };
    EXPECT_EQ(order(7), order(7));
    EXPECT_NE(order(7), order(8));
    // Until the sort below, this still holds the shuffled order of seed 7, and that is what is
    // compared with seed 0.
    std::vector<short> sorted = order(7);
    EXPECT_NE(sorted, order(0));
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<short>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10})); // each item once
}

// Where a child was when its progress file ends, as the validator tells a
// crash: the pick under way and the answer at it, whatever the texts hold
// and however the file was cut short.
TEST(Progress, TheLastPickAndTheAnswerAtItWhereverTheFileEnds) {
    using Kind = ProgressRecord::Kind;
    // The text holds quotes and a line break on purpose: it must come back unchanged from a file
    // in which records are told apart by lines.
    const ProgressRecord first{Kind::Pick, 1, 2, "menu 32501 “Probe” item 2 “Say \"hi\"\nthen go”"};
    const ProgressRecord second{Kind::Pick, 2, 5, "menu 32502 “Other” item 5 “Five”"};
    // An answer carries no numbers of its own. The pick it belongs to is the one recorded before
    // it.
    const ProgressRecord answer{Kind::Answer, 0, 0, "window 32610 “Split”: type “{\"x\": 1}” into field 7"};
    const ProgressRecord done{Kind::Done, 0, 0, ""};
    struct Case {
        const char* name;
        std::vector<ProgressRecord> records;
        std::string tail; // bytes after the records
        // The two numbers of the last pick record, so the first record gives 1 and 2, not the menu
        // number in its text. There is none when nothing was written or when the end of the picks
        // was recorded.
        std::optional<std::pair<short, short>> pick;
        std::string pickText;
        // Filled when the answer is the last thing in the file. A later pick clears it, and so
        // does a record cut short after it: with the tail that breaks off in "ans", the pick stays
        // 1 and 2 but the answer is empty.
        std::string answer;
    } cases[] = {
        {"nothing written", {}, "", std::nullopt, "", ""},
        {"a pick", {first}, "", std::make_pair(short(1), short(2)), first.text, ""},
        {"an answer at a pick",
         {first, answer},
         "",
         std::make_pair(short(1), short(2)),
         first.text,
         answer.text},
        {"a later pick", {first, answer, second}, "", std::make_pair(short(2), short(5)), second.text, ""},
        {"an answer, then the end of the picks", {first, answer, done}, "", std::nullopt, "", ""},
        {"a record cut short after an answer",
         {first, answer},
         "{\"record\":\"ans",
         std::make_pair(short(1), short(2)),
         first.text,
         ""},
        {"lines that are no records",
         {first},
         "pick 3 4 menu\n[1]\n",
         std::make_pair(short(1), short(2)),
         first.text,
         ""},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block closes the stream before the file is read back; otherwise records
            // could still sit in its buffer. Truncating drops what the case before left in the
            // same file.
            std::ofstream out(scratch / "progress.jsonl", std::ios::binary | std::ios::trunc);
            for (const ProgressRecord& record : c.records)
                WriteProgress(out, record);
            out << c.tail;
        }
        const LastProgress last = ReadLastProgress(scratch / "progress.jsonl");
        EXPECT_EQ(last.pick, c.pick);
        EXPECT_EQ(last.pickText, c.pickText);
        EXPECT_EQ(last.answer, c.answer);
    }
    // A child that never came to write its file is read as one with no pick under way, not as an
    // error.
    EXPECT_FALSE(ReadLastProgress(scratch / "none.jsonl").pick);
}

TEST(VersionsFilesFor, TheKitJudgesTheServedFilesAsTheirNamesSay) {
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
        // The files are made from the identity alone, then judged by the kit's own comparison, so
        // a change in how either side writes or reads versions shows here.
        const VersionsFiles files = VersionsFilesFor(identity);
        // Where the identity has no version text, the test stands in one built from the bundle's
        // name and version 22.0.4.2200, which the served files must fit.
        const BW_String installed(*c.version != '\0' ? c.version : "Stripped 22.0.4.2200 (AC220) 03/08/2018");
        // The same installed version is held against both files. One must give no update and the
        // other an update, so a file that always led to one answer would fail.
        EXPECT_EQ(BW_AddonUpdate_Evaluate(installed, BW_String(files.upToDate.c_str()), nullptr),
                  BW_AddonUpdate_UpToDate);
        EXPECT_EQ(BW_AddonUpdate_Evaluate(installed, BW_String(files.updateAvailable.c_str()), nullptr),
                  BW_AddonUpdate_UpdateAvailable);
    }
}

// A host that waits for an answer that will never come: a watch on a pipe
// no one writes to stands for the connection, and its time-out, when it
// comes, ends the watch as a download's ends its connection.
struct WaitingHost {
    WaitingHost(double speed, double timeOut) : clock(speed) {
        // An ASSERT cannot be used in a constructor, as it returns a value-less result from the
        // function; a failed pipe is therefore reported and the constructor goes on.
        EXPECT_EQ(::pipe(pipe), 0);
        // The clock is set before the timer is added, so that the time-out is counted on this
        // clock from the start.
        loop.SetClock(&clock);
        // The write end stays open until the destructor. Closing it earlier would make the read
        // end ready with an end of file, and the wait would be over.
        watch = loop.AddFdSource(pipe[0], Platform::RunLoop::kReadable, [](int, unsigned) {});
        // Removing the watch leaves the loop with nothing to wait for, which is what lets the run
        // end as idle after the time-out.
        loop.AddTimer(timeOut, 0.0, [this](Platform::RunLoop::TimerId) {
            timedOut = true;
            loop.RemoveFdSource(watch);
        });
    }
    ~WaitingHost() {
        // The loop lets go of the clock while both still exist.
        loop.SetClock(nullptr);
        ::close(pipe[0]);
        ::close(pipe[1]);
    }

    // Declared before the loop, so it is built first and destroyed last: the loop holds a pointer
    // to it.
    FastClock clock;
    Platform::RunLoop loop;
    Platform::RunLoop::SourceId watch = 0;
    bool timedOut = false;
    int pipe[2] = {-1, -1};
};

TEST(SettleRunLoop, ALeapingClockGoesStraightToTheTimeOutAndNeverPastTheLimit) {
    const struct {
        const char* name;
        // The speed is loop seconds per real second, and the limit is counted in loop seconds.
        double speed, limit;
        bool leaps;
        bool timedOut, idle;
        double atLeast, below; // the wait on the loop's clock, to within a millisecond
        int turns;             // 0: any number
    } cases[] = {
        // A turn with nothing, the leap, the time-out, nothing left. Without
        // the leap, a hundred thousand times real speed would take a
        // thousand turns.
        // (At that speed a millisecond is a hundred seconds: the figures
        // are rough.)
        {"the time-out reached at once", 1e5, 2e6, true, true, true, 0.9e6, 1.1e6, 3},
        {"the limit before it", 1.0, 100.0, true, false, false, 100.0, 160.0, 2},
        {"at real speed", 1.0, 0.2, false, false, false, 0.2, 60.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The time-out is a million loop seconds away in each case. The first limit, two million,
        // lies beyond it; the other two, 100 and 0.2, lie well before it.
        WaitingHost host(c.speed, 1e6);
        SettleLimits limits;
        limits.seconds = c.limit;
        // A turn is measured in real time. At a hundred thousand times real speed it covers 1000
        // loop seconds, so without a leap the time-out would come after about 1000 turns.
        limits.turn = 0.01;
        // It must be the very clock the loop runs on, or a leap would not bring the loop's timers
        // nearer. With null the clock keeps its own pace.
        limits.leapingClock = c.leaps ? &host.clock : nullptr;
        int turns = 0;
        const SettleReport report =
            SettleRunLoop(host.loop, Platform::RunLoop::kDefaultMode, limits, [&] { ++turns; });
        EXPECT_EQ(host.timedOut, c.timedOut);
        EXPECT_EQ(report.idle, c.idle);
        EXPECT_GE(report.loopSeconds, c.atLeast - 1e-3);
        // The upper bound shows that a leap stops at the limit: with a limit of 100 the wait must
        // stay below 160, though the next timer is a million seconds off.
        EXPECT_LT(report.loopSeconds, c.below);
        // At real speed the number of turns depends on how busy the machine is, so it is not
        // checked.
        if (c.turns > 0) {
            EXPECT_EQ(turns, c.turns);
        }
    }
}

TEST(JobFolder, WhatTheChildWroteOutsideItsSettingsFolderAndItsFiles) {
    ScratchFolder scratch;
    JobFolder folder;
    std::string error;
    ASSERT_TRUE(folder.Make(scratch.Path(), "001-isolation", error)) << error;
    // What Make itself puts in place must not count as written by the child.
    EXPECT_TRUE(folder.WrittenOutside({}).empty());
    // A file the job was told to expect. It is passed to the check below, which must then leave it
    // out, while its neighbour in the same folder is still told.
    const std::string given = folder.Saved() + "/report.txt";
    // The first four paths are allowed: two under the settings folder, one of them deep, the given
    // file and the job's own output file. The last four are not, among them one that starts with
    // the settings folder's path but climbs out of it.
    for (const std::string& path :
         {folder.Settings() + "/Addon_220.cfg", folder.Settings() + "/deep/down/cache.bin", given,
          folder.File("out.txt"), folder.Home() + "/.addon.log", folder.Saved() + "/other.txt",
          folder.Settings() + "/../beside-settings.txt", folder.Folder() + "/stray.txt"}) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "x";
    }
    // An empty folder counts as written too, even with no file in it.
    fs::create_directory(folder.Home() + "/.addon");
    std::vector<std::string> written = folder.WrittenOutside({given});
    // Sorted because the order of a folder walk is not fixed. What lies in the sandbox is told
    // relative to its root, a stray file beside the sandbox with its full path.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{folder.Folder() + "/stray.txt", "beside-settings.txt",
                                                 "home/.addon", "home/.addon.log", "saved/other.txt"}));
    // The child's environment points every home and client into the sandbox.
    const std::vector<std::string> environment = folder.Environment("http://127.0.0.1:9");
    // Each entry must be there exactly once: with the same variable twice, it would be left to the
    // reader which of the two counts.
    for (const std::string& entry :
         {"HOME=" + folder.Home(), "TMPDIR=" + folder.Home() + "/tmp",
          "ORVA_SETTINGS_DIR=" + folder.Settings(), std::string("ORVA_UPDATE_SERVER=http://127.0.0.1:9"),
          std::string("https_proxy=http://127.0.0.1:9"), std::string("ORVA_HOST_LANGUAGE=int")})
        EXPECT_EQ(std::count(environment.begin(), environment.end(), entry), 1) << entry;
    // Such an entry would name hosts to be reached past the proxy.
    EXPECT_FALSE(Contains(environment, "no_proxy="));
}

TEST(StaticChecks, ResourcesWithEveryKindOfFault) {
    ScratchFolder scratch;
    const std::string tooLong(300, 'x');
    // The last digit of a list's number is its language, here 1 for int. The empty entry in 32531
    // is one of the planted faults, and the list itself makes the layout check ask for 32530 in
    // Italian.
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/strings/int.txt",
                              "list 32501\n1 \"Menu\"\n2 \"Item\"\n3 \"Other\"\nlist 32531\n1 \"\"\n"));
    // Language 0, Italian: it has entries 1 and 2 of the menu but not 3, and no list 32530.
    ASSERT_TRUE(
        scratch.Write("Odd.bundle/Resources/strings/ita.txt", "list 32500\n1 \"Menu\"\n2 \"Voce\"\n"));
    // Each x is one UTF-16 unit, so the text has 300. The file is refused for it, and French then
    // does not count among the bundle's languages.
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/strings/fra.txt", "list 32502\n1 \"" + tooLong + "\"\n"));
    // The title has a text for int alone, item 1 shows an icon that is defined nowhere, and item 2
    // has one text without a language, which must not be reported.
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/dialogs.txt", "dialog 100 200 100\n"
                                                                  "title int \"Only in English\"\n"
                                                                  "item 1 icon 0 0 32 32 icon 7\n"
                                                                  "item 2 button 0 40 80 20\n"
                                                                  "    text \"–\"\n"));
    // Two different faults: icon 8 names a file inside Resources that does not exist, icon 9 a
    // path that leads out of it.
    ASSERT_TRUE(scratch.Write("Odd.bundle/Resources/icons.txt", "icon 8 \"icons/missing.svg\"\n"
                                                                "icon 9 \"../outside.svg\"\n"));
    const BundleFacts facts = DescribeBundle(scratch / "Odd.bundle");
    const BundleResources resources = ReadBundleResources(facts.resources);

    const Findings limits = CheckTextLimits(resources);
    EXPECT_TRUE(Contains(limits.failures, "int: list 32531 (strings/int.txt) entry 1 is empty"));
    EXPECT_TRUE(Contains(limits.failures, "strings/fra.txt:2: the text has 300 UTF-16 units"));

    // French did not load: the bundle's languages are Italian and English.
    const Findings layout = CheckBundleLayout(facts, resources);
    EXPECT_TRUE(Contains(layout.failures, "the bundle has no module Odd.so"));
    EXPECT_TRUE(Contains(layout.failures, "strings/fra.txt:2: the text has 300 UTF-16 units"));
    // Without a module its identity is unknown: of the five languages every
    // add-on shows, those the bundle has are asked for.
    EXPECT_TRUE(Contains(layout.failures, "list 32530 (ita) is missing: the lists 32530+ have int, and "
                                          "every add-on shows ita"));
    // The exact count proves that nothing else is reported, such as French lists missing, or the
    // empty int entry, which is left to the text limits.
    EXPECT_EQ(layout.failures.size(), 3u);
    EXPECT_TRUE(Contains(CheckBundleLayout(DescribeBundle(scratch / "Nowhere.bundle"), resources).failures,
                         "is not a folder"));

    const Findings translations = CheckTranslations(resources);
    EXPECT_TRUE(Contains(translations.failures,
                         "ita: list 32500 (strings/ita.txt) lacks entry 3, which int has: “Other”"));
    EXPECT_TRUE(Contains(translations.failures,
                         "dialog 100: the title has no ita text (“Only in English” shows instead)"));
    EXPECT_FALSE(Contains(translations.failures, "dialog 100 item 2")); // one text for every language

    const Findings references = CheckResourceReferences(resources);
    EXPECT_TRUE(
        Contains(references.failures, "dialog 100 item 1 shows icon 7, which icons.txt does not define"));
    EXPECT_TRUE(Contains(references.failures, "icon 8 names icons/missing.svg, which is not in Resources/"));
    EXPECT_TRUE(
        Contains(references.failures, "icon 9 names ../outside.svg, which does not lie inside Resources/"));
}

// The languages asked for are those the identity record names, whatever the
// kit's common table brings into the bundle.
TEST(StaticChecks, TheLayoutAsksForTheLanguagesTheIdentityRecordNames) {
    const BundleFacts five = DescribeBundle(kProbes + "/ProbeFiveLanguages.bundle");
    const BundleResources fiveResources = ReadBundleResources(five.resources);
    // The bundle holds seven languages while its identity names five, which is the difference this
    // test rests on.
    ASSERT_EQ(fiveResources.Languages(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6})); // the kit's table
    EXPECT_EQ(NamedLanguages(five.identity), (std::vector<int>{0, 1, 2, 3, 4}));
    const Findings fiveLayout = CheckBundleLayout(five, fiveResources);
    // The message after the check is evaluated only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(fiveLayout.failures.empty()) << fiveLayout.failures.front();
    // Lists in languages the add-on does not show are a note and not a failure.
    EXPECT_TRUE(Contains(fiveLayout.notes, "lists in jap rus are never shown"));

    const BundleFacts noRussian = DescribeBundle(kProbes + "/ProbeNoRussian.bundle");
    EXPECT_EQ(NamedLanguages(noRussian.identity), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    const Findings layout = CheckBundleLayout(noRussian, ReadBundleResources(noRussian.resources));
    // Language 6 is rus, so each number is its group's base plus 6. The message names the base,
    // built from the first four digits: 32506 gives 3250 and then 0, the lists 32500+.
    for (const char* list : {"32506", "32516", "32536"})
        EXPECT_TRUE(Contains(layout.failures, std::string("list ") + list + " (rus) is missing: the lists " +
                                                  std::string(list).substr(0, 4) +
                                                  "0+ have ita int fra ger spa jap, and the add-on shows rus "
                                                  "(its sett_ADDON_SUPP_EXTRA_LANGUAGES names it)"))
            << list;
    EXPECT_EQ(layout.failures.size(), 3u);

    AddonIdentity shouting;
    shouting.fromModule = true;
    // Capitals and a further word do not matter: rus is found and adds 6 to the five common
    // languages, while 5, jap, stays out.
    shouting.extraLanguages = "RUS only";
    EXPECT_EQ(NamedLanguages(shouting), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    // Without this text the languages are unknown even though a module was read, so the answer is
    // no list at all and not the five common ones.
    shouting.extraLanguages.reset(); // a stripped module's
    EXPECT_EQ(NamedLanguages(shouting), std::nullopt);
}

TEST(StaticChecks, TheLibraryAddonIsCleanAndItsLayoutComplete) {
    const BundleFacts facts = DescribeBundle(kLibrary);
    const BundleResources resources = ReadBundleResources(facts.resources);
    // The six checks run on the same facts and resources, and a failure in one does not keep the
    // others from being looked at.
    for (const Findings& found :
         {CheckBundleLayout(facts, resources), CheckBundleExports(facts), CheckTranslations(resources),
          CheckPlaceholders(resources), CheckTextLimits(resources), CheckResourceReferences(resources)})
        EXPECT_TRUE(found.failures.empty()) << found.failures.front();
    EXPECT_EQ(resources.Languages(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(JUnitReport, IsWellFormedXmlWhateverTheTextsHold) {
    ScratchFolder scratch;
    const ValidatorTest* const fit = FindTest("text-fit");
    RunReport report;
    report.strictness = 5;
    BundleRun run;
    run.bundle = "/x/Odd<&>.bundle";
    run.name = "Odd<&>.bundle";
    run.seconds = 1.5;
    TestResult failed;
    failed.test = fit;
    failed.status = TestResult::Status::Failed;
    // Four things XML cannot hold: the control character 1, the byte FF, which is never valid in
    // UTF-8, and U+FFFE and U+FFFF, which are well-formed UTF-8 but no XML characters. Each must
    // become one replacement character U+FFFD.
    failed.failures = {"fra: “é” \x01 and a bad byte \xFF here \xEF\xBF\xBE\xEF\xBF\xBF", "second"};
    // A lone continuation byte, so that the captured output is put to the test as well as the
    // failure texts.
    failed.output = "last line \x80\n";
    TestResult skipped;
    skipped.test = FindTest("update-failures");
    skipped.status = TestResult::Status::Skipped;
    skipped.skipReason = "no command asked";
    run.tests = {failed, skipped};
    report.runs = {run};
    std::string error;
    ASSERT_TRUE(WriteJUnit(scratch / "r.xml", report, error)) << error;

    pugi::xml_document document;
    // Reading the file back with an XML parser shows that the names and texts were escaped; on
    // failure the raw file is printed.
    ASSERT_TRUE(document.load_file((scratch / "r.xml").c_str())) << ReadAll(scratch / "r.xml");
    const pugi::xml_node suite = document.child("testsuites").child("testsuite");
    EXPECT_STREQ(suite.attribute("name").value(), "Odd<&>.bundle");
    EXPECT_EQ(suite.attribute("tests").as_int(), 2);
    EXPECT_EQ(suite.attribute("failures").as_int(), 1);
    EXPECT_EQ(suite.attribute("skipped").as_int(), 1);
    const pugi::xml_node first = suite.child("testcase");
    EXPECT_STREQ(first.attribute("name").value(), "text-fit");
    // The attribute carries the first failure alone; the element's text below carries them all,
    // each ended by a line break.
    EXPECT_STREQ(first.child("failure").attribute("message").value(),
                 "fra: “é” \xEF\xBF\xBD and a bad byte \xEF\xBF\xBD here \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(std::string(first.child("failure").text().get()),
              "fra: “é” \xEF\xBF\xBD and a bad byte \xEF\xBF\xBD here \xEF\xBF\xBD\xEF\xBF\xBD\nsecond\n");
    // The results keep the order they had in the run, so the skipped test is the second one.
    EXPECT_STREQ(first.next_sibling("testcase").child("skipped").attribute("message").value(),
                 "no command asked");
}

} // namespace
