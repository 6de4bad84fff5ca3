/*
 * Fixes the results of BW_String's comparisons, which come in two families: those on string
 * objects, with start positions and a unit count, and those on plain char pointers. Each test
 * walks a table and traces the pair at hand, so a failure names its inputs. The families disagree
 * on purpose-built edge cases: a null string object has a place in the order, before the empty
 * string, while a null pointer equals nothing and is reported by a value of its own. They also
 * rank units above 0x7F differently.
 */
#include "BW_String.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The result is exactly -1, 0 or 1. A count of 0 compares to the end, and any other count is an
// upper limit: "abc" and "abd" are equal for 2 units and differ at 3. Each side has its own start,
// so "xxabc" from 2 and "yabz" from 1 both give "ab" for 2 units.
TEST(BW_StringCompare, CompareRanges) {
    struct Case {
        const char* a; // nullptr: the null string
        unsigned int aStart;
        const char* b;
        unsigned int bStart;
        unsigned int count;
        int expected;
    };
    const std::vector<Case> cases = {
        {nullptr, 0, "", 0, 0, -1}, // the null string sorts before the empty string
        {nullptr, 0, nullptr, 0, 0, 0}, {"", 0, nullptr, 0, 0, 1},     {"", 0, "", 0, 0, 0},
        {"abc", 0, "abd", 0, 0, -1},    {"abd", 0, "abc", 0, 0, 1},    {"abc", 0, "abd", 0, 2, 0},
        {"abc", 0, "abd", 0, 3, -1},    {"abc", 0, "ab", 0, 0, 1}, // the terminator ranks below every unit
        {"ab", 0, "abc", 0, 0, -1},     {"abc", 0, "abc", 0, 0, 0},    {"abc", 0, "abcdef", 0, 3, 0},
        {"xxabc", 2, "abc", 0, 0, 0},   {"xxabc", 2, "yabz", 1, 2, 0}, {"abc", 0, "ABC", 0, 0, 1},
        {"\xE9", 0, "z", 0, 0, 1}, // units compare unsigned
        {"abc", 9, "", 0, 0, 0},   // a start past the end reads as the end
        {"abc", 9, "a", 0, 0, -1},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so the trace puts a visible word in
        // its place.
        SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " / " + (c.b ? c.b : "<null>"));
        EXPECT_EQ(BW_String::Compare(BW_String(c.a), c.aStart, BW_String(c.b), c.bStart, c.count),
                  c.expected);
    }
}

// Letter case is ignored, but the other rules stay: the limit makes "ABCx" and "abcy" equal for 3
// units, and the null string still comes before the empty one.
TEST(BW_StringCompare, CompareIgnoreCase) {
    struct Case {
        const char* a;
        const char* b;
        unsigned int count;
        int expected;
    };
    const std::vector<Case> cases = {
        {"HeLLo", "hello", 0, 0}, {"ABC", "abd", 0, -1}, {"abd", "ABC", 0, 1},
        {"ABCx", "abcy", 3, 0},   {nullptr, "", 0, -1},  {"", nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " / " + (c.b ? c.b : "<null>"));
        EXPECT_EQ(BW_String::CompareIgnoreCase(BW_String(c.a), 0, BW_String(c.b), 0, c.count), c.expected);
    }
}

// All four operators are checked on every pair, so they cannot drift apart. Two null strings are
// equal here: neither is less, and both "or equal" forms hold. "b" against "ab" shows that the
// first unit decides and not the length.
TEST(BW_StringCompare, OrderingOperators) {
    struct Case {
        const char* a;
        const char* b;
        bool less, greater, lessOrEqual, greaterOrEqual;
    };
    const std::vector<Case> cases = {
        {"abc", "abd", true, false, true, false},     {"abd", "abc", false, true, false, true},
        {"abc", "abc", false, false, true, true},     {nullptr, "", true, false, true, false},
        {nullptr, nullptr, false, false, true, true}, {"b", "ab", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " / " + (c.b ? c.b : "<null>"));
        const BW_String a(c.a), b(c.b);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a > b, c.greater);
        EXPECT_EQ(a <= b, c.lessOrEqual);
        EXPECT_EQ(a >= b, c.greaterOrEqual);
    }
}

// With n 3, "abc" equals "abcd" because the fourth byte is never reached; with n 4 the terminator
// meets "d" and they differ. With n 10, "ab" must stop at the shared terminator, as reading on
// would leave the literals. Two null pointers are not equal, unlike two null string objects.
TEST(BW_StringCompare, EightBitEquality) {
    struct Case {
        const char* a;
        const char* b;
        unsigned int n;
        bool equals, equalsN, equalsIgnoreCase, equalsIgnoreCaseN;
    };
    const std::vector<Case> cases = {
        {"abc", "abc", 0, true, true, true, false}, // n 0: no limit, but EqualsIgnoreCase(a, b, 0) is false
        {"abc", "abd", 2, false, true, false, true},   {"abc", "ABC", 3, false, false, true, true},
        {"abc", "abcd", 3, false, true, false, true},  {"abc", "abcd", 4, false, false, false, false},
        {"ab", "ab", 10, true, true, true, true}, // a common terminator ends the comparison
        {"", "", 1, true, true, true, true},           {nullptr, "a", 1, false, false, false, false},
        {"a", nullptr, 1, false, false, false, false}, {nullptr, nullptr, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " / " + (c.b ? c.b : "<null>") + " n " +
                     std::to_string(c.n));
        EXPECT_EQ(BW_String::Equals(c.a, c.b), c.equals);
        EXPECT_EQ(BW_String::Equals(c.a, c.b, c.n), c.equalsN);
        EXPECT_EQ(BW_String::EqualsIgnoreCase(c.a, c.b), c.equalsIgnoreCase);
        EXPECT_EQ(BW_String::EqualsIgnoreCase(c.a, c.b, c.n), c.equalsIgnoreCaseN);
    }
}

// A null pointer on either side gives -10, so a negative result does not always mean that the
// first text sorts lower, and swapping the arguments does not swap the sign. As a signed char,
// 0x80 is -128 and falls below "a", which is 97.
TEST(BW_StringCompare, EightBitOrderingAndLength) {
    struct Case {
        const char* a;
        const char* b;
        int compare, compareIgnoreCase;
    };
    const std::vector<Case> cases = {
        {"abc", "abd", -1, -1},   {"abd", "abc", 1, 1},     {"abc", "abc", 0, 0},
        {"ABC", "abc", -1, 0},    {"ab", "abc", -1, -1},    {"\x80", "a", -1, -1}, // bytes rank as signed
        {nullptr, "a", -10, -10}, {"a", nullptr, -10, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " / " + (c.b ? c.b : "<null>"));
        EXPECT_EQ(BW_String::Compare(c.a, c.b), c.compare);
        EXPECT_EQ(BW_String::CompareIgnoreCase(c.a, c.b), c.compareIgnoreCase);
    }
    // Null and empty both have length 0, so the length alone cannot tell them apart.
    EXPECT_EQ(BW_String::Length(nullptr), 0u);
    EXPECT_EQ(BW_String::Length(""), 0u);
    EXPECT_EQ(BW_String::Length("hello"), 5u);
}

} // namespace
