// The versions file: line classification, dates, the decomposition of add-on
// and library lines, text lines, the whole reader (from lines and from the
// downloaded file in the settings folder), and the update rule.
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_AddonUpdate_Judge.hpp"
#include "KitPaths.hpp"
#include "ScratchFolder.hpp"
#include "StringAssertions.hpp"
#include "VersionsVerdictCases.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The length is passed along with the pointer, so the whole std::string is handed over, and the
// literals' bytes are read as UTF-8 whatever the platform's default encoding is.
BW_String U8(const std::string& text) {
    return BW_String(text.c_str(), static_cast<unsigned int>(text.size()), BW_String::Encoding_UTF8);
}

// Fills the caller's list and hands the same list back, so a call can stand inside another call's
// arguments. The returned reference lives only as long as the list the caller passed in.
BW_List<BW_String>& FieldsOf(const std::string& line, BW_List<BW_String>& fields) {
    U8(line).SplitBySpaces(fields);
    return fields;
}

// Works like FieldsOf, for lines. A newline at the end of the text leaves one more, empty line
// behind it, and an empty text still gives one empty line; the readings below count both.
BW_List<BW_String>& LinesOf(const std::string& text, BW_List<BW_String>& lines) {
    U8(text).SplitLines(lines, true, true);
    return lines;
}

// Copies the indexes in list order, so that EXPECT_EQ compares order as well as content and can
// print both sides when they differ.
std::vector<short> Languages(const BW_AddonUpdate_Addon& addon) {
    std::vector<short> out;
    for (long i = 0; i < addon.languages.count; ++i)
        out.push_back(addon.languages[i]);
    return out;
}

// The baseline for the update rule below: major version 22, host AC220, 3 August 2018 (the day
// comes first) and no Edu. Changing any of these shifts the expected results of the cases measured
// against it.
const char kInstalled[] = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018";

// The place of a field decides. A leading blank makes an empty first field, so the version moves
// to third place and the line is neither kind. Day and month need two digits each, so 3/8/2018
// fails. MESSAGE lines count as kind 2 here because only the date in the second field is looked
// at; the reader tells them apart.
TEST(VersionLineTest, ClassifiesAddonLibraryAndOtherLines) {
    struct Case {
        const char* line;
        // 1 is an add-on line, 2 a library line, 0 neither.
        int kind;
    } cases[] = {
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018", 1},
        {"OrvaSuiteLibrary\t22.0.4.2200   (AC220)\t03-08-2018 Edu ", 1},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08-2018", 1},
        // The year's length is not checked.
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/02/18", 1},
        // Parts after the fourth are not examined; an empty part passes.
        {"OrvaSuiteLibrary 22.0.4.2200.x (AC220) 03/08/2018", 1},
        {"OrvaSuiteLibrary 22..4.2200 (AC220) 03/08/2018", 1},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC) 03/08/2018", 1},
        {"OrvaSuite 01/02/2018", 2},
        {"OrvaSuite 01-02/2018 NoSuite", 2},
        // A date in the second field makes a library line whatever follows.
        {"OrvaSuite 01/02/2018 22.0.4.2200 (AC220) 03/08/2018", 2},
        {"MESSAGE 01/09/2018 30/09/2018", 2},
        {"OrvaSuiteLibrary 22.0.4 (AC220) 03/08/2018", 0},
        {"OrvaSuiteLibrary 22.0.x.2200 (AC220) 03/08/2018", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220 03/08/2018", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 AC220) 03/08/2018", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC22a) 03/08/2018", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 2018-08-03", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03.08.2018", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 3/8/2018", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08", 0},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220)", 0},
        {" OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018", 0},
        {"OrvaSuite 1/02/2018", 0},
        {"OrvaSuite 01/02/20189", 0},
        {"OrvaSuiteLibrary", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new list for each case, so that no field of the previous line can take part in the
        // classification.
        BW_List<BW_String> fields;
        EXPECT_EQ(c.kind, BW_AddonUpdate_CheckVersionFormat(FieldsOf(c.line, fields)));
    }
}

// The parts are put in reverse order and the separators dropped, which makes four-digit-year dates
// sort by time when compared as text. Missing parts are not filled in: "01/02" gives "0201", and a
// two-digit year stays two digits.
TEST(VersionLineTest, DatesBecomeYearMonthDay) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"03/08/2018", "20180803"},
        {"01-02-2018", "20180201"},
        {"01/02/18", "180201"},
        {"01/02", "0201"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        BW_String date(c.in);
        EXPECT_TRUE(IsString(BW_AddonUpdate_FormatDate(date), c.out));
    }
}

// A part keeps its value modulo 65536: 65541 gives 5 and 70000 gives 4464. The host number loses
// its last digit, so AC220 gives 22, and a bare AC gives 0. An empty version part counts as 0. The
// language indexes are ita 0, int 1, fra 2, ger 3, spa 4, jap 5 and rus 6. A line is in SE and in
// the suite unless NoSE or NoSuite says otherwise.
TEST(VersionLineTest, AddonLineIsDecomposed) {
    struct Case {
        const char* line;
        const char* name;
        const char* version;
        short major, minor, release, build, hostVersion;
        const char* date;
        const char* dateText;
        bool isEdu;
        std::vector<short> languages;
        bool inSE, inSuite;
    } cases[] = {
        {kInstalled,
         "OrvaSuiteLibrary",
         "22.0.4.2200",
         22,
         0,
         4,
         2200,
         22,
         "20180803",
         "03/08/2018",
         false,
         {},
         true,
         true},
        // Only the low 16 bits of a part are kept.
        {"X 65541.70000.1.2 (AC230) 01-02-2018",
         "X",
         "65541.70000.1.2",
         5,
         4464,
         1,
         2,
         23,
         "20180201",
         "01-02-2018",
         false,
         {},
         true,
         true},
        {"X 22.0.4.2200 (AC220) 01/02/18",
         "X",
         "22.0.4.2200",
         22,
         0,
         4,
         2200,
         22,
         "180201",
         "01/02/18",
         false,
         {},
         true,
         true},
        // Options in any order; suffixes ignoring case, in the order written.
        {"X 22.0.4.2200 (AC220) 03/08/2018 Edu NoSE NoSuite ITA int",
         "X",
         "22.0.4.2200",
         22,
         0,
         4,
         2200,
         22,
         "20180803",
         "03/08/2018",
         true,
         {0, 1},
         false,
         false},
        {"X 22.0.4.2200 (AC220) 03/08/2018 rus ita NoSuite jap Edu GER spa fra",
         "X",
         "22.0.4.2200",
         22,
         0,
         4,
         2200,
         22,
         "20180803",
         "03/08/2018",
         true,
         {6, 0, 5, 3, 4, 2},
         true,
         false},
        // Tokens compared exactly, unknown ones and the empty last field of
        // trailing blanks skipped.
        {"X 22.0.4.2200 (AC220) 03/08/2018 EDU nose Foo Edu ",
         "X",
         "22.0.4.2200",
         22,
         0,
         4,
         2200,
         22,
         "20180803",
         "03/08/2018",
         true,
         {},
         true,
         true},
        {"X 22..4.2200.9 (AC) 03/08/2018",
         "X",
         "22..4.2200.9",
         22,
         0,
         4,
         2200,
         0,
         "20180803",
         "03/08/2018",
         false,
         {},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BW_AddonUpdate_Addon addon;
        // The text comes from the lines after the entry, so splitting the entry's own line must
        // leave it alone.
        addon.text = "kept";
        // A leftover language from an earlier use of the record. The expected lists do not include
        // it, so the split has to empty the list before it adds the languages of this line.
        addon.languages.AddData(3, -1);
        BW_AddonUpdate_SplitAddonVersion(BW_String(c.line), addon);
        EXPECT_TRUE(IsString(addon.name, c.name));
        EXPECT_TRUE(IsString(addon.version, c.version));
        EXPECT_EQ(c.major, addon.major);
        EXPECT_EQ(c.minor, addon.minor);
        EXPECT_EQ(c.release, addon.release);
        EXPECT_EQ(c.build, addon.build);
        EXPECT_EQ(c.hostVersion, addon.hostVersion);
        EXPECT_TRUE(IsString(addon.date, c.date));
        EXPECT_TRUE(IsString(addon.dateText, c.dateText));
        EXPECT_EQ(c.isEdu, addon.isEdu);
        // Compared in the order written on the line, not in index order: "rus ita" must give 6
        // before 0.
        EXPECT_EQ(c.languages, Languages(addon));
        EXPECT_EQ(c.inSE, addon.inSE);
        EXPECT_EQ(c.inSuite, addon.inSuite);
        EXPECT_TRUE(IsString(addon.text, "kept"));
    }
}

// An empty line puts the record back to its initial state, text included, whereas a line with
// content keeps the text. Note the initial flags: inSE is false in a new record but true after a
// line without NoSE, while inSuite is true in both.
TEST(VersionLineTest, EmptyLineGivesANewRecordAndRecordsCopyDeeply) {
    BW_AddonUpdate_Addon addon;
    BW_AddonUpdate_SplitAddonVersion(BW_String("X 22.0.4.2200 (AC220) 03/08/2018 Edu NoSuite ita"), addon);
    addon.text = "text";

    // Both copies are taken before the original is emptied. If they shared its strings or its
    // language list, the split below would change them too.
    BW_AddonUpdate_Addon copy(addon);
    BW_AddonUpdate_Addon assigned;
    // Assigning to an existing record goes through the assignment operator; a declaration with an
    // initializer would only repeat the copy constructor.
    assigned = addon;
    BW_AddonUpdate_SplitAddonVersion(BW_String(""), addon);

    const BW_AddonUpdate_Addon fresh;
    // The cast gives both pointers the same type. Without it the braces would mix a pointer to
    // non-const with a pointer to const, and the element type could not be deduced.
    for (const BW_AddonUpdate_Addon* a : {static_cast<const BW_AddonUpdate_Addon*>(&addon), &fresh}) {
        EXPECT_TRUE(IsString(a->name, ""));
        EXPECT_TRUE(IsString(a->version, ""));
        EXPECT_EQ(0, a->major + a->minor + a->release + a->build + a->hostVersion);
        EXPECT_TRUE(IsString(a->date, ""));
        EXPECT_TRUE(IsString(a->dateText, ""));
        EXPECT_TRUE(IsString(a->text, ""));
        EXPECT_EQ(0, a->languages.count);
        EXPECT_FALSE(a->isEdu);
        EXPECT_FALSE(a->inSE);
        EXPECT_TRUE(a->inSuite);
    }
    for (const BW_AddonUpdate_Addon* a : {&copy, &assigned}) {
        EXPECT_TRUE(IsString(a->name, "X"));
        EXPECT_TRUE(IsString(a->text, "text"));
        // The braces make a list holding the one value 0, the index of ita, and not an empty
        // vector.
        EXPECT_EQ(std::vector<short>{0}, Languages(*a));
        EXPECT_TRUE(a->isEdu);
        EXPECT_FALSE(a->inSuite);
    }
}

// The name is the first field and the date the second; after that only the exact word NoSuite
// matters, wherever it stands. Unlike the language suffixes it is matched with case, so "nosuite"
// leaves the library in the suite.
TEST(VersionLineTest, LibraryLineIsDecomposed) {
    struct Case {
        const char* line;
        const char* name;
        const char* date;
        const char* dateText;
        bool inSuite;
    } cases[] = {
        {"OrvaSuite 01/02/2018", "OrvaSuite", "20180201", "01/02/2018", true},
        {"OrvaSuite 01/02/2018 NoSuite", "OrvaSuite", "20180201", "01/02/2018", false},
        {"OrvaSuite 01-02-2018 x nosuite NoSuite y", "OrvaSuite", "20180201", "01-02-2018", false},
        {"OrvaSuite 01-02-2018 nosuite", "OrvaSuite", "20180201", "01-02-2018", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BW_AddonUpdate_Library library;
        // As with add-ons, the text must survive the split of the entry's line.
        library.text = "kept";
        BW_AddonUpdate_SplitLibVersion(BW_String(c.line), library);
        EXPECT_TRUE(IsString(library.name, c.name));
        EXPECT_TRUE(IsString(library.date, c.date));
        EXPECT_TRUE(IsString(library.dateText, c.dateText));
        EXPECT_EQ(c.inSuite, library.inSuite);
        EXPECT_TRUE(IsString(library.text, "kept"));
    }
}

// The index goes in at the entry's line and comes out at the last text line taken, or stays put if
// there is none: with "A", "# one", "# two", "B" it goes from 0 to 2. Reaching the end of the list
// gives the number of lines instead. The "#" and the one character after it are removed whatever
// that character is, so "#x" yields an empty piece and "##y" yields "y".
TEST(VersionLineTest, TextLinesAfterAnEntryAreJoined) {
    struct Case {
        const char* text;
        long start;
        const char* joined;
        long end;
    } cases[] = {
        {"A\n# one\n# two\nB", 0, "one\ntwo", 2},
        {"A\n#\ttab\n#x\n##y", 0, "tab\n\ny", 4},
        // Empty pieces are dropped while nothing has been taken.
        {"A\n#\n#x\n# z", 0, "z", 4},
        {"A\n# x\n#\n# y", 0, "x\n\ny", 4},
        {"A\nB", 0, "", 0},
        // At the end of the list the index is the number of lines.
        {"A\n# x", 0, "x", 2},
        {"A", 0, "", 1},
        {"A\n# x\n*\n# y", 0, "x", 1},
        {"A\n# x\n# y", 1, "y", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BW_List<BW_String> lines;
        // A copy, since the call moves the index and the result is checked against the expected
        // end.
        long index = c.start;
        EXPECT_TRUE(IsString(BW_AddonUpdate_ReadText(index, LinesOf(c.text, lines)), c.joined));
        EXPECT_EQ(c.end, index);
    }
}

// What the reader made of a whole text, one word per line.
struct Reading {
    BW_List<BW_AddonUpdate_Message> messages;
    BW_List<BW_AddonUpdate_Addon> addons;
    BW_List<BW_AddonUpdate_Library> libraries;
    std::vector<std::string> kinds;
    // The kinds of several readings pile up in one vector, so line numbers of a later reading have
    // to be counted from here.
    long firstLine = 0; // where the kinds of the latest reading begin

    // Static because the reader takes a plain function pointer; the Reading it belongs to travels
    // through userData.
    static void Note(long index, BW_AddonUpdate_LineKind kind, void* userData) {
        // Indexed by the value of the line kind, so the words must stay in the order of that
        // enumeration.
        static const char* const kNames[] = {"ignored", "comment", "message", "library", "addon", "text"};
        Reading* reading = static_cast<Reading*>(userData);
        // The number of kinds noted so far in this reading must equal the line's index, which
        // proves that lines are told one by one, in order, without gaps or repeats. In a second
        // reading of a five-line text firstLine is 5, so the first call sees 5 - 5 = 0.
        EXPECT_EQ(static_cast<long>(reading->kinds.size()) - reading->firstLine, index)
            << "lines told out of order";
        reading->kinds.push_back(kNames[kind]);
    }

    // The three lists are not cleared, so calling this twice shows whether entries are appended.
    void Read(const std::string& text) {
        // Has to be set before the lines are read, because Note uses it during that call.
        firstLine = static_cast<long>(kinds.size());
        BW_List<BW_String> lines;
        BW_AddonUpdate_ReadVersionsLines(LinesOf(text, lines), messages, addons, libraries, &Reading::Note,
                                         this);
    }
};

// The text mixes CR LF, LF and lone CR on purpose: each ends exactly one line, and the list of
// kinds would be longer or shorter if a pair were counted twice or a lone CR missed.
TEST(VersionsReaderTest, EveryKindOfLineInOneFile) {
    Reading r;
    r.Read("* versions of the suite\r\n"
           "MESSAGE 01/09/2018 30/09/2018\r\n"
           "# New guides are online.\r\n"
           "# See http://a.example/guides and http://b.example/more for both.\r\n"
           "MESSAGE\n"
           "# No dates, no link\n"
           "OrvaSuite 01/08/2018 NoSuite\n"
           "# The library\n"
           "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 ita int\r"
           "# First line\r"
           "#\r"
           "# Third line\n"
           "* a comment ends the text\n"
           "# so this line belongs to nothing\n"
           "OrvaSuiteLibrary 22.0.4 (AC220) 03/08/2018\n"
           "# nor does this one\n"
           "\n"
           "#Lib 01/02/2018\n"
           "OrvaSuiteEdu 22.0.4.2200 (AC220) 03/08/2018 Edu NoSE\n");
    // Text lines belong to an entry only while they follow it without a break. The comment and the
    // malformed add-on line both end that run, so the "#" lines after them are ignored. The last
    // "ignored" is the empty line after the final newline. The extra parentheses keep the macro
    // from splitting its arguments at the commas.
    EXPECT_EQ(
        (std::vector<std::string>{"comment", "message", "text",    "text",    "message", "text",    "library",
                                  "text",    "addon",   "text",    "text",    "text",    "comment", "ignored",
                                  "ignored", "ignored", "ignored", "library", "addon",   "ignored"}),
        r.kinds);

    // An assertion that stops the test, since the entries are indexed right after it. The same
    // holds for the other two counts.
    ASSERT_EQ(2, r.messages.count);
    EXPECT_TRUE(IsString(r.messages[0].dateFrom, "20180901"));
    EXPECT_TRUE(IsString(r.messages[0].dateTo, "20180930"));
    // Divided at the first link; a second one stays inside the link.
    EXPECT_TRUE(IsString(r.messages[0].text, "New guides are online.\nSee "));
    EXPECT_TRUE(IsString(r.messages[0].link, "http://a.example/guides and http://b.example/more for both."));
    // MESSAGE without dates is still a message; both dates stay empty.
    EXPECT_TRUE(IsString(r.messages[1].dateFrom, ""));
    EXPECT_TRUE(IsString(r.messages[1].dateTo, ""));
    EXPECT_TRUE(IsString(r.messages[1].text, "No dates, no link"));
    EXPECT_TRUE(IsString(r.messages[1].link, ""));

    ASSERT_EQ(2, r.libraries.count);
    EXPECT_TRUE(IsString(r.libraries[0].name, "OrvaSuite"));
    EXPECT_TRUE(IsString(r.libraries[0].text, "The library"));
    EXPECT_FALSE(r.libraries[0].inSuite);
    // A "#" line that follows no entry is classified like any other line.
    EXPECT_TRUE(IsString(r.libraries[1].name, "#Lib"));
    EXPECT_TRUE(IsString(r.libraries[1].date, "20180201"));

    ASSERT_EQ(2, r.addons.count);
    EXPECT_TRUE(IsString(r.addons[0].name, "OrvaSuiteLibrary"));
    // The bare "#" in the middle is kept as an empty line because text was already taken before
    // it.
    EXPECT_TRUE(IsString(r.addons[0].text, "First line\n\nThird line"));
    EXPECT_EQ((std::vector<short>{0, 1}), Languages(r.addons[0]));
    EXPECT_TRUE(IsString(r.addons[1].name, "OrvaSuiteEdu"));
    EXPECT_TRUE(r.addons[1].isEdu);
    EXPECT_FALSE(r.addons[1].inSE);
    EXPECT_TRUE(IsString(r.addons[1].text, ""));
}

// The same text is read twice into one set of lists. Index 1 is then the entry of the second
// reading, and its text and dates must be as complete as those of the first.
TEST(VersionsReaderTest, EntriesAreAppendedAfterWhatTheListsHold) {
    const std::string text =
        "MESSAGE 01/09/2018\n# hello\nOrvaSuite 01/08/2018\n" + std::string(kInstalled) + "\n";
    Reading r;
    r.Read(text);
    r.Read(text);
    EXPECT_EQ(2, r.messages.count);
    EXPECT_EQ(2, r.libraries.count);
    EXPECT_EQ(2, r.addons.count);
    EXPECT_TRUE(IsString(r.messages[1].text, "hello"));
    // A message with a single date has a beginning but no end.
    EXPECT_TRUE(IsString(r.messages[1].dateTo, ""));
    EXPECT_TRUE(IsString(r.addons[1].name, "OrvaSuiteLibrary"));

    // A text line at the very top belongs to nothing.
    Reading top;
    top.Read("# top\nOrvaSuite 01/08/2018\n# its text");
    EXPECT_EQ((std::vector<std::string>{"ignored", "library", "text"}), top.kinds);
    ASSERT_EQ(1, top.libraries.count);
    EXPECT_TRUE(IsString(top.libraries[0].text, "its text"));

    Reading empty;
    empty.Read("");
    EXPECT_EQ(0, empty.messages.count + empty.libraries.count + empty.addons.count);
    // The empty text is one empty line, and the callback is told about it too.
    EXPECT_EQ(std::vector<std::string>{"ignored"}, empty.kinds);
}

// The downloaded file in a settings folder of the test's own.
class VersionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        // The last argument replaces a value already set in the environment, so the test cannot
        // reach a real settings folder through it.
        setenv("ORVA_SETTINGS_DIR", folder.Path().c_str(), 1);
    }
    // The variable belongs to the whole process. Left in place, it would point later tests at this
    // test's folder.
    void TearDown() override { unsetenv("ORVA_SETTINGS_DIR"); }

    ScratchFolder folder;
};

TEST_F(VersionsFileTest, DownloadedFileIsReadAsUtf8UnlessAMarkSaysOtherwise) {
    const std::string line = "Orva\xC3\xA9 22.0.4.2200 (AC220) 03/08/2018\n# caf\xC3\xA9";
    // FF FE is the byte order mark of little-endian UTF-16.
    std::string utf16 = "\xFF\xFE";
    // Latin-1 values equal the first 256 Unicode code points, so the byte followed by a zero byte
    // is the UTF-16 unit: E9 becomes E9 00, which is U+00E9.
    for (char c : std::string("Lib 01/02/2018\n# \xE9t\xE9"))
        utf16 += std::string(1, c) + '\0';
    struct Case {
        std::string bytes;
        const char* name; // of the one entry, Latin-1
        const char* text;
    } cases[] = {
        {line, "Orva\xE9", "caf\xE9"},
        {"\xEF\xBB\xBF" + line, "Orva\xE9", "caf\xE9"},
        {utf16, "Lib", "\xE9t\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write("__updcf__.tmp", c.bytes));
        BW_List<BW_AddonUpdate_Message> messages;
        BW_List<BW_AddonUpdate_Addon> addons;
        BW_List<BW_AddonUpdate_Library> libraries;
        ASSERT_TRUE(BW_AddonUpdate_ReadVersionsFile(messages, addons, libraries));
        ASSERT_EQ(1, addons.count + libraries.count);
        // The UTF-8 cases hold an add-on and the UTF-16 case a library; the count above has made
        // sure that there is exactly one entry, so the other list is empty.
        const BW_String& name = addons.count == 1 ? addons[0].name : libraries[0].name;
        const BW_String& text = addons.count == 1 ? addons[0].text : libraries[0].text;
        EXPECT_TRUE(IsString(name, c.name));
        EXPECT_TRUE(IsString(text, c.text));
        // Reading leaves the file where it is.
        EXPECT_EQ(c.bytes, folder.Read("__updcf__.tmp"));
    }
}

// The same lists go through all three failures and are counted once at the end, so a failed
// reading must not leave a partial entry behind.
TEST_F(VersionsFileTest, UnavailableFileOrFolderReadsNothing) {
    BW_List<BW_AddonUpdate_Message> messages;
    BW_List<BW_AddonUpdate_Addon> addons;
    BW_List<BW_AddonUpdate_Library> libraries;
    // No file.
    EXPECT_FALSE(BW_AddonUpdate_ReadVersionsFile(messages, addons, libraries));
    // Bytes that are not UTF-8 and carry no mark.
    ASSERT_TRUE(folder.Write("__updcf__.tmp", "Lib 01/02/2018\n# \xE9t\xE9\n"));
    // E9 would open a three-byte UTF-8 sequence, but a plain "t" follows. The good library line
    // before it does not save the file: nothing of it is taken.
    EXPECT_FALSE(BW_AddonUpdate_ReadVersionsFile(messages, addons, libraries));
    // A settings folder that cannot be made.
    ASSERT_TRUE(folder.Write("plain", "x"));
    // "plain" is a file, so no folder can be made beneath it. TearDown clears this value as well.
    setenv("ORVA_SETTINGS_DIR", (folder / "plain/sub").c_str(), 1);
    EXPECT_FALSE(BW_AddonUpdate_ReadVersionsFile(messages, addons, libraries));
    EXPECT_EQ(0, messages.count + addons.count + libraries.count);
}

// The same product means the same name with case, the same first version part as text (022 is not
// 22), the same host field and the same Edu mark. The other version parts, the languages and NoSE
// play no role. An update needs the same product and a later date: 20180804 is after 20180803, an
// equal date is not.
TEST(UpdateRuleTest, OnlyALaterDateOfTheSameProductIsAnUpdate) {
    struct Case {
        const char* installed;
        const char* line;
        bool same;
        bool offers;
    } cases[] = {
        {kInstalled, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 04/08/2018", true, true},
        {kInstalled, "OrvaSuiteLibrary 22.1.0.2300 (AC220) 01-01-2019 ita NoSE", true, true},
        // Only the date decides.
        {kInstalled, "OrvaSuiteLibrary 22.9.9.9999 (AC220) 03/08/2018", true, false},
        {kInstalled, "OrvaSuiteLibrary 22.0.0.1 (AC220) 02/08/2018", true, false},
        {kInstalled, "OrvaSuiteLibrary 22.0.4.2200 (AC230) 01/01/2019", false, false},
        {kInstalled, "OrvaSuiteLibrary 23.0.0.0 (AC220) 01/01/2019", false, false},
        {kInstalled, "OrvaSuiteLibrary 022.0.0.0 (AC220) 01/01/2019", false, false},
        {kInstalled, "orvasuitelibrary 22.0.4.2200 (AC220) 01/01/2019", false, false},
        // The edition mark, wherever it stands among the options.
        {kInstalled, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2019 Edu", false, false},
        {kInstalled, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2019 NoSE Edu", false, false},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 Edu",
         "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2019 ita Edu", true, true},
        {"OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 Edu",
         "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2019", false, false},
        // A two-digit year is compared as text: "190101" is before "20180803",
        // "300101" after it.
        {kInstalled, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/19", true, false},
        {kInstalled, "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/30", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " / " + c.line);
        BW_List<BW_String> installed, line;
        FieldsOf(c.installed, installed);
        FieldsOf(c.line, line);
        EXPECT_EQ(c.same, BW_AddonUpdate_IsSameProduct(installed, line));
        EXPECT_EQ(c.offers, BW_AddonUpdate_OffersUpdate(installed, line));
    }
}

TEST(UpdateRuleTest, EvaluationOfAWholeFile) {
    struct Case {
        const char* installed;
        const char* text;
        int result;
        long firstOffer;
    } cases[] = {
        {kInstalled,
         "* versions\n\nOrvaSuite 01/01/2019\nOrvaSuiteLibrary 22.0.4.2200 (AC230) 01/01/2019\n"
         "OrvaSuiteLibrary 22.0.5.0 (AC220) 01/01/2019\nOrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2017\n",
         3, 4},
        {kInstalled,
         "OrvaSuiteLibrary 22.0.9.0 (AC220) 03/08/2018\nOrvaSuiteLibrary 23.0.0.0 (AC220) 01/01/2019\n"
         "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2019 Edu\nOrvaSuiteLibrary 22.0.9 (AC220) 01/01/2019\n",
         2, -1},
        // Another add-on's line alone makes a versions file with nothing new.
        {kInstalled, "OrvaSuiteTools 22.0.5.0 (AC220) 01/01/2019\n", 2, -1},
        // Lines end as SplitLines ends them: CR LF, a lone CR, LF.
        {kInstalled, "* a\r\n\rOrvaSuite 01/01/2019\nOrvaSuiteLibrary 22.0.5.0 (AC220) 01/01/2019", 3, 3},
        // No add-on line of any add-on: no versions file.
        {kInstalled, "", -2, -1},
        {kInstalled, "\n\r\n  \n", -2, -1},
        {kInstalled, "<html><body><h1>404 Not Found</h1></body></html>\n", -2, -1},
        {kInstalled, "OrvaSuite 01/01/2019\nMESSAGE 01/01/2019\n# news\n", -2, -1},
        {kInstalled, "OrvaSuiteLibrary 22.0.5 (AC220) 01/01/2019\n", -2, -1},
        // A commented-out entry, or one after the end of the text (a zero
        // unit), is no entry.
        {kInstalled, "*OrvaSuiteLibrary 22.0.5.0 (AC220) 01/01/2019\n", -2, -1},
        {kInstalled, "MESSAGE_OrvaSuiteLibrary 22.0.5.0 (AC220) 01/01/2019\n", -2, -1},
        {"OrvaSuiteLibrary 22.0.4 (AC220) 03/08/2018", "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2019", -1,
         -1},
        {"", "OrvaSuiteLibrary 22.0.4.2200 (AC220) 01/01/2019", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value no case expects, so that -1 must have been written by the call and not merely
        // left over.
        long firstOffer = 99;
        EXPECT_EQ(c.result, BW_AddonUpdate_Evaluate(BW_String(c.installed), BW_String(c.text), &firstOffer));
        EXPECT_EQ(c.firstOffer, firstOffer);
    }
    const BW_Char cut[] = {'O', 0, 'O', 'r', 'v', 'a', 0};
    // The count takes the "O" and the zero unit after it. The add-on line appended next lies
    // behind the zero, where the text has already ended, so no add-on line is found. These calls
    // also show that the offer pointer may be null.
    BW_String afterZero(cut, 2);
    afterZero += BW_String("OrvaSuiteLibrary 22.0.5.0 (AC220) 01/01/2019");
    EXPECT_EQ(-2, BW_AddonUpdate_Evaluate(BW_String(kInstalled), afterZero, nullptr));
    EXPECT_EQ(-2, BW_AddonUpdate_Evaluate(BW_String(kInstalled), BW_String(), nullptr));
}

// The update check judges the downloaded bytes a piece of text at a time:
// whatever the pieces, the verdict and the first line that offers the
// update are those of the whole text as TextToString reads it.
TEST(UpdateRuleTest, JudgingPieceByPieceGivesTheVerdictOfTheWholeText) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string installed; // UTF-8
    };
    std::vector<Case> cases;
    for (const OrvaTest::VerdictCase& c : OrvaTest::VerdictCases())
        cases.push_back({c.name, c.bytes, c.installed});
    const std::string other = "OrvaSuiteTools 22.0.1.100 (AC220) 01/02/2018 ita int\r\n";
    const std::string offer = "OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018";
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += other;
    cases.push_back({"CR LF lines, the offer in the middle", many + offer + "\r\n" + many, kInstalled});
    cases.push_back({"lone CRs", "* a\r\r" + offer + "\r\r* b\r", kInstalled});
    cases.push_back({"a line longer than a piece", "# " + std::string(3000, 'x') + "\n" + offer, kInstalled});
    cases.push_back({"two offers", many + offer + "\n" + offer + "\n", kInstalled});
    // The explicit length keeps the zero in the string; built from the bare literal, it would stop
    // before it.
    cases.push_back({"a zero after the offer", offer + std::string("\n\0", 2) + "garbage", kInstalled});
    cases.push_back({"nothing new, many lines",
                     many + "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018\n" + many, kInstalled});
    // The two bytes of the accented letter arrive separately when a piece is one byte long, so an
    // unfinished character has to be held over to the next piece.
    cases.push_back({"a name beyond ASCII, in UTF-8",
                     many + "Biblioth\xC3\xA8que 22.0.5.2300 (AC220) 15/10/2018\n",
                     "Biblioth\xC3\xA8que 22.0.4.2200 (AC220) 03/08/2018"});
    // A lone E8 followed by "q" is not valid UTF-8, while the installed line stays UTF-8. Whatever
    // TextToString makes of such bytes, the judge has to come to the same result.
    cases.push_back({"a name beyond ASCII, in Latin-1",
                     many + "Biblioth\xE8que 22.0.5.2300 (AC220) 15/10/2018\n",
                     "Biblioth\xC3\xA8que 22.0.4.2200 (AC220) 03/08/2018"});
    // The leading blank moves each field one place on, so the line that looks like an offer is not
    // an add-on line.
    cases.push_back({"a name after an empty field",
                     many + " OrvaSuiteLibrary 22.0.5.2300 (AC220) 15/10/2018\n", kInstalled});
    cases.push_back({"a malformed installed version", offer, "OrvaSuiteLibrary 22.0.4 (AC220) 03/08/2018"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BW_String installed(c.installed.c_str(), BW_String::Encoding_UTF8);
        BW_String text;
        BW_String::TextToString(text, c.bytes.data(), static_cast<unsigned int>(c.bytes.size()), true,
                                BW_String::Encoding_Default);
        // Neither a line number nor the -1 for no offer, so a value that was never written stands
        // out. The same start value is used for the judge below.
        long wholeOffer = -2;
        // No data means that the bytes could not be read as text. Evaluate is then not called, and
        // the verdict is that of a file which is no versions file.
        const int whole = text.data == nullptr ? BW_AddonUpdate_NotVersionsFile
                                               : BW_AddonUpdate_Evaluate(installed, text, &wholeOffer);
        // Evaluate did not run and could not set the offer, so the expected -1 is filled in by
        // hand.
        if (text.data == nullptr)
            wholeOffer = -1;
        // The small sizes cut lines, CR LF pairs and multi-byte characters at different places: a
        // piece of 1 parts each pair of bytes, while 2, 3 and 7 shift the cuts along the text.
        for (const unsigned int pieceBytes : {1u, 2u, 3u, 7u, 64u, 0u}) {
            SCOPED_TRACE(pieceBytes);
            long firstOffer = -2;
            bool decoded = false;
            EXPECT_EQ(whole,
                      BW_AddonUpdate_JudgeBytes(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()),
                                                installed, &firstOffer, &decoded, pieceBytes));
            EXPECT_EQ(wholeOffer, firstOffer);
            // The judge must also report whether the bytes could be read at all, since the verdict
            // alone does not tell unreadable bytes from readable text without an add-on line.
            EXPECT_EQ(text.data != nullptr, decoded);
        }
    }
}

} // namespace
