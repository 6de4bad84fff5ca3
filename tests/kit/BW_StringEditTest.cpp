/*
 * Runs the BW_String editing operations (cutting, replacing, trimming, repeating) over tables of
 * inputs and compares the outcome through IsString. An expected nullptr stands for the null string
 * and "" for an empty string that has data, so a change that turns one into the other fails here.
 * Most tests build a BW_String from a row, call one operation and check what it returns. The range
 * form of Replace differs: it edits its own object and returns a bool, so its tests check the
 * object afterwards. Two tests also compare the untouched source after the call, and two check
 * that capacity is length plus one.
 */
#include "BW_String.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Labels a row for SCOPED_TRACE. The null check comes first because building a std::string from a
// null pointer is undefined, and the quotes keep an empty text visible as ''.
std::string Name(const char* s) {
    return s == nullptr ? "<null>" : std::string("'") + s + "'";
}

TEST(BW_StringEdit, Substrings) {
    enum Kind { From, FromCount, End };
    struct Case {
        Kind kind;
        const char* text;
        unsigned int a, b; // start and count, or count and skip
        const char* expected;
    };
    // A start equal to the length gives an empty string and one beyond it gives null. For End, a
    // is the count and b the units skipped at the end: with 2 and 1, "hello" loses "o" and the two
    // units before it are "ll". Count plus skip may reach the length but not pass it, so 0 and 5
    // give "" while 0 and 6 give null.
    const std::vector<Case> cases = {
        {From, "hello", 5, 0, ""}, // empty, with data
        {From, "hello", 6, 0, nullptr},
        {From, "hello", 0, 0, "hello"},
        {From, "hello", 2, 0, "llo"},
        {From, "", 0, 0, ""},
        {From, nullptr, 0, 0, nullptr},
        {FromCount, "hello", 1, 99, "ello"},
        {FromCount, "hello", 1, 3, "ell"},
        {FromCount, "hello", 0, 0, ""},
        {FromCount, "hello", 5, 2, ""},
        {FromCount, "hello", 6, 1, nullptr},
        {FromCount, "hello", 2, UINT_MAX, "llo"},
        {FromCount, nullptr, 0, 1, nullptr},
        {End, "hello", 1, 0, "o"},
        {End, "hello", 2, 1, "ll"},
        {End, "hello", 9, 0, nullptr},
        {End, "hello", 5, 0, "hello"},
        {End, "hello", 0, 5, ""},
        {End, "hello", 0, 6, nullptr},
        {End, "hello", 3, 3, nullptr},
        {End, "hello", 1, UINT_MAX, nullptr}, // count + skip must not wrap around
        {End, "hello", UINT_MAX, 1, nullptr},
        {End, nullptr, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " kind " + std::to_string(c.kind) + " " + std::to_string(c.a) + ", " +
                     std::to_string(c.b));
        const BW_String text(c.text);
        // Leaving out the count means "up to the end", while an explicit count of 0 means no
        // units. That is why the From row 0, 0 expects "hello" and the FromCount row 0, 0 expects
        // "".
        const BW_String part = c.kind == From        ? text.Substring(c.a)
                               : c.kind == FromCount ? text.Substring(c.a, c.b)
                                                     : text.EndSubstring(c.a, c.b);
        EXPECT_TRUE(IsString(part, c.expected));
        EXPECT_TRUE(IsString(text, c.text)); // the source is untouched
    }
}

TEST(BW_StringEdit, ReplaceStrings) {
    struct Case {
        const char* text;
        const char* what;
        const char* with;
        const char* expected;
    };
    // The scan goes left to right and resumes behind each match: in "aaa" the match at 0 becomes
    // "b", the scan continues at 2, and the single "a" left over is copied, giving "ba". A null
    // text, what or with makes the result null, whereas an empty with deletes the matches.
    const std::vector<Case> cases = {
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"}, // matches do not overlap
        {"a\r\nb\r\n", "\r\n", "", "ab"},
        {"\r\n", "\r\n", "", ""},
        {"a.b.c", ".", "::", "a::b::c"},
        {"x.y", "::", "-", "x.y"},
        {"abc", "", "x", "abc"}, // an empty what matches nothing
        {"abcabc", "abc", "", ""},
        {"ab", "abc", "x", "ab"},
        {"hello world", "o", "0", "hell0 w0rld"},
        {"aXbXc", "X", "long piece", "along pieceblong piecec"},
        {"", "a", "b", ""},
        {nullptr, "a", "b", nullptr},
        {"abc", nullptr, "b", nullptr},
        {"abc", "a", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " " + Name(c.what) + " -> " + Name(c.with));
        const BW_String text(c.text);
        // The BW_String and the C string overloads share one expectation, so a nullptr argument
        // has to act like a null BW_String in both.
        EXPECT_TRUE(IsString(text.Replace(BW_String(c.what), BW_String(c.with)), c.expected));
        EXPECT_TRUE(IsString(text.Replace(c.what, c.with), c.expected));
        EXPECT_TRUE(IsString(text, c.text));
    }
}

TEST(BW_StringEdit, ReplaceResultIsExactlySized) {
    const BW_String text("one, two, three, four");
    const BW_String grown = text.Replace(BW_String(", "), BW_String(" and then "));
    EXPECT_TRUE(IsString(grown, "one and then two and then three and then four"));
    // The extra unit of capacity holds the terminator. The grown text has 15 letters and three
    // 10-unit separators, so length 45 and capacity 46; the shrunk one below has length 18 and
    // capacity 19.
    EXPECT_EQ(grown.capacity, grown.length + 1);
    const BW_String shrunk = text.Replace(BW_String(", "), BW_String(";"));
    EXPECT_TRUE(IsString(shrunk, "one;two;three;four"));
    EXPECT_EQ(shrunk.capacity, shrunk.length + 1);
}

TEST(BW_StringEdit, ReplaceCharacters) {
    struct Case {
        const char* text;
        char from, to;
        const char* expected;
    };
    // The \xE9 row passes a byte that is negative where char is signed. It still has to match the
    // unit 0xE9 in the text, so the arguments must be decoded like the text and not merely
    // widened.
    const std::vector<Case> cases = {
        {"hello", 'l', 'L', "heLLo"},     {"hello", 'z', 'L', "hello"}, {"a\\b\\c", '\\', '/', "a/b/c"},
        {"caf\xE9", '\xE9', 'e', "cafe"}, {"", 'a', 'b', ""},           {nullptr, 'a', 'b', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        EXPECT_TRUE(IsString(BW_String(c.text).Replace(c.from, c.to), c.expected));
    }
}

TEST(BW_StringEdit, ReplaceRangeInPlace) {
    struct Case {
        const char* text;
        unsigned int first, last;
        const char* with;
        bool result;
        const char* expected;
    };
    // Positions count from 1 and both ends belong to the range: 2..3 of "hello" is "el", which
    // gives "hXYZlo". A last beyond the end is clipped, so 2..99 leaves "h". A first of 0, a first
    // beyond the length or a last before first returns false and must leave the text as it was.
    const std::vector<Case> cases = {
        {"hello", 2, 3, "XYZ", true, "hXYZlo"},
        {"hello", 2, 99, "", true, "h"},
        {"hello", 0, 1, "x", false, "hello"},
        {"hello", 6, 7, "x", false, "hello"},
        {"hello", 3, 2, "x", false, "hello"},
        {"hello", 5, 5, "!", true, "hell!"},
        {"hello", 1, 5, "", true, ""},
        {"hello", 1, 1, "", true, "ello"},
        {"hello", 1, 1, "a longer beginning for h", true, "a longer beginning for hello"},
        {"hello", 3, 3, nullptr, true, "helo"}, // a null replacement removes the range
        {"", 1, 1, "x", false, ""},
        {nullptr, 1, 1, "x", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " " + std::to_string(c.first) + ".." + std::to_string(c.last));
        BW_String text(c.text);
        EXPECT_EQ(text.Replace(c.first, c.last, BW_String(c.with)), c.result);
        EXPECT_TRUE(IsString(text, c.expected));
    }
}

// The replacement is the very object being edited, so its units must be read before they are moved
// or released. Replacing "h" with "hello" gives "hello" + "ello"; then everything from position 2
// is replaced by that nine-unit text, giving "h" + "helloello".
TEST(BW_StringEdit, ReplaceRangeWithItself) {
    BW_String text("hello");
    EXPECT_TRUE(text.Replace(1, 1, text));
    EXPECT_TRUE(IsString(text, "helloello"));
    EXPECT_TRUE(text.Replace(2, 99, text));
    EXPECT_TRUE(IsString(text, "hhelloello"));
}

TEST(BW_StringEdit, Trim) {
    struct Case {
        const char* text;
        bool start, end, tabs;
        const char* expected;
    };
    // Spaces are removed at the sides that are switched on, and tabs join them when the third flag
    // is set. Without it a tab stops the trimming: " \ta " keeps "\ta". A text of blanks alone
    // becomes empty, not null.
    const std::vector<Case> cases = {
        {" \ta ", true, true, false, "\ta"},
        {" \ta ", true, true, true, "a"},
        {"   ", true, true, false, ""},
        {"  a b  ", true, false, false, "a b  "},
        {"  a b  ", false, true, false, "  a b"},
        {"  a b  ", false, false, false, "  a b  "},
        {"\t a \t", false, true, true, "\t a"},
        {"\t a \t", false, true, false, "\t a \t"},
        {"   ", false, true, false, ""},
        {"\t\t", true, false, true, ""},
        {"a", true, true, true, "a"},
        {"", true, true, true, ""},
        {nullptr, true, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " start " + std::to_string(c.start) + " end " + std::to_string(c.end) +
                     " tabs " + std::to_string(c.tabs));
        EXPECT_TRUE(IsString(BW_String(c.text).THIS_Trim(c.start, c.end, c.tabs), c.expected));
    }
}

TEST(BW_StringEdit, RepeatedSequence) {
    struct Case {
        const char* text;
        long times;
        const char* expected;
    };
    // Zero repetitions give an empty string and a negative count gives null. Three units times
    // LONG_MAX does not fit in a long, so the length must be checked before the product is used
    // for an allocation.
    const std::vector<Case> cases = {
        {"ab", 3, "ababab"},   {"ab", -1, nullptr},        {"ab", 0, ""}, {"ab", 1, "ab"}, {"", 4, ""},
        {nullptr, 2, nullptr}, {"xyz", LONG_MAX, nullptr}, // too long for any string
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text) + " x " + std::to_string(c.times));
        const BW_String repeated = BW_String::RepeatedSequence(BW_String(c.text), c.times);
        EXPECT_TRUE(IsString(repeated, c.expected));
        // A null result has no storage to measure. An empty result does, with length 0 and
        // capacity 1.
        if (repeated.data != nullptr) {
            EXPECT_EQ(repeated.capacity, repeated.length + 1);
        }
    }
}

} // namespace
