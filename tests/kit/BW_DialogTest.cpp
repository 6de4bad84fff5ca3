// BW_Dialog in-process: the alert, the save dialogs and the message prefix,
// with the host's dialog manager showing them to the test user and the test
// host serving the common table's words.
#include "BW_Dialog.hpp"
#include "KitPaths.hpp"
#include "ScopedLanguage.hpp"
#include "TestHost.hpp"
#include "dg/DocumentsFolder.hpp"
#include "resources/HostTexts.hpp"
#include "screen/Screen.hpp"
#include "screen/TestUser.hpp"
#include "screen/TextDrawing.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using orva::screen::AlertView;
using orva::screen::SaveChoice;
using orva::screen::SaveDialogView;

// Naming the encoding matters because the literals here hold letters such as "è", which take two
// bytes in UTF-8 and must arrive as one character.
BW_String U8(const char* utf8) {
    return BW_String(utf8, BW_String::Encoding_UTF8);
}

// GoogleTest builds a fresh fixture for each TEST_F, so alerts and save dialogs recorded by one
// test are not seen by the next. Within a test they pile up, which is why the loops read back()
// for the current case.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only languages 0 and 1 get a list, at the base ID plus the language; the alert case with
        // language 3 depends on finding nothing there. Entry 64 is the OK label, while 10 and 14
        // are the words that SetPrefixString puts in front of a message.
        for (short language : {0, 1}) {
            const short list = static_cast<short>(BW_ResID_CommonStrings + language);
            host.SetString(list, 10, language == 0 ? u"Errore" : u"Error");
            host.SetString(list, 14, language == 0 ? u"Attenzione" : u"Warning");
            host.SetString(list, 64, language == 0 ? u"Va bene" : u"OK");
        }
        orva::screen::Screen::Get().SetUser(&user);
    }
    // The screen keeps a plain pointer to a member of the fixture. TearDown runs before the
    // members are destroyed, so the pointer is cleared while the user still exists.
    void TearDown() override { orva::screen::Screen::Get().SetUser(nullptr); }

    TestHost host;
    orva::screen::TestUser user;
};

// Empty second and third labels are what prove the single button. The language 3 case expects "OK"
// rather than "Va bene", which shows that the fallback goes to list 1 and not to the first list.
TEST_F(DialogTest, AnAlertHasOneButtonLabelledWithTheCommonOK) {
    struct Case {
        const char* name;
        short language;
        BW_String title, large, small;
        std::string button;
    } cases[] = {
        {"a message alone", 1, BW_String(), U8("Something failed."), BW_String(), "OK"},
        {"in Italian, with every text", 0, U8("Titolo"), U8("Qualcosa è andato storto."), U8("Dettagli"),
         "Va bene"},
        {"a language without the entry falls back to English", 3, BW_String(""), U8("x"), BW_String(""),
         "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLanguage language(c.language);
        // The answer has to be registered before ShowAlert, which shows the alert and gets its
        // reply before returning.
        user.OnAlert([](const AlertView&) { return short(1); });
        BW_Dialog::ShowAlert(-1, c.title, c.large, c.small);
        // A fatal check, because calling back() on an empty vector would be undefined behaviour.
        ASSERT_FALSE(user.Alerts().empty());
        const AlertView& alert = user.Alerts().back();
        EXPECT_EQ(alert.kind, -1);
        // Utf8 renders a null string as "<null>", but the alert carries an empty title in that
        // case. The expectation therefore maps null to "", so null and empty titles must look
        // alike to the user.
        EXPECT_EQ(alert.title.ToUTF8(), Utf8(c.title) == "<null>" ? "" : Utf8(c.title));
        EXPECT_EQ(alert.largeText.ToUTF8(), Utf8(c.large));
        EXPECT_EQ(alert.smallText.ToUTF8(), Utf8(c.small) == "<null>" ? "" : Utf8(c.small));
        EXPECT_EQ(alert.buttons[0].ToUTF8(), c.button);
        EXPECT_TRUE(alert.buttons[1].IsEmpty());
        EXPECT_TRUE(alert.buttons[2].IsEmpty());
    }
    EXPECT_TRUE(user.Problems().empty());
}

TEST_F(DialogTest, AMissingOKShowsTheLookupsMark) {
    // Created after the fixture's host, this one answers the lookups while it lives, so the words
    // set in SetUp are out of reach and the button shows the mark for a missing string.
    TestHost bare; // serves no strings at all
    user.OnAlert([](const AlertView&) { return short(1); });
    BW_Dialog::ShowAlert(-1, BW_String(), U8("x"), BW_String());
    ASSERT_EQ(user.Alerts().size(), 1u);
    EXPECT_EQ(user.Alerts()[0].buttons[0].ToUTF8(), "_ERR_NO_");
}

// The split falls at the last slash: "/tmp/reports/" gives the folder "/tmp/reports" and no name.
// For "/report.txt" nothing stands before the slash, so the folder counts as not given and the
// dialog opens in the documents folder, not in the root.
TEST_F(DialogTest, SavingOneFileTypeSplitsTheDefaultPathIntoFolderAndName) {
    struct Case {
        const char* name;
        BW_String defaultPath;
        std::string folder; // where the dialog opens ("" none given: the host's documents folder)
        std::string offered;
    } cases[] = {
        {"a bare name", U8("report.txt"), "", "report.txt"},
        {"a folder and a name", U8("/tmp/Orva Reports/report è.txt"), "/tmp/Orva Reports", "report è.txt"},
        {"a folder and nothing after the slash", U8("/tmp/reports/"), "/tmp/reports", ""},
        {"a name right under the root", U8("/report.txt"), "", "report.txt"},
        {"the empty path", BW_String(""), "", ""},
        {"the null path", BW_String(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets the same answer, unrelated to its default path, so a result copied from
        // the default instead of the user's choice would fail.
        user.OnSave([](const SaveDialogView&) {
            return SaveChoice{IO::Location(GS::UniString("/tmp/out.txt")), 0};
        });
        BW_Location result;
        EXPECT_TRUE(BW_Dialog::SaveFile(result, U8("Text report"), U8("txt"),
                                        static_cast<long>(FTM::FourCC("TEXT")), U8("Save the report"),
                                        c.defaultPath));
        EXPECT_EQ(Utf8(result), "/tmp/out.txt");
        const SaveDialogView& seen = user.SaveDialogs().back();
        EXPECT_EQ(seen.title.ToUTF8(), "Save the report");
        // The documents folder differs between machines, so an empty expectation is resolved at
        // run time instead of being written as a fixed path.
        EXPECT_EQ(orva::screen::PathText(seen.folder),
                  c.folder.empty() ? orva::screen::PathText(orva::dg::DocumentsFolder()) : c.folder);
        EXPECT_EQ(seen.name.ToUTF8(), c.offered);
        // Fatal, since the next two lines index the first filter.
        ASSERT_EQ(seen.filters.size(), 1u);
        EXPECT_EQ(seen.filters[0].description.ToUTF8(), "Text report");
        EXPECT_EQ(seen.filters[0].extensions.ToUTF8(), "txt");
    }
}

TEST_F(DialogTest, ACancelledSaveLeavesTheResultAsItWas) {
    user.OnSave([](const SaveDialogView&) { return std::nullopt; });
    // Both outputs start with recognisable values, a real path and 7, so clearing or zeroing them
    // on cancel would show up.
    BW_Location result = LocationOf("/keep/me.txt");
    long selected = 7;
    EXPECT_FALSE(BW_Dialog::SaveFile(result, U8("Text"), U8("txt"), static_cast<long>(FTM::FourCC("TEXT")),
                                     BW_String(""), U8("a.txt")));
    // The overload that takes a type list must hold to the same rule, even with no file, folder or
    // types given.
    EXPECT_FALSE(BW_Dialog::SaveFile(result, nullptr, nullptr, BW_String(""), nullptr, &selected));
    EXPECT_EQ(Utf8(result), "/keep/me.txt");
    EXPECT_EQ(selected, 7);
    // With nobody to answer, the dialog cannot be shown: the same answer.
    orva::screen::Screen::Get().SetUser(nullptr);
    EXPECT_FALSE(BW_Dialog::SaveFile(result, U8("Text"), U8("txt"), static_cast<long>(FTM::FourCC("TEXT")),
                                     BW_String(""), U8("a.txt")));
    EXPECT_EQ(Utf8(result), "/keep/me.txt");
}

// With this overload the file, the folder and the types are pointers that may be null, and the
// index of the filter the user picked comes back through the last argument.
TEST_F(DialogTest, SavingFromATypeListOffersItsFiltersAndTellsTheOneInUse) {
    FTM::FileTypeManager manager("Test");
    BW_List<FTM::GeneralID> types;
    // Position -1 appends, so "Plain text" becomes filter 0 and "Comma-separated" filter 1. The
    // checks on seen.filters and the expected selected values rely on this order.
    types.AddData(
        manager.AddType(FTM::FileType("Plain text", "txt", FTM::FourCC("GSAC"), FTM::FourCC("TEXT"), 145)),
        -1);
    types.AddData(manager.AddType(
                      FTM::FileType("Comma-separated", "csv", FTM::FourCC("GSAC"), FTM::FourCC("CSV "), 145)),
                  -1);
    const BW_Location folder = LocationOf("/tmp/first");
    // This location has no folder part, so the folder passed beside it stays in force and the
    // dialog opens in "/tmp/first".
    const BW_Location bareFile = LocationOf("facts.csv");
    const BW_Location fileElsewhere = LocationOf("/tmp/second/facts.csv");
    struct Case {
        const char* name;
        const BW_Location* file;
        const BW_Location* folder;
        BW_List<FTM::GeneralID>* types;
        std::size_t chosenFilter;
        std::string shownFolder, shownName;
        std::size_t filters;
        long selected;
    } cases[] = {
        {"folder and name", &bareFile, &folder, &types, 1, "/tmp/first", "facts.csv", 2, 1},
        // The folder is set first: a file given with a path of its own wins.
        {"a file with its own folder", &fileElsewhere, &folder, &types, 0, "/tmp/second", "facts.csv", 2, 0},
        {"neither, no types", nullptr, nullptr, nullptr, 0, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.OnSave([&](const SaveDialogView&) {
            return SaveChoice{IO::Location(GS::UniString("/tmp/chosen.csv")), c.chosenFilter};
        });
        BW_Location result;
        // No case expects -5, so a call that fails to write the index is caught, also in the case
        // without types, where 0 is expected.
        long selected = -5;
        EXPECT_TRUE(BW_Dialog::SaveFile(result, c.file, c.folder, BW_String(""), c.types, &selected));
        EXPECT_EQ(Utf8(result), "/tmp/chosen.csv");
        EXPECT_EQ(selected, c.selected);
        const SaveDialogView& seen = user.SaveDialogs().back();
        // The empty title passed above makes the dialog fall back to its default one.
        EXPECT_EQ(seen.title.ToUTF8(), orva::Text(orva::HostText::SaveTitle)); // the host's own
        EXPECT_EQ(orva::screen::PathText(seen.folder),
                  c.shownFolder.empty() ? orva::screen::PathText(orva::dg::DocumentsFolder())
                                        : c.shownFolder);
        EXPECT_EQ(seen.name.ToUTF8(), c.shownName);
        ASSERT_EQ(seen.filters.size(), c.filters);
        // The case without types has no filters to index.
        if (c.filters == 2) {
            EXPECT_EQ(seen.filters[0].description.ToUTF8(), "Plain text");
            EXPECT_EQ(seen.filters[1].extensions.ToUTF8(), "csv");
        }
    }
    // Without a place for it, the filter in use is not told.
    user.OnSave([](const SaveDialogView&) {
        return SaveChoice{IO::Location(GS::UniString("/tmp/x.txt")), 1};
    });
    BW_Location result;
    // The user picks filter 1 and types are given, so there is an index to report; a null pointer
    // must simply drop it while the path is still returned.
    EXPECT_TRUE(BW_Dialog::SaveFile(result, nullptr, nullptr, U8("Title"), &types, nullptr));
    EXPECT_EQ(Utf8(result), "/tmp/x.txt");
}

// A word from the common table, the separator and the text are joined in that order, and only the
// first letter of the text changes case. An empty separator or text still gives a joined message,
// as in "WarningText" or "Error: ", whereas a null one makes the whole result empty, without even
// the prefix.
TEST_F(DialogTest, APrefixedMessageJoinsTheWordTheSeparatorAndTheText) {
    // Written as code units with a closing zero. Lowering the first letter turns 0x424 into 0x444
    // and leaves the other three alone, which a conversion limited to ASCII would not do.
    const BW_Char cyrillic[] = {0x424, 0x430, 0x439, 0x43B, 0}; // "Файл"
    const BW_Char cyrillicLowered[] = {0x444, 0x430, 0x439, 0x43B, 0};
    struct Case {
        const char* name;
        short language;
        BW_String text;
        // True takes entry 10 of the common strings ("Error"), false entry 14 ("Warning").
        bool wordChoice;
        BW_String separator;
        // False does not mean "leave as is": it raises the first letter, so "ètait" becomes
        // "Ètait".
        bool lowerFirst;
        BW_String expected;
        bool expectedNull;
    } cases[] = {
        {"an error, lower first", 1, U8("The file could not be opened."), true, U8(": "), true,
         U8("Error: the file could not be opened."), false},
        {"one upper-case letter", 1, U8("X"), true, U8(": "), true, U8("Error: x"), false},
        {"a warning, upper first", 1, U8("ètait"), false, U8(" - "), false, U8("Warning - Ètait"), false},
        {"beyond Latin letters", 1, BW_String(cyrillic), true, U8(": "), true,
         U8("Error: ") + BW_String(cyrillicLowered), false},
        {"in Italian", 0, U8("Il file manca."), true, U8(": "), true, U8("Errore: il file manca."), false},
        {"an empty separator", 1, U8("Text"), false, BW_String(""), false, U8("WarningText"), false},
        {"an empty text", 1, BW_String(""), true, U8(": "), true, U8("Error: "), false},
        {"a null separator", 1, U8("Text"), true, BW_String(), true, BW_String(""), false},
        {"a null text", 1, BW_String(), true, U8(": "), true, BW_String(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedLanguage language(c.language);
        const BW_String result = BW_Dialog::SetPrefixString(c.text, c.wordChoice, c.separator, c.lowerFirst);
        EXPECT_EQ(Utf8(result), Utf8(c.expected));
        EXPECT_NE(result.data, nullptr); // the empty string, never the null one
    }
}

} // namespace
