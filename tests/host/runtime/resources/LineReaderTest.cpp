// The line reader every text format of the host stands on: what it makes of
// well-formed lines, and each lexical fault with its one message.
#include "resources/LineReader.hpp"
#include "resources/HostLanguage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orva::LineFault;
using orva::TextLine;
using Kind = LineFault::Kind;

// Places in the language table, the same that LanguageIndexOfTag gives for "it", "de" and "ja".
constexpr int kItalian = 0;
constexpr int kGerman = 3;
constexpr int kJapanese = 5;

// The lines as "NUMBER: word <quoted> ...", one a line.
std::string Joined(const std::vector<TextLine>& lines) {
    // The angle brackets set a quoted 5 apart from the word 5 and keep an empty text visible.
    // Token text goes in decoded, so an escaped \n appears as a real line break in the expected
    // strings.
    std::string out;
    for (const TextLine& line : lines) {
        out += std::to_string(line.number) + ":";
        for (const auto& t : line.tokens)
            out += t.quoted ? " <" + t.text + ">" : " " + t.text;
        out += "\n";
    }
    return out;
}

// Exactly the longest line that is accepted, 65536 bytes; one more gives the TooLong fault. It
// must stand before kFaults, which copies it during initialisation: such objects in one source
// file are initialised in the order of their definitions.
const std::string kLongestLine(orva::kLongestTextLine, 'x');

// Covers what the reader accepts. Blank and comment-only lines give no entry but still count, so a
// word on the fourth line has number 4. The CR LF after a line does not count towards its limit of
// bytes.
TEST(LineReader, ReadsWordsQuotedTextsAndComments) {
    struct Case {
        const char* name;
        std::string text;
        std::string lines;
    } cases[] = {
        {"blanks and tabs", "a  b\tc", "1: a b c\n"},
        {"quoted text keeps its blanks", "x \" two  words \" y", "1: x < two  words > y\n"},
        {"the four escapes", "q \"a\\\"b\\\\c\\nd\\te\"", "1: q <a\"b\\c\nd\te>\n"},
        {"empty quoted text", "\"\"", "1: <>\n"},
        {"comment lines and blank lines keep the numbering", "# only a comment\n\n   \nword", "4: word\n"},
        {"comment after a word", "word # tail \"not a text", "1: word\n"},
        {"comment glued to a word", "list 5#tail", "1: list 5\n"},
        {"comment glued to a quote", "\"a\"# tail", "1: <a>\n"},
        {"# inside quotes", "\"# not a comment\"", "1: <# not a comment>\n"},
        {"byte-order mark skipped", "\xEF\xBB\xBFstart", "1: start\n"},
        {"CR LF as LF", "one\r\ntwo\r\n", "1: one\n2: two\n"},
        {"a CR inside a line is kept", "a\rb", "1: a\rb\n"},
        {"UTF-8 words and texts", "é \"日本語 \xF0\x9D\x84\x9E\"", "1: é <日本語 \xF0\x9D\x84\x9E>\n"},
        {"a line at the limit", kLongestLine, "1: " + kLongestLine + "\n"},
        {"a line at the limit and its CR LF", "a\n" + kLongestLine + "\r\n",
         "1: a\n2: " + kLongestLine + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TextLine> lines;
        LineFault fault;
        ASSERT_TRUE(orva::ReadTextLines(c.text, lines, fault)) << orva::DescribeLineFault("x.txt", fault);
        // The fault must agree with the return value: it converts to false when nothing is wrong.
        EXPECT_FALSE(fault);
        EXPECT_EQ(c.lines, Joined(lines));
    }
}

// Where each line and token lies, as the tools that change one text in place
// rely on: after a byte-order mark, over CR LF ends, on a last line without
// its end.
TEST(LineReader, TellsWhereEachLineAndTokenLies) {
    // Offsets count from the start of the text, byte-order mark included: the first line begins at
    // 3, its ten bytes end at 13, and after CR LF the next line begins at 15.
    const std::string text = "\xEF\xBB\xBF"
                             "list 5 # c\r\n\n  7 \"a \\\"b\\\"\"\nlast \"\"";
    std::vector<TextLine> lines;
    LineFault fault;
    ASSERT_TRUE(orva::ReadTextLines(text, lines, fault));
    // The blank line is left out, so lines[1] is the third line of the text and lines[2] the
    // fourth.
    ASSERT_EQ(lines.size(), 3u);
    auto bytes = [&](std::size_t begin, std::size_t end) { return text.substr(begin, end - begin); };
    EXPECT_EQ(bytes(lines[0].begin, lines[0].end), "list 5 # c");
    EXPECT_EQ(bytes(lines[0].end, lines[0].next), "\r\n");
    EXPECT_EQ(bytes(lines[0].tokens[1].begin, lines[0].tokens[1].end), "5");
    EXPECT_EQ(bytes(lines[1].begin, lines[1].end), "  7 \"a \\\"b\\\"\"");
    // begin and end enclose the token as written, with its quotes and backslashes, while text
    // holds it with the escapes resolved. Changing a text in place needs the former.
    EXPECT_EQ(bytes(lines[1].tokens[1].begin, lines[1].tokens[1].end), "\"a \\\"b\\\"\"");
    EXPECT_EQ(lines[1].tokens[1].text, "a \"b\"");
    const orva::TextSpan span = orva::SpanOf(lines[2], lines[2].tokens[1]);
    EXPECT_EQ(span.line, 4);
    EXPECT_EQ(bytes(span.begin, span.end), "\"\"");
    // With no line end after the last line, both its end and the start of the next line fall on
    // the size of the text.
    EXPECT_EQ(span.lineEnd, text.size());
    EXPECT_EQ(span.nextLine, text.size());
}

struct FaultCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    std::string text;
    int line;
    Kind kind;
    std::string message; // in international English
};

// GoogleTest finds this through the namespace of its argument, so it has to stay in the same one
// as FaultCase. It prints the name where the value's raw bytes would appear otherwise.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// For malformed UTF-8 the message names the first byte of the bad sequence, as 0xE2 where E2 82 is
// cut short, and comments are checked too. The NUL case passes its length, 7, since the string
// would otherwise end at the NUL.
const FaultCase kFaults[] = {
    {"UnterminatedQuote", "ok\n\"open", 2, Kind::UnterminatedQuote,
     "x.txt:2: expected a closing quote, found the end of the line"},
    {"BackslashAtTheEnd", "\"ends in escape\\", 1, Kind::UnterminatedQuote,
     "x.txt:1: expected a closing quote, found the end of the line"},
    {"UnknownEscape", "a\n\nb \"\\q\"", 3, Kind::UnknownEscape,
     "x.txt:3: expected one of the escapes \\\" \\\\ \\n \\t, found \\q"},
    {"UnknownEscapeOfAWholeCharacter", "\"\\é\"", 1, Kind::UnknownEscape,
     "x.txt:1: expected one of the escapes \\\" \\\\ \\n \\t, found \\é"},
    {"QuoteAfterAWord", "a word\"glued\" b", 1, Kind::GluedQuote,
     "x.txt:1: expected a blank between a word and a quote, found “word\"glued\"”"},
    {"WordAfterAQuote", "\"glued\"word", 1, Kind::GluedQuote,
     "x.txt:1: expected a blank between a word and a quote, found “\"glued\"word”"},
    {"NotUtf8", "fine\n\xFF", 2, Kind::InvalidUtf8, "x.txt:2: expected UTF-8 text, found the byte 0xFF"},
    {"Overlong", "a \xC0\x80", 1, Kind::InvalidUtf8, "x.txt:1: expected UTF-8 text, found the byte 0xC0"},
    {"Surrogate", "\"\xED\xA0\x80\"", 1, Kind::InvalidUtf8,
     "x.txt:1: expected UTF-8 text, found the byte 0xED"},
    {"CutShort", "x \xE2\x82", 1, Kind::InvalidUtf8, "x.txt:1: expected UTF-8 text, found the byte 0xE2"},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", 1, Kind::InvalidUtf8,
     "x.txt:1: expected UTF-8 text, found the byte 0xF4"},
    {"NotUtf8InAComment", "word # \xE9t\xE9", 1, Kind::InvalidUtf8,
     "x.txt:1: expected UTF-8 text, found the byte 0xE9"},
    {"NulByte", std::string("a\n\"b\0c\"", 7), 2, Kind::NulByte, "x.txt:2: expected text, found a NUL byte"},
    {"OneByteOverTheLimit", "a\n" + kLongestLine + "x\n", 2, Kind::TooLong,
     "x.txt:2: expected a line of at most 65536 bytes, found 65537"},
};

class LineReaderFault : public testing::TestWithParam<FaultCase> {};

TEST_P(LineReaderFault, NamesTheFileTheLineWhatWasExpectedAndWhatWasFound) {
    const FaultCase& c = GetParam();
    std::vector<TextLine> lines;
    LineFault fault;
    EXPECT_FALSE(orva::ReadTextLines(c.text, lines, fault));
    EXPECT_EQ(c.line, fault.line);
    EXPECT_EQ(c.kind, fault.kind);
    EXPECT_EQ(c.message, orva::DescribeLineFaultIn("x.txt", fault, orva::kInternationalLanguage));
    // The host's own texts, which cannot be described in the host's texts,
    // say the same.
    EXPECT_EQ(c.message, orva::DescribeLineFaultUntranslated("x.txt", fault));
    // The lines before the faulty one are read.
    for (const TextLine& line : lines)
        EXPECT_LT(line.number, c.line);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineReaderFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The sentence changes with the language, but the values found are filled in alike: a bad byte is
// shown as 0xFF, and a line two bytes over the limit as 65538.
TEST(LineReader, DescribesAFaultInTheLanguageAsked) {
    struct Case {
        std::string text;
        int language;
        std::string message;
    } cases[] = {
        {"a \"b", kGerman,
         "dialogs.txt:1: erwartet ein schließendes Anführungszeichen, gefunden das Zeilenende"},
        {"x\n\xFF", kItalian, "dialogs.txt:2: atteso testo UTF-8, trovato il byte 0xFF"},
        {"a\"b\"", kJapanese, "dialogs.txt:1: 単語と引用符の間に空白が必要ですが、「a\"b\"」がありました"},
        {kLongestLine + "xx", kGerman,
         "dialogs.txt:1: erwartet eine Zeile von höchstens 65536 Bytes, gefunden 65538"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<TextLine> lines;
        LineFault fault;
        ASSERT_FALSE(orva::ReadTextLines(c.text, lines, fault));
        EXPECT_EQ(c.message, orva::DescribeLineFaultIn("dialogs.txt", fault, c.language));
    }
}

} // namespace
