/*
 * Checks the searches of BW_String: forward and backward for strings and characters, without
 * regard to case, and the prefix and suffix tests. Positions count from 0, and -1 reports that
 * nothing was found. Null or empty operands never match, and neither does a start beyond the text.
 * A separate test shows that a zero unit inside the text hides what follows it from IndexOf,
 * although the string holds more units.
 */
#include "BW_String.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Makes null and empty operands distinguishable in failure messages; a null pointer must not reach
// the std::string constructor.
std::string Name(const char* s) {
    return s == nullptr ? "<null>" : std::string("'") + s + "'";
}

TEST(BW_StringSearch, IndexOfAndLastIndexOfStrings) {
    enum Kind { Forward, ForwardIgnoreCase, Backward, BackwardFromEnd };
    struct Case {
        Kind kind;
        const char* text;
        const char* what;
        unsigned int start;
        int expected;
    };
    // For Forward, start is the first position where a match may begin; for Backward it is the
    // last. "ll" begins at 2 in "hello", so Backward finds it from 2 but not from 1. A backward
    // start past the end is not clipped: 9 gives -1. In "aaab" the attempt at 0 fails on its third
    // unit, and the search must retry at 1 instead of continuing behind the failed part.
    const std::vector<Case> cases = {
        {Forward, "hello", "lo", 0, 3},
        {Forward, "hello", "lo", 4, -1},
        {Forward, "hello", "", 0, -1},
        {Forward, "hello", "l", 0, 2},
        {Forward, "hello", "l", 3, 3},
        {Forward, "hello", "hello", 0, 0},
        {Forward, "hello", "hello!", 0, -1},
        {Forward, "hello", "o", 5, -1},
        {Forward, "hello", nullptr, 0, -1},
        {Forward, nullptr, "a", 0, -1},
        {Forward, "", "a", 0, -1},
        {Forward, "aaab", "aab", 0, 1},
        {Forward, "abcabd", "abd", 0, 3},
        {ForwardIgnoreCase, "HeLlO", "lo", 0, 3},
        {ForwardIgnoreCase, "hello", "LL", 0, 2},
        {ForwardIgnoreCase, "hello", "LL", 3, -1},
        {ForwardIgnoreCase, "hello", "", 0, -1},
        {Backward, "hello", "ll", 2, 2}, // the match runs past the start
        {Backward, "hello", "ll", 1, -1},
        {Backward, "hello", "l", 4, 3},
        {Backward, "hello", "h", 0, 0},
        {Backward, "hello", "lo", 9, -1},
        {Backward, "hello", "", 4, -1},
        {Backward, "abab", "ab", 3, 2},
        {BackwardFromEnd, "hello", "l", 0, 3},
        {BackwardFromEnd, "hello", "he", 0, 0},
        {BackwardFromEnd, "hello", "x", 0, -1},
        {BackwardFromEnd, "", "x", 0, -1},
        {BackwardFromEnd, nullptr, "x", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " " + Name(c.what) + " from " + std::to_string(c.start) + " kind " +
                     std::to_string(c.kind));
        const BW_String text(c.text), what(c.what);
        int found = 0;
        switch (c.kind) {
        case Forward:
            found = text.IndexOf(what, c.start);
            break;
        case ForwardIgnoreCase:
            found = text.IndexOfIgnoreCase(what, c.start);
            break;
        case Backward:
            found = text.LastIndexOf(what, c.start);
            break;
        case BackwardFromEnd:
            // Without a start the search begins at the end of the text, so the start column of
            // these rows has no effect.
            found = text.LastIndexOf(what);
            break;
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST(BW_StringSearch, IndexOfAndLastIndexOfCharacters) {
    struct Case {
        const char* text;
        char c;
        unsigned int start;
        int forward, backward, backwardFromEnd;
    };
    // All three searches run for each row. Start 5 in "hello" is the length and already out of
    // range for the backward search, so 'o' gives -1 there but 4 when no start is passed.
    // Searching for '\0' must not find the terminator.
    const std::vector<Case> cases = {
        {"hello", 'l', 0, 2, -1, 3},      {"hello", 'l', 3, 3, 3, 3},    {"hello", 'l', 2, 2, 2, 3},
        {"hello", 'h', 4, -1, 0, 0},      {"hello", 'z', 0, -1, -1, -1}, {"hello", 'o', 5, -1, -1, 4},
        {"hello", '\0', 0, -1, -1, -1},   {"", 'a', 0, -1, -1, -1},      {nullptr, 'a', 0, -1, -1, -1},
        {"caf\xE9", '\xE9', 0, 3, -1, 3}, // one byte of the default encoding is one unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " '" + c.c + "' from " + std::to_string(c.start));
        const BW_String text(c.text);
        EXPECT_EQ(text.IndexOf(c.c, c.start), c.forward);
        EXPECT_EQ(text.LastIndexOf(c.c, c.start), c.backward);
        EXPECT_EQ(text.LastIndexOf(c.c), c.backwardFromEnd);
    }
}

TEST(BW_StringSearch, ZeroUnitEndsTheSearchedText) {
    // The text has five units with a zero at index 2. "cd" lies behind the zero and is not found,
    // while "b" at index 1 still is.
    const BW_String text = Units({'a', 'b', 0, 'c', 'd'});
    EXPECT_EQ(text.IndexOf(BW_String("cd"), 0), -1);
    EXPECT_EQ(text.IndexOf('c', 0), -1);
    EXPECT_EQ(text.IndexOf(BW_String("b"), 0), 1);
}

TEST(BW_StringSearch, PrefixAndSuffix) {
    enum Kind { Starts, Ends };
    struct Case {
        Kind kind;
        const char* text;
        const char* part;
        unsigned int start;
        bool expected;
    };
    // StartsWith compares at the given start, so "lo" is a prefix of "hello" at 3. A part that
    // runs past the end, such as "lo!" at 3, must fail without matching the terminator. An empty
    // part counts as neither prefix nor suffix.
    const std::vector<Case> cases = {
        {Starts, "hello", "he", 0, true},      {Starts, "hello", "lo", 3, true},
        {Starts, "hello", "x", 9, false},      {Starts, "hello", "lo", 4, false},
        {Starts, "hello", "o", 4, true},       {Starts, "hello", "hello", 0, true},
        {Starts, "hello", "hello!", 0, false}, {Starts, "hello", "", 0, false},
        {Starts, "hello", nullptr, 0, false},  {Starts, nullptr, "a", 0, false},
        {Starts, "", "a", 0, false},           {Starts, "hello", "lo!", 3, false},
        {Ends, "hello", "", 0, false},         {Ends, "hello", "llo", 0, true},
        {Ends, "hello", "hello", 0, true},     {Ends, "hello", "hello!", 0, false},
        {Ends, "hello", "ll", 0, false},       {Ends, nullptr, "a", 0, false},
        {Ends, "hello", nullptr, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " " + Name(c.part) + " at " + std::to_string(c.start));
        const BW_String text(c.text), part(c.part);
        // EndsWith takes no start, so that column matters just for the Starts rows.
        EXPECT_EQ(c.kind == Starts ? text.StartsWith(part, c.start) : text.EndsWith(part), c.expected);
    }
}

} // namespace
