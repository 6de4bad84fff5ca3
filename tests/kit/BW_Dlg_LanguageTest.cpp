// The language dialog of an add-on that offers Italian and international
// English ("ita int"), as OrvaSuiteLibrary does.
#include "LanguageDialogFixture.hpp"

#include "BW_Language.hpp"

namespace {

using namespace langdlg;

// The second setting is there to show that storing a new language replaces one line and keeps the
// rest of the file.
const char kStored[] = "$Language_str: int\n$AutoUpdate: 1\n";

// In the rows text a star marks the selected row, and each number is 32758 plus the language:
// Italian (0) is 32758, international English (1) is 32759.
TEST_F(LanguageDialog, OpensWithTheOfferedLanguagesAndTheCurrentOneSelected) {
    struct Case {
        short language;
        const char* rows;
    } cases[] = {
        {1, "32758 *32759"}, {0, "*32758 32759"}, {3, "*32758 32759"}, // German is not offered: the first row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ScopedLanguage language(c.language);
        // A look is recorded before each step is carried out, so a single click on Cancel yields
        // one look, the dialog as it opened. Each Run starts its looks afresh.
        EXPECT_FALSE(Run({Click(2)}));
        ASSERT_EQ(1u, looks.size());
        const Look& look = looks[0];
        EXPECT_EQ(c.rows, look.rows);
        EXPECT_EQ("1:5-285 30", look.layout);
        EXPECT_EQ("OrvaSuiteLibrary", look.title);
        EXPECT_EQ(483, look.width);
        EXPECT_EQ(282, look.height);
        EXPECT_EQ(DG_NO_ITEM, look.focus);
        EXPECT_EQ(Common(c.language, 64), look.ok);
        EXPECT_EQ(Common(c.language, 5), look.cancel);
        EXPECT_EQ(Common(c.language, 65), look.note);
        EXPECT_FALSE(look.anyItemShows);
        // With German current the first row is selected, yet the language is still 3 afterwards:
        // showing a row as selected does not switch to it.
        EXPECT_EQ(c.language, gBW_Language);
    }
    // No settings file existed before, and opening and cancelling must not create one.
    EXPECT_TRUE(Untouched("<missing>"));
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(LanguageDialog, TheSelectionPreviewsTheCancelButtonAndTheNote) {
    ScopedLanguage language(1);
    EXPECT_FALSE(Run({Select(1), Select(2), Click(2)}));
    ASSERT_EQ(3u, looks.size());
    struct Expected {
        const char* rows;
        short language;
    } expected[] = {{"32758 *32759", 1}, {"*32758 32759", 0}, {"32758 *32759", 1}};
    // Look i shows the state before step i. The first is the opening in English, the second
    // follows Select(1) and is Italian, the third follows Select(2) and is English again.
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].rows, looks[i].rows);
        EXPECT_EQ(expected[i].language, looks[i].language);
        EXPECT_EQ(Common(expected[i].language, 5), looks[i].cancel);
        EXPECT_EQ(Common(expected[i].language, 65), looks[i].note);
        // Compared with the opening look and not with the previewed language, because the OK
        // button keeps its first label while Cancel and the note change.
        EXPECT_EQ(looks[0].ok, looks[i].ok);
    }
}

// The preview really changes gBW_Language while the dialog is open, so every way out other than OK
// has to put the old value back.
TEST_F(LanguageDialog, LeavingWithoutOKRestoresTheLanguageAndStoresNothing) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"Cancel", {Select(1), Click(2)}},
        {"closed without a button", {Select(1), GiveUp()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreOwn(kStored);
        ScopedLanguage language(1);
        EXPECT_FALSE(Run(c.steps));
        ASSERT_EQ(2u, looks.size());
        EXPECT_EQ(0, looks[1].language); // the preview was Italian
        EXPECT_EQ(1, gBW_Language);
        EXPECT_TRUE(Untouched(kStored));
        // Nor was the choice put into the store in memory, to be saved later.
        const BW_String inMemory = BW_AddonSettings_Get(BW_AddonSettings_ThisAddon, "Language_str", false);
        EXPECT_EQ("int", std::string(inMemory.ToCStr(BW_String::Encoding_UTF8).data));
    }
}

// What counts is the language at the moment of OK against the one at opening. Going to Italian and
// back ends at 1 again, so no file is written. With no row selected, the Italian preview is
// dropped and the language returns to 1.
TEST_F(LanguageDialog, OKStoresOnlyALanguageThatDiffersFromTheOneAtOpening) {
    struct Case {
        const char* name;
        const char* before; // the settings file, plain
        std::vector<Step> steps;
        const char* after; // "" when it must be left untouched
        short language;
    };
    const std::vector<Case> cases = {
        {"no change, no file", "<missing>", {Click(1)}, "", 1},
        {"no change", kStored, {Click(1)}, "", 1},
        {"there and back", "<missing>", {Select(1), Select(2), Click(1)}, "", 1},
        {"Italian", "<missing>", {Select(1), Click(1)}, "$Language_str: ita\n", 0},
        {"Italian over the stored choice",
         kStored,
         {Select(1), Click(1)},
         "$Language_str: ita\n$AutoUpdate: 1\n",
         0},
        {"no row selected", kStored, {Select(1), DeselectThenOK()}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreOwn(c.before);
        ScopedLanguage language(1);
        // The result tells that OK was pressed, not that anything was stored, so it is true for
        // the unchanged cases too.
        EXPECT_TRUE(Run(c.steps));
        EXPECT_EQ(c.language, gBW_Language);
        if (*c.after == '\0')
            EXPECT_TRUE(Untouched(c.before));
        else
            EXPECT_EQ(c.after, StoredOwn());
        ::unlink((folder / kOwnFile).c_str());
        // Loading again once the file is gone keeps this case's choice from staying in memory and
        // reaching the next case.
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    }
}

// French, German or Spanish stored: no row is theirs, so row 1 is selected
// at opening without being chosen. OK then keeps the stored language; only a
// change of selection chooses one.
TEST_F(LanguageDialog, OKWithoutAChoiceKeepsAStoredLanguageNoRowOffers) {
    struct Case {
        const char* name;
        const char* before;
        std::vector<Step> steps;
        const char* after; // "" when it must be left untouched
        short language;
    };
    // Row 1 is already selected at opening, so Italian is chosen by moving to row 2 and back,
    // which makes a change of selection.
    const std::vector<Case> cases = {
        {"French, OK at once", "$Language_str: fra\n", {Click(1)}, "", 2},
        {"German, OK at once", "$Language_str: ger\n$AutoUpdate: 1\n", {Click(1)}, "", 3},
        {"Spanish, OK at once", "$Language_str: spa\n", {Click(1)}, "", 4},
        {"French, English chosen", "$Language_str: fra\n", {Select(2), Click(1)}, "$Language_str: int\n", 1},
        {"French, Italian chosen after a look at English",
         "$Language_str: fra\n",
         {Select(2), Select(1), Click(1)},
         "$Language_str: ita\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreOwn(c.before);
        ScopedLanguage restored(1);
        // Reading the settings sets gBW_Language from the stored code, for example "fra" to 2,
        // before the dialog opens. Without this the dialog would open in English and row 2 would
        // be selected.
        ASSERT_TRUE(BW_Language_Read(false));
        EXPECT_TRUE(Run(c.steps));
        EXPECT_EQ("*32758 32759", looks[0].rows);
        EXPECT_EQ(c.language, gBW_Language);
        if (*c.after == '\0')
            EXPECT_TRUE(Untouched(c.before));
        else
            EXPECT_EQ(c.after, StoredOwn());
        ::unlink((folder / kOwnFile).c_str());
        BW_AddonSettings_Load(BW_AddonSettings_ThisAddon, false);
    }
}

// Three openings in a row check that nothing carries over: rows added twice, or a mapping left
// from an earlier run, would change the rows or the language chosen.
TEST_F(LanguageDialog, EveryOpeningOffersTheSameRows) {
    ScopedLanguage language(1);
    EXPECT_FALSE(Run({Select(1), Click(2)}));
    EXPECT_FALSE(Run({Click(2)}));
    // Copied, because the next Run replaces the contents of looks.
    const Look second = looks[0];
    EXPECT_TRUE(Run({Select(1), Click(1)}));
    EXPECT_EQ("32758 *32759", second.rows);
    EXPECT_EQ(second.rows, looks[0].rows);
    // The rows still map to their languages: row 1 chose Italian.
    EXPECT_EQ(0, gBW_Language);
    EXPECT_EQ("$Language_str: ita\n", StoredOwn());
}

TEST_F(LanguageDialog, TheCallBackLeavesOtherDialogsAlone) {
    ScopedLanguage language(1);
    BW_Dlg_Language_Data data;
    // Deliberately different from the current language 1. If the callback treated this dialog as
    // its own and restored the language on leaving, gBW_Language would become 0 and the check
    // below would fail.
    data.languageAtOpening = 0;
    std::vector<Look> seen;
    // The About dialog, opened with the language dialog's callback.
    user.OnWindow(32500, [&](const Dialog& window) {
        seen.push_back(LookAt(window));
        // The first visit clicks Cancel. A second visit happens only if the dialog is still open
        // after that, and then it gives up so that the modal call can return.
        return seen.size() == 1 ? Action::Click(window.Id(), 2) : Action::GiveUp();
    });
    EXPECT_EQ(0, DGModalDialog(TestHost::kResModule, 32500, TestHost::kResModule, BW_Dlg_Language_CallBack,
                               reinterpret_cast<DGUserData>(&data)));
    ASSERT_EQ(2u, seen.size()); // the click on Cancel did not close it
    EXPECT_EQ(960, seen[1].width);
    EXPECT_NE("OrvaSuiteLibrary", seen[1].title);
    // The row mapping is still empty, so the callback did not set up its list for this dialog.
    EXPECT_EQ(0, data.langIndexes.count);
    EXPECT_EQ(1, gBW_Language);
    // The same holds when the callback is called directly with another foreign dialog ID: each
    // message returns 0.
    for (short message : {DG_MSG_INIT, DG_MSG_CLICK, DG_MSG_CHANGE, DG_MSG_CLOSE})
        EXPECT_EQ(0, BW_Dlg_Language_CallBack(message, 30000, 1, reinterpret_cast<DGUserData>(&data), 0));
}

} // namespace
