// orva-versions as a publisher runs it: on a clean file with every kind of
// line, on damaged ones, comparing with installed versions, and wrong use.
#include "ProgramRun.hpp"
#include "ScratchFolder.hpp"
#include "VersionsVerdictCases.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the orva-versions program on versions files written to a scratch folder and looks for
// pieces of text in what it prints. The check command describes the lines of one file and warns
// about doubtful ones; compare sets the lines against one installed version and tells whether an
// update is offered. Tables hold one case per row, and the rows write the same file name again in
// turn. Tests append lines to this text of 11 lines and expect line numbers and totals that count
// from it, so a line added or taken out here shifts those.
const char kCleanFile[] = "* OrvaSuite versions\n"
                          "MESSAGE 01/09/2018 30/09/2018\n"
                          "# New guides are online.\n"
                          "# See http://www.example.com/guides\n"
                          "OrvaSuite 01/08/2018 NoSuite\n"
                          "# The library of the suite\n"
                          "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 ita int\n"
                          "# Fixes the update check.\n"
                          "\n"
                          "OrvaSuiteLibrary 22.0.5.0 (AC220) 10/09/2018 Edu NoSE NoSuite\n"
                          "OrvaSuiteLibrary 22.1.0.0 (AC230) 01-10-2018\n";

class OrvaVersions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    ProgramRun Run(const std::vector<std::string>& args) { return RunProgram(ORVA_VERSIONS_EXE, args); }
    // Uses EXPECT and not ASSERT for the write, as a fatal assertion can stand only in a function
    // that returns void. The file is overwritten on each call.
    ProgramRun Check(const std::string& content) {
        EXPECT_TRUE(folder.Write("versions.txt", content));
        return Run({"check", folder / "versions.txt"});
    }
    ScratchFolder folder;
};

::testing::AssertionResult Has(const std::string& text, const std::string& part) {
    // An empty part is found in every text, so a row that gives "" for a stream sets no condition
    // on it.
    if (text.find(part) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << part << "\" in:\n" << text;
}

TEST_F(OrvaVersions, CleanFileShowsEveryLineAndPasses) {
    const ProgramRun run = Check(kCleanFile);
    EXPECT_EQ(0, run.exitCode) << run.out << run.err;
    EXPECT_EQ("", run.err);
    // Some values traced: the date 01/08/2018 becomes 20180801, and (AC220) host release 22. The
    // two lines under MESSAGE are joined by a line break and the address is taken out as the link,
    // which leaves "See " with its blank at the end. The closing totals 1 + 1 + 1 + 3 + 4 + 1 make
    // up the 11 lines.
    for (const char* part : {
             ": 11 line(s)\n",
             "    1  comment\n",
             "    2  message   first day 20180901, last day 20180930\n",
             "text \"New guides are online.\\nSee \"\n",
             "link \"http://www.example.com/guides\"\n",
             "    3  text      of line 2\n",
             "    4  text      of line 2\n",
             "    5  library   \"OrvaSuite\"\n",
             "date 20180801 (written 01/08/2018), in the suite: no\n",
             "text \"The library of the suite\"\n",
             "    6  text      of line 5\n",
             "    7  add-on    \"OrvaSuiteLibrary\"\n",
             "version 22.0.4.2200 (major 22, minor 0, release 4, build 2200), host release 22\n",
             "date 20180803 (written 03/08/2018)\n",
             "education edition: no, in the start edition: yes, in the suite: yes, languages: ita int\n",
             "    8  text      of line 7\n",
             "    9  ignored   (empty)\n",
             "education edition: yes, in the start edition: no, in the suite: no, languages: (none)\n",
             "version 22.1.0.0 (major 22, minor 1, release 0, build 0), host release 23\n",
             "1 comment(s), 1 message(s), 1 library line(s), 3 add-on line(s), 4 text line(s), 1 ignored; "
             "0 warning(s)\n",
         })
        EXPECT_TRUE(Has(run.out, part));
    // The totals line says "warning(s)", so the colon keeps this search from finding it.
    EXPECT_EQ(std::string::npos, run.out.find("warning:"));
}

// Each row is appended to the clean file, which gives no warning of its own, so the total of 1
// belongs to that row alone. The row that starts with a line break puts an empty line before its
// text, which cuts the text off from the add-on line above. In 01/10/18 the year is taken as the
// number 18, so year, month and day in that order read as 181001.
TEST_F(OrvaVersions, LinesLikelyNotReadAsMeantAreWarnedAbout) {
    struct Case {
        const char* line;
        const char* warning;
    } cases[] = {
        {"OrvaSuiteLibrary 22.0.6 (AC220) 01/10/2018",
         "looks like an add-on line but is ignored: the version \"22.0.6\" has 3 part(s)"},
        {"OrvaSuiteLibrary 22.0.x.1 (AC220) 01/10/2018",
         "looks like an add-on line but is ignored: the version part \"x\" is not a number"},
        {"OrvaSuiteLibrary 22.0.6.0 (AC220 01/10/2018", "looks like an add-on line but is ignored: the host "
                                                        "mark \"(AC220\" is not \"(AC\" followed by digits"},
        {"OrvaSuiteLibrary 22.0.6.0 (AC220) 2018-10-01",
         "looks like an add-on line but is ignored: the date \"2018-10-01\" is not DD/MM/YYYY or DD-MM-YYYY"},
        {"OrvaSuiteLibrary 22.0.6.0 (AC220)",
         "looks like an add-on line but is ignored: the release date (fourth field) is missing"},
        {"OrvaSuite 1/8/2018",
         "looks like a library line but is ignored: the date \"1/8/2018\" is not DD/MM/YYYY"},
        {"OrvaSuite 01.08.2018", "looks like a library line but is ignored: the date \"01.08.2018\""},
        {" OrvaSuite 01/08/2018", "begins with a blank, so its first field is empty"},
        {"\n# stray text", "this text line belongs to nothing"},
        {"OrvaSuiteLibrary 22.0.6.0 (AC220) 01/10/18",
         "the date \"01/10/18\" is taken, but its year is not four digits: it reads as 181001"},
        {"OrvaSuiteLibrary 22.0.6.0 (AC220) 01/10/2018 edu",
         "option \"edu\" is not known and is ignored (options are compared exactly: write \"Edu\")"},
        {"OrvaSuiteLibrary 22.0.6.0 (AC220) 01/10/2018 deu",
         "option \"deu\" is not known and is ignored (known:"},
        {"OrvaSuiteLibrary 22..6.0 (AC220) 01/10/2018",
         "the version \"22..6.0\" has an empty part, which reads as 0"},
        {"OrvaSuiteLibrary 22.0.6.0.1 (AC220) 01/10/2018",
         "the version \"22.0.6.0.1\" has more than four parts; only the first four count"},
        {"OrvaSuiteLibrary 22.0.6.0 (AC) 01/10/2018", "the host mark \"(AC)\" names no host release"},
        {"OrvaSuite 01/08/2018 nosuite",
         "option \"nosuite\" is not known and is ignored (options are compared"},
        {"Message 01/10/2018", "is read as a library named \"Message\"; an announcement needs MESSAGE"},
        {"MESSAGE 1/10/2018\n# text", "the first day \"1/10/2018\" is not DD/MM/YYYY"},
        {"MESSAGE 01/10/2018\n# See https://www.example.com/news",
         "the address beginning \"https://\" is not taken as the message's link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ProgramRun run = Check(std::string(kCleanFile) + c.line + "\n");
        // A warning is enough for exit code 1, even when the line is still taken.
        EXPECT_EQ(1, run.exitCode);
        EXPECT_TRUE(Has(run.out, "warning: " + std::string(c.warning)));
        EXPECT_TRUE(Has(run.out, "; 1 warning(s)\n"));
    }
}

// Text that can be read gives 0 or 1 by its warnings; a file that is not UTF-8 or is not there
// gives 3. In "caf\xE9" the byte E9 opens a sequence of three bytes in UTF-8, and the line break
// after it cannot continue one. The \x7F literal stands apart because the E after it is a hex
// digit and would be read into the escape.
TEST_F(OrvaVersions, DamagedOrMissingFilesGiveOneClearError) {
    struct Case {
        const char* content; // nullptr: no file
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {"<html><body>404 Not Found</body></html>\n", 1,
         "warning: the file has no add-on or library line; the update check finds nothing in it", ""},
        {"", 1, "warning: the file has no add-on or library line", ""},
        // Cut off in the middle of an entry.
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\nOrvaSuiteLibrary 22.0.5.2200 (AC2", 1,
         "the release date (fourth field) is missing", ""},
        // No line break after the last text line.
        {"OrvaSuite 01/08/2018\n# last", 0, "    2  text      of line 1\n", ""},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\n# caf\xE9\n", 3, "",
         "versions.txt is not UTF-8 text (line 2)"},
        {"\x7F"
         "ELF\x02\x01\x01\xFF\xFE\x80",
         3, "", "is not UTF-8 text (line 1)"},
        {nullptr, 3, "", "versions.txt: no such file"},
    };
    // Without the unlink the row with no file would find the file of the row before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content != nullptr ? c.content : "<no file>");
        ::unlink((folder / "versions.txt").c_str());
        // The nullptr row goes round Check, since a std::string cannot be made from a null
        // pointer.
        const ProgramRun run =
            c.content != nullptr ? Check(c.content) : Run({"check", folder / "versions.txt"});
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        EXPECT_TRUE(Has(run.out, c.out));
        EXPECT_TRUE(Has(run.err, c.err));
    }
    const ProgramRun onFolder = Run({"check", folder.Path()});
    EXPECT_EQ(3, onFolder.exitCode);
    EXPECT_TRUE(Has(onFolder.err, " is a folder, not a versions file"));
}

TEST_F(OrvaVersions, CompareTellsWhetherAnUpdateIsOffered) {
    ASSERT_TRUE(folder.Write("versions.txt", std::string(kCleanFile) +
                                                 "OrvaSuiteLibrary 22.0.4.2300 (AC220) 03/08/2018\n"
                                                 "OrvaSuiteLibrary 22.0.9.0 (AC220) 01/12/2018\n"
                                                 "OrvaSuiteLibrary 23.0.0.0 (AC220) 01/01/2019\n"));
    struct Case {
        const char* installed;
        int exitCode;
        std::vector<std::string> out;
    } cases[] = {
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018",
         0,
         {"line 7: OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 ita int\n    no update: released "
          "20180803, not "
          "later\n",
          "line 10: OrvaSuiteLibrary 22.0.5.0 (AC220) 10/09/2018 Edu NoSE NoSuite\n    not this product: "
          "another "
          "edition",
          "line 11: OrvaSuiteLibrary 22.1.0.0 (AC230) 01-10-2018\n    not this product: another host mark, "
          "(AC230)",
          "line 12: OrvaSuiteLibrary 22.0.4.2300 (AC220) 03/08/2018\n    no update",
          "line 13: OrvaSuiteLibrary 22.0.9.0 (AC220) 01/12/2018\n    update: released 20181201, later\n",
          "line 14: OrvaSuiteLibrary 23.0.0.0 (AC220) 01/01/2019\n    not this product: another major "
          "version, 23",
          "update available (line 13)\n"}},
        {"OrvaSuiteLibrary 22.0.9.0 (AC220) 01/12/2018", 1, {"up to date: no line offers a later release"}},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/09/2018 Edu", 0, {"update available (line 10)\n"}},
        {"OrvaSuiteLibrary 22.1.0.0 (AC230) 01/09/2018", 0, {"update available (line 11)\n"}},
        {"OtherAddon 22.0.0.0 (AC220) 01/01/2000", 1, {"up to date"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed);
        const ProgramRun run = Run({"compare", folder / "versions.txt", c.installed});
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        for (const std::string& part : c.out)
            EXPECT_TRUE(Has(run.out, part));
    }
}

// The same table that the add-on's update check is run on
// (BW_AddonUpdateCheckTest): the same verdict on every file.
TEST_F(OrvaVersions, CompareGivesTheUpdateChecksVerdictOnEveryFile) {
    using OrvaTest::Verdict;
    for (const OrvaTest::VerdictCase& c : OrvaTest::VerdictCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write("versions.txt", c.bytes));
        const ProgramRun run = Run({"compare", folder / "versions.txt", c.installed});
        // Even a file judged to be no versions file is an answer on standard output, not an error.
        EXPECT_EQ("", run.err);
        switch (c.verdict) {
        case Verdict::Update: {
            EXPECT_EQ(0, run.exitCode) << run.out;
            // The line named is the one listed as the update.
            const std::size_t at = run.out.find("update available (line ");
            ASSERT_NE(std::string::npos, at) << run.out;
            const std::string line = run.out.substr(at + 23, run.out.find(')', at) - at - 23);
            // The colon after the number finds the listed line and not the closing one, where a
            // bracket follows the number.
            const std::size_t listed = run.out.find("line " + line + ": ");
            ASSERT_NE(std::string::npos, listed) << run.out;
            // Both searches start at the listed line. They end at the same place only if the
            // update verdict stands directly under it; an update under a later line would be found
            // further on.
            EXPECT_EQ(run.out.find("\n    update: released ", listed), run.out.find('\n', listed)) << run.out;
            break;
        }
        case Verdict::UpToDate:
            EXPECT_EQ(1, run.exitCode) << run.out;
            EXPECT_TRUE(Has(run.out, "up to date: no line offers a later release"));
            break;
        case Verdict::NotVersionsFile:
            EXPECT_EQ(5, run.exitCode) << run.out;
            EXPECT_TRUE(Has(run.out, "not a versions file: "));
            EXPECT_TRUE(Has(run.out, "; the update check fails on it\n"));
            EXPECT_EQ(std::string::npos, run.out.find("up to date"));
            break;
        }
    }
}

// Where check warns about a page with no version line and exits with 1, compare refuses to judge
// it and exits with 5. EF BB BF is the UTF-8 byte-order mark, and FF never occurs in UTF-8, so the
// second file breaks the encoding it names. The last file has 8388608 + 1 bytes, one more than the
// limit, and gives 3 as a folder does.
TEST_F(OrvaVersions, CompareSaysWhyAFileIsNoVersionsFileOrCannotBeJudged) {
    struct Case {
        const char* name;
        std::string bytes;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {"an error page", "<html>404</html>\n", 5,
         "not a versions file: no line is an add-on line (NAME VERSION (ACnnn) DD/MM/YYYY)", ""},
        {"a mark the bytes do not keep", "\xEF\xBB\xBFOrvaSuite\xFF 01/01/2018\n", 5,
         "versions.txt is no text in the encoding its byte-order mark names", ""},
        // More than the check downloads: the check fails, and so does compare.
        {"more than the limit", std::string(8 * 1024 * 1024 + 1, '\n'), 3, "",
         "is larger than the 8 MiB the update check downloads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write("versions.txt", c.bytes));
        const ProgramRun run = Run({"compare", folder / "versions.txt", OrvaTest::kInstalledVersion});
        EXPECT_EQ(c.exitCode, run.exitCode) << run.out << run.err;
        EXPECT_TRUE(Has(run.out, c.out));
        EXPECT_TRUE(Has(run.err, c.err));
    }
    const ProgramRun onFolder = Run({"compare", folder.Path(), OrvaTest::kInstalledVersion});
    EXPECT_EQ(3, onFolder.exitCode);
    EXPECT_TRUE(Has(onFolder.err, " is a folder, not a versions file"));
}

// Exit code 2 is for a wrong command line, 4 for an installed version string that cannot be read,
// here one with three version parts, and 3 for a missing file.
TEST_F(OrvaVersions, WrongUseIsExplained) {
    ASSERT_TRUE(folder.Write("versions.txt", kCleanFile));
    const std::string file = folder / "versions.txt";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{}, 2, "orva-versions: no command given (see --help)"},
        {{"check"}, 2, "'check' takes one argument"},
        {{"check", file, "extra"}, 2, "'check' takes one argument"},
        {{"compare", file}, 2, "'compare' takes two arguments"},
        {{"frob", file}, 2, "unknown command 'frob'"},
        {{"--verbose", "check", file}, 2, "unknown option '--verbose'"},
        {{"compare", file, "OrvaSuiteLibrary 22.0.4 (AC220) 03/08/2018"},
         4,
         "is not an add-on version string: NAME VERSION (ACnnn) DD/MM/YYYY"},
        {{"compare", folder / "missing.txt", "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018"},
         3,
         "missing.txt: no such file"},
    };
    for (const Case& c : cases) {
        // An empty argument list has no element 0 to show.
        SCOPED_TRACE(c.args.empty() ? "(no arguments)" : c.args[0]);
        const ProgramRun run = Run(c.args);
        EXPECT_EQ(c.exitCode, run.exitCode);
        EXPECT_TRUE(Has(run.err, c.err));
        EXPECT_EQ("", run.out);
    }
    for (const char* help : {"--help", "-h"}) {
        // Help asked for after a command wins over the complaint that the command lacks its file.
        const ProgramRun run = Run({"check", help});
        EXPECT_EQ(0, run.exitCode);
        EXPECT_TRUE(Has(run.out, "usage: orva-versions check FILE\n"));
        EXPECT_TRUE(Has(run.out, "exit status:"));
    }
}

} // namespace
