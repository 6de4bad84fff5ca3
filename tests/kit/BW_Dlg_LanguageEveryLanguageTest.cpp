// The language dialog of an add-on whose identity offers no list of
// languages: every language is offered.
#include "LanguageDialogFixture.hpp"

namespace {

using namespace langdlg;

TEST_F(LanguageDialog, OffersEveryLanguageInIndexOrder) {
    struct Case {
        short language;
        const char* rows;
    } cases[] = {
        {0, "*32758 32759 32760 32761 32762 32763 32764"},
        {4, "32758 32759 32760 32761 *32762 32763 32764"},
        {6, "32758 32759 32760 32761 32762 32763 *32764"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        EXPECT_FALSE(Run({Click(2)}));
        ASSERT_EQ(1u, looks.size());
        EXPECT_EQ(c.rows, looks[0].rows);
        EXPECT_EQ(Common(c.language, 5), looks[0].cancel);
    }
}

TEST_F(LanguageDialog, OKKeepsItsTextAndStoresThePreviewedLanguage) {
    struct Case {
        short row;
        const char* stored;
        short previewed;
        short after; // an extra language this add-on lacks falls back
    } cases[] = {
        {5, "spa", 4, 4},
        {6, "jap", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ScopedLanguage language(1);
        EXPECT_TRUE(Run({Select(c.row), Click(1)}));
        ASSERT_EQ(2u, looks.size());
        EXPECT_EQ(c.previewed, looks[1].language);
        EXPECT_EQ(Common(c.previewed, 5), looks[1].cancel);
        EXPECT_EQ(Common(c.previewed, 65), looks[1].note);
        EXPECT_EQ(Common(1, 64), looks[1].ok);
        EXPECT_EQ(std::string("$Language_str: ") + c.stored + "\n", StoredOwn());
        EXPECT_EQ(c.after, gBW_Language);
    }
    // Spanish has its own word for OK, so keeping item 1 shows.
    EXPECT_NE(Common(1, 64), Common(4, 64));
}

} // namespace
