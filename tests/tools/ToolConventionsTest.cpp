// The command-line conventions every program of the project keeps, and the
// answers of the tools to what their users got wrong, in one table: a
// command line, the exit code, the stream that speaks and a piece of what it
// says. The other stream stays silent: help is no error, an error no output.
#include "BW_SettingsFormat.hpp"
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Runs one command line for each row of a table and compares the exit code and the two output
// streams with what the row states. The rows are built before any test runs, when the scratch
// folder does not exist yet, so they carry the mark @DIR@, which the test body replaces with the
// real path just before the run. One folder with a settings file, versions files, a host script
// and a link to /dev/full is made once for the suite and shared by the rows. The row names also
// become the names of the tests.
enum class Stream { Out, Err };

// Rows are filled by position, so the order of these fields is part of the table's format. The
// last three have defaults and can be left off, but a row that sets a later one must spell out
// those before it: the "output lost" rows without variables of their own write {}, true, true to
// reach outputFull.
struct Row {
    const char* name;
    const char* program;
    std::vector<std::string> args; // @DIR@ stands for the test's folder
    // In this table 0 is success, 1 a negative finding or a crashed add-on, 2 a usage error, 3 a
    // file or add-on that is not there, and 74 output that could not be written.
    int exitCode;
    // Chooses the stream that is searched for the expected text. Err also makes the test demand
    // that standard error holds exactly one line.
    Stream speaks;
    // Looked for anywhere in the stream, not compared with the whole of it. A "\n" at its end pins
    // the end of the line, so that nothing may follow the text there.
    std::string says; // @DIR@ as above
    // Entries of the form NAME=value. The test adds the settings folder to them, and the language
    // "int" where the row names none.
    std::vector<std::string> env = {};
    // False only for the crashing add-on, whose row makes no claim about standard output.
    bool otherSilent = true;
    // Standard output is a link to /dev/full in the test's folder: every
    // write to it fails, as on a full disk.
    bool outputFull = false;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as Row. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// A std::string, so that the rows can join it to a literal with +. It must stay above kRows:
// objects of one source file are initialised in the order they are written, and the rows read it
// while they are being built.
const std::string kVersion = ORVA_PROJECT_VERSION;

// A new row needs a name that stays unique once everything but letters and digits is dropped,
// since that is what becomes of it in the test's name: "mkpdf help" and "mkpdf-help" would both
// give "mkpdfhelp", and GoogleTest refuses duplicates.
const Row kRows[] = {
    // Every program: --help and --version on standard output, an unknown option refused.
    {"settings help",
     ORVA_SETTINGS_EXE,
     {"--help"},
     0,
     Stream::Out,
     "Usage: orva-settings [OPTIONS] SUBCOMMAND"},
    {"settings version",
     ORVA_SETTINGS_EXE,
     {"--version"},
     0,
     Stream::Out,
     "orva-settings " + kVersion + "\n"},
    {"settings unknown option",
     ORVA_SETTINGS_EXE,
     {"--bogus", "list"},
     2,
     Stream::Err,
     "orva-settings: unknown option '--bogus' (see --help)\n"},
    {"versions help",
     ORVA_VERSIONS_EXE,
     {"--help"},
     0,
     Stream::Out,
     "Usage: orva-versions [OPTIONS] SUBCOMMAND"},
    {"versions version",
     ORVA_VERSIONS_EXE,
     {"--version"},
     0,
     Stream::Out,
     "orva-versions " + kVersion + "\n"},
    {"versions unknown option",
     ORVA_VERSIONS_EXE,
     {"check", "--bogus", "@DIR@/clean.txt"},
     2,
     Stream::Err,
     "orva-versions: unknown option '--bogus' (see --help)\n"},
    {"mkpdf help", ORVA_MKPDF_EXE, {"--help"}, 0, Stream::Out, "Usage: orva-mkpdf [OPTIONS] GUIDE OUTPUT"},
    {"mkpdf version", ORVA_MKPDF_EXE, {"--version"}, 0, Stream::Out, "orva-mkpdf " + kVersion + "\n"},
    {"mkpdf unknown option",
     ORVA_MKPDF_EXE,
     {"--bogus", "a.txt", "a.pdf"},
     2,
     Stream::Err,
     "orva-mkpdf: unknown option '--bogus' (see --help)\n"},
    {"strings help",
     ORVA_STRINGS_EXE,
     {"--help"},
     0,
     Stream::Out,
     "Usage: orva-strings [OPTIONS] SUBCOMMAND"},
    {"strings version", ORVA_STRINGS_EXE, {"--version"}, 0, Stream::Out, "orva-strings " + kVersion + "\n"},
    {"strings unknown option",
     ORVA_STRINGS_EXE,
     {"stats", "--bogus", "@DIR@"},
     2,
     Stream::Err,
     "orva-strings: unknown option '--bogus' (see --help)\n"},
    {"pictures help", ORVA_PICTURES_EXE, {"--help"}, 0, Stream::Out, "Usage: orva-pictures [OPTIONS] FOLDER"},
    {"pictures version",
     ORVA_PICTURES_EXE,
     {"--version"},
     0,
     Stream::Out,
     "orva-pictures " + kVersion + "\n"},
    {"pictures unknown option",
     ORVA_PICTURES_EXE,
     {"--bogus", "@DIR@"},
     2,
     Stream::Err,
     "orva-pictures: unknown option '--bogus' (see --help)\n"},
    {"host help", ORVA_HOST_EXE, {"--help"}, 0, Stream::Out, "usage: orva-host [--addon PATH]..."},
    {"host help in German",
     ORVA_HOST_EXE,
     {"--help"},
     0,
     Stream::Out,
     "Aufruf: orva-host",
     {"ORVA_HOST_LANGUAGE=ger"}},
    {"host version", ORVA_HOST_EXE, {"--version"}, 0, Stream::Out, "orva-host " + kVersion + "\n"},
    {"host unknown option",
     ORVA_HOST_EXE,
     {"--bogus"},
     2,
     Stream::Err,
     "orva-host: --bogus is not an option of orva-host; orva-host --help lists them.\n"},

    // Usage errors: exit code 2 and a line that says what is wrong.
    {"settings no command",
     ORVA_SETTINGS_EXE,
     {},
     2,
     Stream::Err,
     "no command given (the commands: list, get, set, remove)"},
    {"settings unknown command", ORVA_SETTINGS_EXE, {"lsit"}, 2, Stream::Err, "unknown command 'lsit'"},
    {"settings a store name that leaves the folder",
     ORVA_SETTINGS_EXE,
     {"--store", "addon", "../x", "list"},
     2,
     Stream::Err,
     "'../x' is not a settings name: it names one file in the settings folder, NAME.cfg"},
    {"settings a store without its name",
     ORVA_SETTINGS_EXE,
     {"--store", "addon", "list"},
     2,
     Stream::Err,
     "--store addon needs the add-on's settings name"},
    {"settings an unknown store",
     ORVA_SETTINGS_EXE,
     {"--store", "galaxy", "list"},
     2,
     Stream::Err,
     "unknown store 'galaxy'"},
    {"settings a file and a store",
     ORVA_SETTINGS_EXE,
     {"--file", "@DIR@/x.cfg", "--store", "suite", "list"},
     2,
     Stream::Err,
     "excludes"},
    {"versions compare without quotes",
     ORVA_VERSIONS_EXE,
     {"compare", "@DIR@/clean.txt", "OrvaSuiteLibrary", "22.0.4.2200"},
     2,
     Stream::Err,
     "'compare' takes two arguments, the versions file and the installed version string in quotes"},
    {"strings no command",
     ORVA_STRINGS_EXE,
     {},
     2,
     Stream::Err,
     "no command given (the commands: export, import, stats)"},
    {"strings export without a format",
     ORVA_STRINGS_EXE,
     {"export", "@DIR@/out", "@DIR@"},
     2,
     Stream::Err,
     "orva-strings: export needs --po, --xliff or both (see --help)\n"},
    {"strings a domain that leaves the folder",
     ORVA_STRINGS_EXE,
     {"export", "--po", "--domain", "../x", "@DIR@/out", "@DIR@"},
     2,
     Stream::Err,
     "--domain '../x' is not a name: the template is DIR/DOMAIN.pot"},
    {"strings no add-on",
     ORVA_STRINGS_EXE,
     {"stats", "@DIR@"},
     3,
     Stream::Err,
     "orva-strings: @DIR@ is neither an add-on bundle nor a resources folder"},
    {"mkpdf no guide", ORVA_MKPDF_EXE, {}, 2, Stream::Err, "orva-mkpdf: GUIDE is required (see --help)\n"},
    {"pictures no language",
     ORVA_PICTURES_EXE,
     {"--language", "xx", "@DIR@"},
     2,
     Stream::Err,
     "“xx” is no language (ita int fra ger spa jap rus)"},
    {"host an option without its value", ORVA_HOST_EXE, {"--addon"}, 2, Stream::Err, "--addon"},

    // Files that are not there are errors, never an empty answer.
    {"settings a file that is not there",
     ORVA_SETTINGS_EXE,
     {"--file", "/nonexistent/x.cfg", "list"},
     3,
     Stream::Err,
     "orva-settings: there is no settings file /nonexistent/x.cfg\n"},
    {"settings a misspelt store",
     ORVA_SETTINGS_EXE,
     {"--store", "addon", "OrvaSuiteLibray_220", "get", "Language_str"},
     3,
     Stream::Err,
     "there is no settings file OrvaSuiteLibray_220.cfg in @DIR@/settings; the settings files there: "
     "OrvaSuiteLibrary_220.cfg\n"},
    {"settings the store as it is spelt",
     ORVA_SETTINGS_EXE,
     {"--store", "addon", "OrvaSuiteLibrary_220", "list"},
     0,
     Stream::Out,
     "Language_str = ita\n"},
    {"settings a key that is not there",
     ORVA_SETTINGS_EXE,
     {"--store", "addon", "OrvaSuiteLibrary_220", "get", "X"},
     1,
     Stream::Err,
     "no key 'X'"},

    // Dates that are no day of the calendar are warned of.
    {"versions the 31st of February",
     ORVA_VERSIONS_EXE,
     {"check", "@DIR@/february.txt"},
     1,
     Stream::Out,
     "warning: the date \"31/02/2019\" is no day of the calendar (February 2019 has 28 days)"},
    {"versions month 99",
     ORVA_VERSIONS_EXE,
     {"check", "@DIR@/month.txt"},
     1,
     Stream::Out,
     "warning: the date \"99/99/2019\" is no day of the calendar (there is no month 99)"},
    {"versions a library on the 31st of April",
     ORVA_VERSIONS_EXE,
     {"check", "@DIR@/april.txt"},
     1,
     Stream::Out,
     "warning: the date \"31/04/2018\" is no day of the calendar (April has 30 days)"},
    {"versions a leap day",
     ORVA_VERSIONS_EXE,
     {"check", "@DIR@/clean.txt"},
     0,
     Stream::Out,
     "; 0 warning(s)\n"},

    // Standard output that cannot be written: no program reports success,
    // each says so in one line with exit code 74.
    {"settings output lost",
     ORVA_SETTINGS_EXE,
     {"--store", "addon", "OrvaSuiteLibrary_220", "list"},
     74,
     Stream::Err,
     "orva-settings: standard output could not be written",
     {},
     true,
     true},
    {"versions output lost",
     ORVA_VERSIONS_EXE,
     {"check", "@DIR@/clean.txt"},
     74,
     Stream::Err,
     "orva-versions: standard output could not be written",
     {},
     true,
     true},
    {"mkpdf output lost",
     ORVA_MKPDF_EXE,
     {"--help"},
     74,
     Stream::Err,
     "orva-mkpdf: standard output could not be written",
     {},
     true,
     true},
    {"pictures output lost",
     ORVA_PICTURES_EXE,
     {"--help"},
     74,
     Stream::Err,
     "orva-pictures: standard output could not be written",
     {},
     true,
     true},
    {"strings output lost",
     ORVA_STRINGS_EXE,
     {"--help"},
     74,
     Stream::Err,
     "orva-strings: standard output could not be written",
     {},
     true,
     true},
    {"validate output lost",
     ORVA_VALIDATE_EXE,
     {"--list-tests"},
     74,
     Stream::Err,
     "orva-validate: standard output could not be written",
     {},
     true,
     true},
    {"host list output lost",
     ORVA_HOST_EXE,
     {"--list"},
     74,
     Stream::Err,
     "orva-host: standard output could not be written",
     {},
     true,
     true},
    {"host script output lost",
     ORVA_HOST_EXE,
     {"--script", "@DIR@/menu.script"},
     74,
     Stream::Err,
     "orva-host: standard output could not be written",
     {},
     true,
     true},
    {"host output lost in German",
     ORVA_HOST_EXE,
     {"--list"},
     74,
     Stream::Err,
     "orva-host: die Standardausgabe konnte nicht geschrieben werden",
     {"ORVA_HOST_LANGUAGE=ger"},
     true,
     true},

    // A crashing add-on: one line naming it and the signal, not a bare death.
    {"host a crashing add-on",
     ORVA_HOST_EXE,
     {"--addon", ORVA_TRACE_BUNDLE, "--list"},
     1,
     Stream::Err,
     "orva-host: TraceAddon crashed (signal SIGSEGV)\n",
     {"ORVA_TEST_CRASH=Initialize"},
     false},
};

// Takes the text by value and edits that copy, so the table's own strings keep their marks.
std::string WithFolder(std::string text, const std::string& folder) {
    // The search goes on behind the inserted path, not at its start, so a path that itself held
    // the mark could not cause an endless loop. With the folder "/tmp/t", "@DIR@/clean.txt"
    // becomes "/tmp/t/clean.txt" and the next search starts at index 6.
    for (std::size_t at = text.find("@DIR@"); at != std::string::npos;
         at = text.find("@DIR@", at + folder.size()))
        text.replace(at, 5, folder);
    return text;
}

// The rows share one folder, and nothing restores it between them, so a row must not change a file
// that another one reads.
class ToolConventions : public testing::TestWithParam<Row> {
protected:
    // Runs once, before the first row. An ASSERT that fails returns from this function at once,
    // which leaves the files after it unwritten.
    static void SetUpTestSuite() {
        folder = new ScratchFolder;
        ASSERT_TRUE(folder->MakeFolder("settings"));
        // The row that lists the store expects this pair back as "Language_str = ita".
        std::string own = "$Language_str: ita\n";
        // Converts the text in place, its length unchanged, before it is written: the settings
        // file on disk holds the converted bytes, not the readable line.
        BW_SettingsFormat_SwapNibbles(own.data(), own.size());
        // Must remain the only settings file in this folder, because the row with the misspelt
        // store expects the error to list this name and no other.
        ASSERT_TRUE(folder->Write("settings/OrvaSuiteLibrary_220.cfg", own));
        // 2020 is a leap year, so 29/02/2020 exists and the check ends with no warnings and exit
        // code 0. The row for lost output uses this file too, so that the failed write is the only
        // thing that can go wrong.
        ASSERT_TRUE(folder->Write("clean.txt", "OrvaSuiteLibrary 22.0.4.2200 (AC220) 29/02/2020\n"));
        // 2019 is no leap year, so the warning has to give February 28 days.
        ASSERT_TRUE(folder->Write("february.txt", "OrvaSuiteLibrary 22.0.4.2200 (AC220) 31/02/2019\n"));
        // Day and month are both out of range; the row expects the month to be the one reported.
        ASSERT_TRUE(folder->Write("month.txt", "OrvaSuiteLibrary 22.0.4.2200 (AC220) 99/99/2019\n"));
        // The impossible date stands on the OrvaSuite line, while the add-on's own line has a
        // valid one, so the warning can only come from the first line.
        ASSERT_TRUE(folder->Write("april.txt", "OrvaSuite 31/04/2018\nOrvaSuiteLibrary 22.0.4.2200 (AC220) "
                                               "03/08/2018\n"));
        ASSERT_TRUE(folder->Write("menu.script", "quit\n"));
        ASSERT_EQ(::symlink("/dev/full", (*folder / "full").c_str()), 0);
    }
    // Clearing the pointer leaves nothing dangling; if the tests are repeated in one process, the
    // set-up makes a new folder.
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    // Static because GoogleTest builds a new fixture object for each row, while the folder has to
    // outlive them all.
    static ScratchFolder* folder;
};

ScratchFolder* ToolConventions::folder = nullptr;

TEST_P(ToolConventions, AnswerAsTheTableSays) {
    const Row& row = GetParam();
    std::vector<std::string> args;
    // Arguments without the mark pass through unchanged.
    for (const std::string& arg : row.args)
        args.push_back(WithFolder(arg, folder->Path()));
    std::vector<std::string> env = row.env;
    // Points the tools at the scratch settings, so that the rows do not depend on the settings of
    // whoever runs the tests.
    env.push_back("ORVA_SETTINGS_DIR=" + folder->Path() + "/settings");
    // The messages are compared as text, so the language must not come from the machine. Finding
    // the prefix at position 0 means the row has chosen its own, as the German rows do with "ger",
    // and that choice is kept.
    if (std::none_of(env.begin(), env.end(),
                     [](const std::string& e) { return e.rfind("ORVA_HOST_LANGUAGE=", 0) == 0; }))
        env.push_back("ORVA_HOST_LANGUAGE=int");
    // For the "output lost" rows the last argument is the link to /dev/full; for the others it is
    // empty, and their standard output comes back in run.out.
    const ProgramRun run = RunProgram(row.program, args, env, row.outputFull ? *folder / "full" : "");
    // Both streams are printed on failure, since the reason for a wrong exit code may be in
    // either.
    EXPECT_EQ(run.exitCode, row.exitCode) << run.out << run.err;
    const std::string& spoken = row.speaks == Stream::Out ? run.out : run.err;
    const std::string& other = row.speaks == Stream::Out ? run.err : run.out;
    // The expected text may hold the mark as well, as in the row for a folder that is no add-on,
    // so it gets the same replacement as the arguments.
    EXPECT_NE(spoken.find(WithFolder(row.says, folder->Path())), std::string::npos) << spoken;
    if (row.otherSilent) {
        EXPECT_EQ(other, "");
    }
    // An error is one line.
    if (row.speaks == Stream::Err) {
        // Counts line ends, so the message must also finish with one: a message without its "\n"
        // gives 0 and fails, and one followed by a usage text gives more than 1.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ToolConventions, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so spaces and punctuation are dropped: "settings
                             // help" runs as
                             // Rows/ToolConventions.AnswerAsTheTableSays/settingshelp, the form a
                             // test filter needs.
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
