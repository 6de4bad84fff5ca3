// Localised string lookup against an in-process host: which lists are asked
// for, in which order, and what comes back.
#include "BW_Resource.hpp"
#include "ScopedLanguage.hpp"
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The null string and the empty one both come out empty here, so a test that has to tell them
// apart must look at the data pointer itself.
std::u16string Units(const BW_String& s) {
    return s.data == nullptr ? std::u16string()
                             : std::u16string(reinterpret_cast<const char16_t*>(s.data), s.length);
}

struct Entry {
    short list;
    Int32 entry;
    std::u16string text;
};

// One lookup: the language in force, the list and entry asked for, the strings the host holds, and
// the text and requests expected. The list number already includes the language, and the fallback
// is the list at the same base plus 1: for language 3, 32533 - 3 + 1 = 32531, and for language 0,
// 32710 - 0 + 1 = 32711.
struct LookupCase {
    const char* name;
    short language;
    short list;
    // Wider than the host's Int32 entry, so that a case can ask for a number that does not fit
    // there. Such a number must be refused before any request is made.
    long entry;
    std::vector<Entry> host;
    std::u16string expected;
    std::vector<std::string> requests;
};

// GoogleTest finds this by its name and argument type, and prints the case's name in place of its
// raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

// Must stay above the table, which copies it: globals in one source file are set up in the order
// they are written.
const std::u16string k255Units(255, u'x');

const LookupCase kLookupCases[] = {
    {"OwnLanguageHasIt",
     3,
     32533,
     7,
     {{32533, 7, u"Deutsch"}, {32531, 7, u"English"}},
     u"Deutsch",
     {"Resource_GetLocUStr 32533 7"}},
    {"FallsBackToInternational",
     3,
     32533,
     7,
     {{32531, 7, u"English"}},
     u"English",
     {"Resource_GetLocUStr 32533 7", "Resource_GetLocUStr 32531 7"}},
    {"InternationalAsksOnce",
     1,
     32531,
     7,
     {{32533, 7, u"Deutsch"}},
     u"_ERR_NO_",
     {"Resource_GetLocUStr 32531 7"}},
    {"EntryZero",
     3,
     32533,
     0,
     {{32533, 1, u"a"}, {32531, 1, u"b"}},
     u"_ERR_NO_",
     {"Resource_GetLocUStr 32533 0", "Resource_GetLocUStr 32531 0"}},
    {"EntryBeyondTheList",
     3,
     32533,
     9,
     {{32533, 8, u"a"}, {32531, 8, u"b"}},
     u"_ERR_NO_",
     {"Resource_GetLocUStr 32533 9", "Resource_GetLocUStr 32531 9"}},
    {"CommonFamilyFromItalian",
     0,
     32710,
     64,
     {{32711, 64, u"OK"}},
     u"OK",
     {"Resource_GetLocUStr 32710 64", "Resource_GetLocUStr 32711 64"}},
    // 2^32 + 7 must not be cut down to entry 7.
    {"EntryBeyond32Bits", 3, 32533, 4294967303L, {{32533, 7, u"Deutsch"}}, u"_ERR_NO_", {}},
    {"EmptyTextIsNotMissing",
     3,
     32533,
     7,
     {{32533, 7, u""}, {32531, 7, u"English"}},
     u"",
     {"Resource_GetLocUStr 32533 7"}},
    {"NonLatinAndSurrogatePairs",
     5,
     32535,
     4,
     {{32535, 4, u"ライブラリ \U0001D11E"}},
     u"ライブラリ \U0001D11E",
     {"Resource_GetLocUStr 32535 4"}},
    {"LongestEntryComesBackWhole",
     1,
     32531,
     5,
     {{32531, 5, k255Units}},
     k255Units,
     {"Resource_GetLocUStr 32531 5"}},
};

class BW_ResourceLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(BW_ResourceLookup, AsksTheHostAndFallsBack) {
    const LookupCase& c = GetParam();
    TestHost host;
    for (const Entry& e : c.host)
        host.SetString(e.list, e.entry, e.text);
    // Set before the lookup, because the language decides which list is the fallback and whether
    // there is one. In language 1 the list asked for is itself the international one, so a missing
    // entry costs one request and not two.
    ScopedLanguage language(c.language);

    const BW_String result = BW_Resource_GetString(c.list, c.entry);

    ASSERT_NE(result.data, nullptr) << "a lookup never gives the null string";
    EXPECT_EQ(Units(result), c.expected);
    // Compares the whole log in order, so a needless second request fails the case even when the
    // text is right.
    EXPECT_EQ(host.Calls("Resource_GetLocUStr"), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, BW_ResourceLookup, testing::ValuesIn(kLookupCases),
                         [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// Expects the value set at load, so it holds only as long as no earlier test leaves another
// language behind.
TEST(BW_ResourceState, LanguageAndSuffixesAtLoad) {
    EXPECT_EQ(gBW_Language, 1);
    // The position is the language number used in the lookups above: 1 is "int", the fallback, and
    // 3 is "ger".
    const char16_t* const expected[BW_LanguageCount] = {u"ita", u"int", u"fra", u"ger",
                                                        u"spa", u"jap", u"rus"};
    for (int i = 0; i < BW_LanguageCount; ++i)
        EXPECT_EQ(Units(gBW_Languages_Suffixes[i]), expected[i]) << "index " << i;
}

// No TestHost is created here, and those of other tests are locals that are gone by now. The
// lookup must still return the marker text.
TEST(BW_ResourceState, WithoutAHostEveryLookupIsMissing) {
    ScopedLanguage language(3);
    EXPECT_EQ(Units(BW_Resource_GetString(32533, 4)), u"_ERR_NO_");
}

} // namespace
