// The runtime's reader of string files: what a well-formed file gives, and
// the one-line fault report of each kind of malformed input.
#include "resources/ResourceReader.hpp"
#include "ScratchFolder.hpp"
#include "resources/HostLanguage.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns the result of a lookup into a value that can be compared and printed. A null pointer,
// meaning no such entry, becomes "<missing>", while an entry with an empty text becomes an empty
// string, so the two stay apart. That works as long as no test file holds "<missing>" as a text.
// The length is passed explicitly, so the copy does not depend on a terminator.
std::u16string Units(const GS::UniString* s) {
    return s == nullptr ? u"<missing>"
                        : std::u16string(reinterpret_cast<const char16_t*>(s->ToUStr()), s->GetLength());
}

// One file mixes the accepted ways of writing: a byte order mark, CRLF and LF line ends, a blank
// line, indentation, a tab before the text, comments after a statement, and a last line without a
// line end.
TEST(ResourceReaderTest, ReadsListsEntriesAndEscapes) {
    // EF BB BF is the UTF-8 byte order mark. It has to be skipped, or the first line would not
    // start with "#" and would not pass as a comment.
    const std::string file = "\xEF\xBB\xBF"
                             "# a comment\r\n"
                             "\n"
                             "list 32501   # trailing comment\r\n"
                             "1 \"Title\"\n"
                             "  3\t\"  spaced  \"  # kept as written\n"
                             "4 \"quote \\\" backslash \\\\ newline \\n tab \\t\"\n"
                             "5 \"\"\n"
                             "6 \"# not a comment\"\n"
                             "list 32505\n"
                             "1 \"ライブラリ \xF0\x9D\x84\x9E\"\n"
                             "2147483647 \"" +
                             std::string(255, 'x') + "\"";
    orva::StringResources strings;
    std::string error;
    // Stops the test on a failed read, since the lookups below would then only repeat that
    // failure.
    ASSERT_TRUE(orva::ReadStringFile(file, "test.txt", strings, error)) << error;

    // Lists come back in ascending order, which here is also their order in the file.
    EXPECT_EQ(strings.ListNumbers(), (std::vector<short>{32501, 32505}));
    EXPECT_EQ(Units(strings.Find(32501, 1)), u"Title");
    // The file goes from entry 1 to entry 3. The gap stays absent and is not filled with an empty
    // text.
    EXPECT_EQ(Units(strings.Find(32501, 2)), u"<missing>");
    // The blanks inside the quotes belong to the text; the indentation and the tab before the
    // opening quote do not.
    EXPECT_EQ(Units(strings.Find(32501, 3)), u"  spaced  ");
    // In the file the escapes are two characters each, such as a backslash and an n; here they
    // have become one character each.
    EXPECT_EQ(Units(strings.Find(32501, 4)), u"quote \" backslash \\ newline \n tab \t");
    EXPECT_EQ(Units(strings.Find(32501, 5)), u"");
    // A "#" starts a comment only outside the quotes.
    EXPECT_EQ(Units(strings.Find(32501, 6)), u"# not a comment");
    // The four bytes F0 9D 84 9E are the one character U+1D11E, which takes two UTF-16 units, so
    // this checks the conversion beyond the 16-bit range.
    EXPECT_EQ(Units(strings.Find(32505, 1)), u"ライブラリ \U0001D11E");
    // Both upper limits at once: the largest entry number and the longest text. The cases
    // EntryTooLarge (2147483648) and TooLong (256 units) stand one past them.
    EXPECT_EQ(Units(strings.Find(32505, 2147483647)), std::u16string(255, u'x'));
    // An unknown list gives null just as an unknown entry in a known list does.
    EXPECT_EQ(Units(strings.Find(32502, 1)), u"<missing>");
}

struct FaultCase {
    // Becomes part of the test's name, so it must be unique among the cases and made of letters
    // and digits.
    const char* name;
    // The content of the file, not its path.
    std::string file;
    std::string error;
};

// GoogleTest finds this function through the namespace of FaultCase and prints the short name
// instead of the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

const FaultCase kFaults[] = {
    {"EntryBeforeAnyList", "# intro\n1 \"x\"\n", "f.txt:2: an entry before the first \"list NUMBER\" line"},
    {"ListZero", "list 0\n", "f.txt:1: a list number runs from 1 to 32767"},
    {"ListTooLarge", "list 32768\n", "f.txt:1: a list number runs from 1 to 32767"},
    {"ListWithoutNumber", "list\n", "f.txt:1: a list number runs from 1 to 32767"},
    {"ListNumberWithTail", "list 32501 x\n", "f.txt:1: unexpected text after the list number"},
    {"ListNumberGluedToAWord", "list 32501x\n", "f.txt:1: a list number runs from 1 to 32767"},
    {"ListTwice", "list 1\nlist 2\nlist 1\n", "f.txt:3: list 1 is defined twice"},
    {"EntryZero", "list 1\n0 \"x\"\n", "f.txt:2: an entry number runs from 1 to 2147483647"},
    {"EntryTooLarge", "list 1\n2147483648 \"x\"\n", "f.txt:2: an entry number runs from 1 to 2147483647"},
    {"EntryTwice", "list 1\n1 \"a\"\n1 \"b\"\n", "f.txt:3: entry 1 appears twice in list 1"},
    {"EntryWithoutText", "list 1\n1 # none\n",
     "f.txt:2: expected blanks and a quoted text after the entry number"},
    {"UnquotedText", "list 1\n1 x\n", "f.txt:2: expected a quoted text after the entry number"},
    {"TextAfterQuote", "list 1\n1 \"a\" b\n", "f.txt:2: unexpected text after the closing quote"},
    {"TooLong", "list 1\n1 \"" + std::string(256, 'x') + "\"\n",
     "f.txt:2: the text has 256 UTF-16 units; an entry holds at most 255"},
    {"UnknownLine", "list 1\nlists 2\n", "f.txt:2: expected \"list NUMBER\" or an entry NUMBER \"TEXT\""},
    // Faults come in the order of the file's lines, whichever kind they are.
    {"StatementFaultBeforeALexicalOne", "list 0\n1 \"x\n", "f.txt:1: a list number runs from 1 to 32767"},
    {"LexicalFaultBeforeAStatementOne", "list 1\n1 \"x\nlist 0\n",
     "f.txt:2: expected a closing quote, found the end of the line"},
    {"SignedNumber", "list 1\n-1 \"x\"\n", "f.txt:2: expected \"list NUMBER\" or an entry NUMBER \"TEXT\""},
};

// Holds no state; it gives the parameterized tests their suite name.
class ResourceReaderFault : public testing::TestWithParam<FaultCase> {};

TEST_P(ResourceReaderFault, NamesTheFileTheLineAndTheFault) {
    orva::StringResources strings;
    std::string error;
    EXPECT_FALSE(orva::ReadStringFile(GetParam().file, "f.txt", strings, error));
    EXPECT_EQ(error, GetParam().error);
}

// The lambda puts the case's name in place of the running index, so a failure shows, for example,
// ListZero at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, ResourceReaderFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A statement fault reads in the host's language, its place included (French
// writes a blank before the colon).
TEST(ResourceReaderTest, NamesAStatementFaultInTheHostsLanguage) {
    constexpr int kItalian = 0, kFrench = 2, kJapanese = 5;
    struct Case {
        int language;
        std::string file;
        std::string error;
    } const cases[] = {
        {kItalian, "list 1\n1 \"a\"\n1 \"b\"\n", "f.txt:3: l’elemento 1 compare due volte nell’elenco 1"},
        {kJapanese, "# intro\nlist 32768\n", "f.txt:2: リスト番号は 1 から 32767 までです"},
        {kFrench, "list 1\n1 \"a\" b\n", "f.txt:2 : texte inattendu après le guillemet fermant"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The language must be set before the read, because the reader returns the finished
        // message in error.
        ASSERT_TRUE(orva::SetHostLanguage(c.language));
        orva::StringResources strings;
        std::string error;
        EXPECT_FALSE(orva::ReadStringFile(c.file, "f.txt", strings, error));
        EXPECT_EQ(error, c.error);
    }
    // The language outlives this test, and other tests here compare English messages, so it is put
    // back.
    orva::SetHostLanguage(orva::kInternationalLanguage);
}

TEST(ResourceFolderTest, MergesTheTxtFilesOfStrings) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    folder.Write("strings/a.txt", "list 1\n1 \"one\"\n");
    folder.Write("strings/b.txt", "list 2\n1 \"two\"\n");
    // Read as a string file, this text would be a fault. The load succeeding therefore shows that
    // a file with another ending is passed over.
    folder.Write("strings/notes.md", "not a string file\n");
    orva::StringResources strings;
    std::string error;
    ASSERT_TRUE(orva::LoadStringResources(folder.Path(), strings, error)) << error;
    EXPECT_EQ(strings.ListNumbers(), (std::vector<short>{1, 2}));
    // Entry 1 exists in both lists with different texts, so the merge must keep entries apart by
    // list.
    EXPECT_EQ(Units(strings.Find(2, 1)), u"two");
}

TEST(ResourceFolderTest, FaultsOfAFolder) {
    struct Case {
        const char* name;
        // Pairs of a path inside the folder and the content written there.
        std::vector<std::pair<std::string, std::string>> files;
        bool ok;
        std::string error; // its end
    };
    const Case cases[] = {
        {"NoStringsFolder", {{"other/x.txt", "garbage"}}, true, ""},
        {"ListInTwoFiles",
         {{"strings/a.txt", "list 1\n"}, {"strings/b.txt", "\nlist 1\n"}},
         false,
         "strings/b.txt:2: list 1 is defined twice"},
        {"FaultInAFile",
         {{"strings/a.txt", "list 1\n1 \"x\n"}},
         false,
         "strings/a.txt:2: expected a closing quote, found the end of the line"},
        {"StringsIsAFile", {{"strings", "list 1\n"}}, false, "strings: not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that files of an earlier case cannot add lists or faults.
        ScratchFolder folder;
        ASSERT_TRUE(folder.IsValid());
        for (const auto& file : c.files)
            folder.Write(file.first, file.second);
        orva::StringResources strings;
        std::string error;
        EXPECT_EQ(orva::LoadStringResources(folder.Path(), strings, error), c.ok);
        // The message starts with the scratch folder's path, which the table cannot know, so only
        // its end is compared. The size is tested first because the subtraction would otherwise
        // wrap around and compare would throw. An empty expected end matches any message.
        EXPECT_TRUE(error.size() >= c.error.size() &&
                    error.compare(error.size() - c.error.size(), c.error.size(), c.error) == 0)
            << error;
    }
}

} // namespace
