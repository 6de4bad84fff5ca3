/*
 * Pins down how BW_Text_Scanner finds, skips and reads pieces of a text it holds as its own copy,
 * with position as the state that carries one read on to the next. Most tests are tables: a text,
 * a start, and the result and end position expected. A row is read without advance, which must
 * leave position alone, and with advance, which shows where the next read would begin. Failed
 * reads are checked as closely as good ones, since a caller relies on what they leave in position
 * and in the output variable.
 */
#include "BW_Text_Scanner.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Quotes the text so that an empty one still shows in a trace, and catches null first because
// building a std::string from a null pointer is undefined.
std::string Name(const char* s) {
    return s == nullptr ? "<null>" : std::string("'") + s + "'";
}

// Position is assigned after Set, because Set puts it back to 0 and would wipe out a start chosen
// earlier.
BW_Text_Scanner ScannerAt(const char* text, unsigned long position) {
    BW_Text_Scanner scanner;
    scanner.Set(BW_String(text));
    scanner.position = position;
    return scanner;
}

// The source is altered and then nulled after Set, so a scanner that merely pointed at it would
// lose its 7 characters or the zero behind them. Position 3 is there to show that the second Set
// resets it.
TEST(BW_Text_Scanner, SetCopiesTheText) {
    BW_String source("abc def");
    BW_Text_Scanner scanner;
    scanner.Set(source);
    scanner.position = 3;
    source.SetUCharAt(0, 'X');
    source.SetToNullString();
    EXPECT_EQ(scanner.length, 7u);
    EXPECT_EQ(scanner.text[7], 0);
    scanner.Set(BW_String("xyz"));
    EXPECT_EQ(scanner.position, 0u);
    EXPECT_TRUE(IsString(scanner.ReadToken(0, true), "xyz"));

    // A copied scanner has a buffer of its own, so giving the copy a new text must not disturb the
    // first. The first still stands at 3, the end of "xyz", so its next line is empty until
    // position goes back to 0.
    BW_Text_Scanner copy(scanner);
    EXPECT_NE(copy.text, scanner.text);
    copy.Set(BW_String("other"));
    EXPECT_TRUE(IsString(scanner.ReadLine(true, false), ""));
    scanner.position = 0;
    EXPECT_TRUE(IsString(scanner.ReadLine(true, false), "xyz"));
}

TEST(BW_Text_Scanner, EmptyScannerReadsLikeTheEmptyText) {
    // A null string and an empty one must act alike. The 77 and "untouched" show which outputs are
    // written: ReadLong stores 0, while the failed quoted read leaves its output alone.
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(Name(text));
        BW_Text_Scanner scanner;
        scanner.Set(BW_String(text));
        long value = 77;
        BW_String out("untouched");
        EXPECT_EQ(scanner.SkipSpacesTabsEOLsComments(true), 0u);
        EXPECT_EQ(scanner.FindText("a", 0, true, BW_String::Encoding_Default), BW_Text_Scanner::kNotFound);
        EXPECT_TRUE(IsString(scanner.ReadToken(3, true), ""));
        EXPECT_TRUE(IsString(scanner.ReadLine(true, true), ""));
        EXPECT_TRUE(scanner.ReadLong(value, 3, true)); // the empty token counts as an integer
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(scanner.ReadDoubleQuotedString(out, 3, true));
        EXPECT_TRUE(IsString(out, "untouched"));
        EXPECT_EQ(scanner.position, 0u);
    }
}

TEST(BW_Text_Scanner, Skipping) {
    struct Case {
        const char* text;
        unsigned long from;
        unsigned long expected;
    };
    const std::vector<Case> cases = {
        {"  \t\r\n x", 0, 6},
        {"x", 0, 0},
        {"  /* c */ 42", 0, 10},
        {"/* a *//* b */\n/**/z", 0, 19},
        {"/*/ still */y", 0, 12}, // "/*/" opens a comment only
        {"/* open", 0, 7},
        {"/", 0, 0},
        {"a /* b */ c", 1, 10},
        {"   ", 0, 3},
        {"ab", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        BW_Text_Scanner scanner = ScannerAt(c.text, c.from);
        // The end is returned either way; the flag only decides whether position moves there too.
        EXPECT_EQ(scanner.SkipSpacesTabsEOLsComments(false), c.expected);
        EXPECT_EQ(scanner.position, c.from);
        EXPECT_EQ(scanner.SkipSpacesTabsEOLsComments(true), c.expected);
        EXPECT_EQ(scanner.position, c.expected);
    }
}

TEST(BW_Text_Scanner, FindText) {
    struct Case {
        const char* text;
        unsigned long position;
        const char* what;
        unsigned long start;
        unsigned long found;
        unsigned long positionAfterAdvance;
    };
    const unsigned long none = BW_Text_Scanner::kNotFound;
    // The start is counted from the beginning of the text and has nothing to do with position: in
    // "abcabc" a search from 2 finds "bc" at 4 although position is 4 already. With advance,
    // position lands behind the match, here 4 + 2 = 6. A search that fails moves to the end, but
    // an empty or null search text, or a start at the end, leaves position where it was.
    const std::vector<Case> cases = {
        {"a /* b */ c", 0, "*/", 0, 7, 9},
        {"a /* b */ c", 0, "*/", 8, none, 11}, // not found: advance goes to the end
        {"abcabc", 4, "bc", 2, 4, 6},
        {"abc", 1, "abcd", 0, none, 3},
        {"abc", 1, "c", 2, 2, 3},
        {"abc", 1, "c", 3, none, 1}, // a start at the end changes nothing
        {"abc", 1, "", 0, none, 1},
        {"abc", 1, nullptr, 0, none, 1},
        {"caf\xE9!", 0, "\xE9", 0, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " " + Name(c.what) + " from " + std::to_string(c.start));
        BW_Text_Scanner scanner = ScannerAt(c.text, c.position);
        EXPECT_EQ(scanner.FindText(c.what, c.start, false, BW_String::Encoding_Default), c.found);
        EXPECT_EQ(scanner.position, c.position); // without advance position never moves
        EXPECT_EQ(scanner.FindText(c.what, c.start, true, BW_String::Encoding_Default), c.found);
        EXPECT_EQ(scanner.position, c.positionAfterAdvance);
    }
    // The encoding describes the text searched for. Its two UTF-8 bytes match the single byte 0xE9
    // in the scanner, so the result is an index in the scanner's own bytes.
    BW_Text_Scanner utf8 = ScannerAt("x\xE9y", 0);
    EXPECT_EQ(utf8.FindText("\xC3\xA9", 0, false, BW_String::Encoding_UTF8), 1u);
}

TEST(BW_Text_Scanner, ReadToken) {
    struct Case {
        const char* text;
        unsigned long position;
        short skip;
        const char* token;
        unsigned long positionAfter;
    };
    const std::vector<Case> cases = {
        {"\n  key value", 0, 2, "key", 6},
        {"\n  key value", 6, 2, "value", 12},
        {"\n  key value", 12, 2, "", 12},
        {"  key", 0, 0, "", 0}, // nothing skipped: the token ends at once
        {" \tkey\n", 0, 1, "key", 5},
        {"\nkey", 0, 1, "", 0}, // mode 1 stops at line ends
        {"/* c */ key", 0, 2, "/*", 2},
        {"/* c */ key", 0, 3, "key", 11},
        {"/* open", 0, 3, "", 7}, // a comment without its end runs to the end
        {"a\rb", 0, 0, "a", 1},
        {"key", 0, 9, "key", 3}, // an unknown mode skips nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " at " + std::to_string(c.position) + " skip " + std::to_string(c.skip));
        BW_Text_Scanner scanner = ScannerAt(c.text, c.position);
        EXPECT_TRUE(IsString(scanner.ReadToken(c.skip, false), c.token));
        EXPECT_EQ(scanner.position, c.position);
        EXPECT_TRUE(IsString(scanner.ReadToken(c.skip, true), c.token));
        EXPECT_EQ(scanner.position, c.positionAfter);
    }
}

TEST(BW_Text_Scanner, ReadLine) {
    struct Case {
        const char* text;
        unsigned long position;
        const char* line;
        const char* lineWithEnd;
        unsigned long positionAfter;
    };
    // "\r\n" counts as one line end, but "\n\r" as two: after "a\n" position is 2, on the '\r',
    // which would end an empty line of its own. Spaces belong to the line.
    const std::vector<Case> cases = {
        {"a\r\nb", 0, "a", "a\r\n", 3}, {"a\r\nb", 3, "b", "b", 4},
        {"a\nb", 0, "a", "a\n", 2},     {"a\rb", 0, "a", "a\r", 2},
        {"a\n\rb", 0, "a", "a\n", 2},   {"\n", 0, "", "\n", 1},
        {"abc", 3, "", "", 3},          {"  x  \n", 0, "  x  ", "  x  \n", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " at " + std::to_string(c.position));
        // Keeping the line end changes only the returned text; position passes the line end in
        // both cases.
        for (const bool keep : {false, true}) {
            BW_Text_Scanner scanner = ScannerAt(c.text, c.position);
            EXPECT_TRUE(IsString(scanner.ReadLine(keep, false), keep ? c.lineWithEnd : c.line));
            EXPECT_EQ(scanner.position, c.position);
            EXPECT_TRUE(IsString(scanner.ReadLine(keep, true), keep ? c.lineWithEnd : c.line));
            EXPECT_EQ(scanner.position, c.positionAfter);
        }
    }
}

TEST(BW_Text_Scanner, ReadLong) {
    struct Case {
        const char* text;
        short skip;
        bool result;
        long value; // LONG_MIN: left untouched
        unsigned long positionAfterAdvance;
    };
    // The twenty nines show what overflow does: the value is reduced modulo 2^64, and
    // 99999999999999999999 less five times 2^64 is 7766279631452241919. A failed read with advance
    // still keeps the skipping, so position is 2 for "  12ab".
    const std::vector<Case> cases = {
        {"  /* c */ 42 x", 3, true, 42, 12}, // position stays at the blank before 'x'
        {"abc", 3, false, LONG_MIN, 0},
        {"-", 3, true, 0, 1},
        {"  -17\n", 2, true, -17, 5},
        {"  12ab", 2, false, LONG_MIN, 2}, // not an integer: position at the token's start
        {"+5", 0, false, LONG_MIN, 0},
        {"\n 7", 1, true, 0, 0}, // mode 1 stops at the line end: the empty token
        {"99999999999999999999", 0, true, 7766279631452241919L, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " skip " + std::to_string(c.skip));
        for (const bool advance : {false, true}) {
            BW_Text_Scanner scanner = ScannerAt(c.text, 0);
            long value = LONG_MIN;
            EXPECT_EQ(scanner.ReadLong(value, c.skip, advance), c.result);
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(scanner.position, advance ? c.positionAfterAdvance : 0u);
        }
    }
    // The first read stops at 2, on the blank, and the second has to skip that blank itself.
    BW_Text_Scanner pair = ScannerAt("10 20", 0);
    long a = 0, b = 0;
    EXPECT_TRUE(pair.ReadLong(a, 3, true));
    EXPECT_TRUE(pair.ReadLong(b, 3, true));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
}

TEST(BW_Text_Scanner, ReadDoubleQuotedString) {
    struct Case {
        const char* text;
        short skip;
        bool result;
        const char* out; // "untouched" when the read fails
        unsigned long positionAfterAdvance;
    };
    // A quote behind a backslash does not close the string, so the text that ends in one has no
    // end and fails. Success puts position behind the closing quote; failure leaves it where the
    // skipping stopped, as with "  \"open" at 2.
    const std::vector<Case> cases = {
        {"\"say \\\"hi\\\"\" rest", 0, true, "say \\\"hi\\\"", 12}, // backslashes stay as they are
        {"  \"a b\"c", 1, true, "a b", 7},
        {"\"\"", 0, true, "", 2},
        {"x\"a\"", 0, false, "untouched", 0},
        {"  \"open", 2, false, "untouched", 2},
        {"\"ends with \\\"", 0, false, "untouched", 0},
        {"/* c */ \"q\"", 3, true, "q", 11},
        {"", 3, false, "untouched", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        for (const bool advance : {false, true}) {
            BW_Text_Scanner scanner = ScannerAt(c.text, 0);
            BW_String out("untouched");
            EXPECT_EQ(scanner.ReadDoubleQuotedString(out, c.skip, advance), c.result);
            EXPECT_TRUE(IsString(out, c.out));
            EXPECT_EQ(scanner.position, advance ? c.positionAfterAdvance : 0u);
        }
    }
}

TEST(BW_Text_Scanner, IsInteger) {
    struct Case {
        const char* token;
        bool expected;
    };
    // Only a minus is taken as a sign, and only in front. No digit is required, so null, "" and
    // "-" pass, which is why ReadLong accepts them as 0.
    const std::vector<Case> cases = {
        {"", true},     {"-", true},   {"0", true},    {"-12", true}, {"1-2", false},
        {"12a", false}, {"+1", false}, {"--1", false}, {" 1", false}, {nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.token));
        BW_String token(c.token);
        EXPECT_EQ(BW_Text_Scanner::IsInteger(token), c.expected);
    }
}

} // namespace
