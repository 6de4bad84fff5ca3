#include "BW_String.hpp"
#include "StringAssertions.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>
#include <vector>

namespace {

// Every case runs under the "C" locale and under one whose decimal separator
// is a comma: the kit writes "." whatever the user's locale.
class BW_StringFormat : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A null return means the locale could not be set. Skipping inside SetUp keeps the test
        // body from running, which would otherwise pass under the old locale and prove nothing.
        if (std::setlocale(LC_ALL, GetParam()) == nullptr)
            GTEST_SKIP() << "locale " << GetParam()
                         << " is not installed (scripts/install-deps generates it)";
        // Guards the point of the second run: if this locale printed a dot, the tests could not
        // tell locale-independent output from ordinary printf output.
        if (std::string(GetParam()) != "C") {
            ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the locale should use a decimal comma";
        }
    }
    // The locale belongs to the whole process, so it would leak into later tests. TearDown also
    // runs after a skip.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(BW_StringFormat, LongToString) {
    struct Case {
        long value;
        unsigned int width;
        const char* expected;
    };
    // Width is a minimum, padded with spaces on the left, and the sign counts towards it: -7 in
    // width 4 gets two spaces. Longer numbers are not cut, as 123456 in width 3 shows. The
    // LONG_MIN text requires a 64-bit long.
    const std::vector<Case> cases = {
        {42, 5, "   42"},
        {42, 0, "42"},
        {-7, 0, "-7"},
        {-7, 4, "  -7"},
        {123456, 3, "123456"},
        {0, 1, "0"},
        {LONG_MIN, 0, "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width));
        EXPECT_TRUE(IsString(BW_String::LongToString(c.value, c.width), c.expected));
    }
}

TEST_P(BW_StringFormat, DoubleToStringWithWidth) {
    struct Case {
        double value;
        unsigned int width, decimals;
        const char* expected;
    };
    // In this overload 0 decimals selects '%g', not '%.0f', so 0.5 stays "0.5" and 1234567.0 is
    // rounded to six significant digits as "1.23457e+06".
    const std::vector<Case> cases = {
        {3.14159, 0, 2, "3.14"},     // '%.2f'
        {0.5, 0, 0, "0.5"},          // '%g'
        {3.14159, 8, 3, "   3.142"}, // '%8.3f'
        {2.5, 5, 0, "  2.5"},        // '%5g'
        {1234567.0, 0, 0, "1.23457e+06"},
        {-0.125, 0, 3, "-0.125"},
        {2.0, 0, 1, "2.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " width " + std::to_string(c.width) + " decimals " +
                     std::to_string(c.decimals));
        EXPECT_TRUE(IsString(BW_String::DoubleToString(c.value, c.width, c.decimals), c.expected));
    }
}

TEST_P(BW_StringFormat, DoubleToStringWithDecimals) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Here 0 decimals does mean '%.0f' and a negative value selects '%g', unlike the overload with
    // a width. Changing a call from one overload to the other can therefore change its text.
    const std::vector<Case> cases = {
        {2.0, 0, "2"},  // '%.0f'
        {2.0, -1, "2"}, // '%g'
        {0.5, -3, "0.5"}, {1234.5678, 2, "1234.57"}, {1e20, -1, "1e+20"}, {22.04, 1, "22.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " decimals " + std::to_string(c.decimals));
        EXPECT_TRUE(IsString(BW_String::DoubleToString(c.value, c.decimals), c.expected));
    }
}

TEST_P(BW_StringFormat, Format) {
    EXPECT_TRUE(IsString(BW_String::Format("%d-%s-%.1f", 3, "x", 1.5), "3-x-1.5"));
    // An empty result must be an empty string with data, not the null string.
    EXPECT_TRUE(IsString(BW_String::Format("%s", ""), ""));
    EXPECT_TRUE(IsString(BW_String::Format("%05.2f%%", 7.25), "07.25%"));
    // Bytes decode in the default encoding, one unit each.
    EXPECT_TRUE(IsString(BW_String::Format("caf%c", '\xE9'), "caf\xE9"));
}

TEST_P(BW_StringFormat, FormatCutsAfter2047Bytes) {
    const std::string longText(3000, 'a');
    // The full text would be 3002 bytes. The first 2047 are "<" and 2046 letters, so the closing
    // ">" is lost; a text of exactly 2047 bytes below comes through whole.
    const BW_String formatted = BW_String::Format("<%s>", longText.c_str());
    EXPECT_TRUE(IsString(formatted, ("<" + std::string(2046, 'a')).c_str()));
    const std::string exact(2047, 'b');
    EXPECT_TRUE(IsString(BW_String::Format("%s", exact.c_str()), exact.c_str()));
}

TEST_P(BW_StringFormat, FormattedNumbersReadBack) {
    struct Case {
        double value;
        int decimals;
    };
    // These values are exact in binary and print completely with the chosen decimals, so reading
    // them back loses nothing.
    const std::vector<Case> cases = {{12.5, 1}, {-0.25, 2}, {1000.0, 0}, {3.75, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        const BW_String text = BW_String::DoubleToString(c.value, c.decimals);
        EXPECT_DOUBLE_EQ(BW_String::ToDouble(text.ToCStr(BW_String::Encoding_Default).data), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, BW_StringFormat, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may contain just letters, digits and underscores, so
                             // "de_DE.UTF-8" cannot serve as one. Converting to std::string
                             // compares the characters, not the pointers.
                             return std::string(info.param) == "C" ? std::string("C")
                                                                   : std::string("DecimalComma");
                         });

} // namespace
