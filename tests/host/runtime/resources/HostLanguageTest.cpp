// The languages' names: one table of codes serves gettext's and fonts' tags
// and the system's locale names alike.
#include "resources/HostLanguage.hpp"

#include <gtest/gtest.h>

namespace {

TEST(HostLanguage, ACodeWithRegionCodesetOrModifierNamesItsLanguage) {
    const struct {
        const char* name;
        int tag;    // LanguageIndexOfTag
        int locale; // LanguageOfLocale
    } cases[] = {
        {"it", 0, 0},
        {"en", 1, 1},
        {"fr_CH.UTF-8", 2, 2},
        {"de-AT", 3, 3},
        {"ES", 4, 4},
        {"ja_JP.eucJP", 5, 5},
        {"ru_RU@latin", 6, 6},
        {"it@euro", 0, 0},
        // Not one of the suite's: no index, and international English as a locale.
        {"pt_BR.UTF-8", -1, 1},
        {"C", -1, 1},
        {"POSIX", -1, 1},
        {"C.UTF-8", -1, 1},
        {"", -1, 1},
        {"french", -1, 1},
        {"f", -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orva::LanguageIndexOfTag(c.name), c.tag);
        EXPECT_EQ(orva::LanguageOfLocale(c.name), c.locale);
    }
}

TEST(HostLanguage, EachLanguageHasOneSuffixAndOneTag) {
    for (int language = 0; language < orva::kLanguageCount; ++language) {
        ASSERT_NE(orva::LanguageTag(language), nullptr);
        EXPECT_EQ(orva::LanguageIndexOfTag(orva::LanguageTag(language)), language);
        EXPECT_EQ(orva::LanguageIndexOfSuffix(orva::LanguageSuffix(language)), language);
    }
    for (const int outside : {-1, orva::kLanguageCount}) {
        EXPECT_EQ(orva::LanguageTag(outside), nullptr);
        EXPECT_EQ(orva::LanguageSuffix(outside), nullptr);
    }
}

} // namespace
