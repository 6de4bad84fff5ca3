/*
 * Pins down how BW_String reads numbers from C strings and how it judges whether a text is a
 * number. The To... conversions are lenient: they skip leading bytes that cannot start a number,
 * stop at the first that does not fit, and report a missing number with the type's largest value.
 * The Is... checks are strict about the entire text and are run through both the C string and the
 * BW_String overload.
 */
#include "BW_String.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace {

std::string Name(const char* s) {
    return s == nullptr ? "<null>" : std::string("'") + s + "'";
}

TEST(BW_StringNumbers, ToLong) {
    struct Case {
        const char* text;
        long expected;
    };
    // A '-' starts the number and digits must follow at once, so "- 5" and "--5" give 0 rather
    // than 5. LONG_MAX is ambiguous: it is both the "no digit" answer and a legal value. For the
    // wrap-around, 99999999999999999999 minus five times 2^64 is 7766279631452241919.
    const std::vector<Case> cases = {
        {"", 0},
        {nullptr, 0},
        {"abc", LONG_MAX}, // no digit at all
        {"+5", 5},         // '+' is skipped like any other byte
        {"x-12y", -12},
        {"- 5", 0},
        {"5-3", 5},
        {"42", 42},
        {"007", 7},
        {"-0", 0},
        {"  -17 apples", -17},
        {"-", 0},
        {"--5", 0},
        {"9223372036854775807", LONG_MAX},
        {"-9223372036854775808", LONG_MIN},
        // Beyond 64 bits the digits wrap around modulo 2^64.
        {"9223372036854775808", LONG_MIN},
        {"18446744073709551615", -1},
        {"18446744073709551616", 0},
        {"99999999999999999999", 7766279631452241919L},
        {"-99999999999999999999", -7766279631452241919L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        EXPECT_EQ(BW_String::ToLong(c.text), c.expected);
    }
}

TEST(BW_StringNumbers, ToULong) {
    struct Case {
        const char* text;
        unsigned long expected;
    };
    // A '-' is skipped here like other text, so "-5" reads as 5. ULONG_MAX again means either "no
    // digit" or that very number.
    const std::vector<Case> cases = {
        {"", 0},
        {nullptr, 0},
        {"-5", 5},
        {"abc", ULONG_MAX},
        {"v12.3", 12},
        {"18446744073709551615", ULONG_MAX},
        {"18446744073709551616", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        EXPECT_EQ(BW_String::ToULong(c.text), c.expected);
    }
}

TEST(BW_StringNumbers, ToDouble) {
    struct Case {
        const char* text;
        double expected;
    };
    // Dot and comma both separate decimals, whatever the locale. A separator needs a digit behind
    // it, so "5." yields DBL_MAX, yet ".5" is fine. An exponent needs a lowercase 'e', a sign and
    // a digit; otherwise the number ends before the 'e', as in "1e+" giving 1.
    const std::vector<Case> cases = {
        {"", 0.0},        {nullptr, 0.0},    {"12.5", 12.5},     {"12,5", 12.5},
        {"-.5", -0.5},    {"+3", 3.0},       {"1e+3", 1000.0},   {"2.5e-3", 2.5 / 10 / 10 / 10},
        {"1e3", 1.0},                                          // an 'e' without a sign ends the number
        {"1E+3", 1.0},    {"5.", DBL_MAX},   {"-5.", DBL_MAX}, // whatever the sign
        {"abc", DBL_MAX}, {"7kg", 7.0},      {"3,25", 3.25},     {"1e5", 1.0},
        {".5", 0.5},      {"x-2.75", -2.75}, {"1e+3.5", 1000.0}, {"1e+", 1.0},
        {"1e+x9", 1.0}, // only the digits right after the sign are the exponent
        {"4e+0", 4.0},    {"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        // The comparison allows a few units in the last place, which leaves room for rounding when
        // the exponent is applied.
        EXPECT_DOUBLE_EQ(BW_String::ToDouble(c.text), c.expected);
    }
}

// Scaling by ten once per exponent step would practically never finish with these exponents, so
// the work must be bounded. A zero mantissa has to stay 0: multiplying it by an infinite power of
// ten would give NaN.
TEST(BW_StringNumbers, ToDoubleWithHugeExponentEnds) {
    EXPECT_TRUE(std::isinf(BW_String::ToDouble("1e+99999999999999999")));
    EXPECT_EQ(BW_String::ToDouble("1e-99999999999999999"), 0.0);
    EXPECT_EQ(BW_String::ToDouble("0e+9223372036854775807"), 0.0);
}

TEST(BW_StringNumbers, IsIntegerNumber) {
    struct Case {
        const char* text;
        bool expected;
    };
    // Blanks may stand before the sign and between sign and digits, but not after the digits. One
    // sign at most is accepted, and at least one digit is required.
    const std::vector<Case> cases = {
        {"+ 42", true}, {"42 ", false}, {"42", true},  {"  -7", true}, {"- 1", true},  {"", false},
        {"+", false},   {"   ", false}, {"4a", false}, {"--1", false}, {"1.0", false}, {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        EXPECT_EQ(BW_String::IsIntegerNumber(c.text), c.expected);
        EXPECT_EQ(BW_String::IsIntegerNumber(BW_String(c.text)), c.expected);
    }
}

TEST(BW_StringNumbers, IsNumber) {
    struct Case {
        const char* text;
        int expected;
    };
    const std::vector<Case> cases = {
        {" -1,5", 2}, {"1.", 0}, {".5", 2},   {"42", 1},  {"1.2.3", 0}, {"1,5 ", 0}, {"", 0},
        {"-", 0},     {"x", 0},  {"+ .5", 2}, {"  7", 1}, {"1.5e3", 0}, {"1,,5", 0}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.text));
        EXPECT_EQ(BW_String::IsNumber(c.text), c.expected);
        EXPECT_EQ(BW_String::IsNumber(BW_String(c.text)), c.expected);
    }
}

} // namespace
