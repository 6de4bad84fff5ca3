// The language dialog of an add-on that offers only international English
// and German ("int ger"): the rows skip the languages between.
#include "LanguageDialogFixture.hpp"

namespace {

using namespace langdlg;

TEST_F(LanguageDialog, RowsSkipTheLanguagesNotOffered) {
    struct Case {
        short language;
        const char* rows;
    } cases[] = {
        {1, "*32759 32761"},
        {3, "32759 *32761"},
        {0, "*32759 32761"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        EXPECT_FALSE(Run({Click(2)}));
        ASSERT_EQ(1u, looks.size());
        EXPECT_EQ(c.rows, looks[0].rows);
    }
}

TEST_F(LanguageDialog, TheSecondRowPreviewsAndStoresGerman) {
    ScopedLanguage language(1);
    EXPECT_TRUE(Run({Select(2), Click(1)}));
    ASSERT_EQ(2u, looks.size());
    EXPECT_EQ(3, looks[1].language);
    EXPECT_EQ(Common(3, 5), looks[1].cancel);
    EXPECT_EQ(Common(3, 65), looks[1].note);
    EXPECT_EQ(3, gBW_Language);
    EXPECT_EQ("$Language_str: ger\n", StoredOwn());
}

} // namespace
