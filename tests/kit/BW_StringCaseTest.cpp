// Case mapping maps non-ASCII letters in whatever locale the user runs, and
// leaves the process's locale, LC_NUMERIC above all, as it was.
#include "BW_String.hpp"
#include "StringProbe.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Runs each test under the locale named by its parameter and puts the process's own locale back
// afterwards, so that later tests do not inherit it.
class BW_StringCase : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Copied into a string, because the buffer that setlocale returns may be overwritten by
        // the next call.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // A null result means that the locale is unknown here and nothing was changed. The test is
        // then skipped and not failed.
        if (std::setlocale(LC_CTYPE, GetParam()) == nullptr)
            GTEST_SKIP() << GetParam() << " is not installed on this machine";
        // LC_NUMERIC is left out, so the test can expect it to be "C" still at the end.
        std::setlocale(LC_COLLATE, GetParam());
        std::setlocale(LC_MESSAGES, GetParam());
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
    std::string saved_;
};

TEST_P(BW_StringCase, MapsLettersWithoutTouchingTheLocale) {
    const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
    const struct {
        BW_Char upper, lower;
    } pairs[] = {
        {u'A', u'a'},           {u'\u00C9', u'\u00E9'}, {u'\u00C4', u'\u00E4'}, {u'\u0416', u'\u0436'},
        {u'\u03A9', u'\u03C9'}, {u'\u0150', u'\u0151'}, {u'\uFF21', u'\uFF41'},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(BW_String::BW_CharToLowerCase(p.upper), p.lower) << std::hex << p.upper;
        EXPECT_EQ(BW_String::BW_CharToUpperCase(p.lower), p.upper) << std::hex << p.lower;
    }
    // Units with no partner of one unit: a digit, a sign, the sharp s, whose usual capital form is
    // two letters, an ideograph, half of a surrogate pair, and zero.
    const BW_Char unchanged[] = {u'1', u'-', u'\u00DF', u'\u4E2D', 0xD83D, 0};
    for (const BW_Char u : unchanged) {
        EXPECT_EQ(BW_String::BW_CharToLowerCase(u), u);
        EXPECT_EQ(BW_String::BW_CharToUpperCase(u), u);
    }

    const BW_String mixed(Units(u"\u00C9cole \u0416\u0443\u043A \u00C4rger 42 \u00DF"));
    EXPECT_EQ(Content(mixed.ToLowerCase()), Text(u"\u00E9cole \u0436\u0443\u043A \u00E4rger 42 \u00DF"));
    EXPECT_EQ(Content(mixed.ToUpperCase()), Text(u"\u00C9COLE \u0416\u0423\u041A \u00C4RGER 42 \u00DF"));
    // The null string stays null and does not turn into an empty one.
    EXPECT_EQ(Content(BW_String().ToUpperCase()), std::nullopt);
    EXPECT_EQ(Content(BW_String("").ToLowerCase()), Text(u""));
    // The length of 3 is given because the text has a zero unit inside. Mapping must go by the
    // length: stopping at the zero would lose the last letter.
    const BW_String withZero(Units(u"A\0B"), 3);
    EXPECT_EQ(Content(withZero.ToLowerCase()), Text(u"a\0b", 3));

    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), ctype);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char number[16];
    // Shows the effect on real output: with a German LC_NUMERIC this would print "1,50".
    std::snprintf(number, sizeof number, "%.2f", 1.5);
    EXPECT_STREQ(number, "1.50");
}

// The character set of de_DE.ISO-8859-1 has no Cyrillic or Greek letters, yet the same pairs are
// expected there as under UTF-8.
INSTANTIATE_TEST_SUITE_P(UserLocales, BW_StringCase,
                         testing::Values("C", "POSIX", "C.UTF-8", "de_DE.UTF-8", "de_DE.ISO-8859-1",
                                         "ru_RU.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "de_DE.UTF-8" becomes "de_DE_UTF_8". The cast keeps a
                             // negative char away from isalnum, which is undefined for it.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
