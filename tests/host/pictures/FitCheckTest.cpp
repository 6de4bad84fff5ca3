// The fit check on a fixture dialog: each text that does not fit, each
// overlap, each item beyond the window and each character no font has is
// found with its item and only in the languages where it happens; and the
// input items as they are drawn and measured.
#include "FitCheck.hpp"
#include "FontSet.hpp"
#include "IconPainter.hpp"
#include "PictureStyle.hpp"
#include "WindowPicture.hpp"
#include "dg/DialogResourceReader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>

namespace {

using orva::pictures::Finding;

// 300 × 160. Item 2 is one line (22 px high); item 3 wraps (two lines);
// items 4 and 5 overlap by 20 × 10 px; item 6 reaches 15 px beyond the
// right edge; item 7 is a hidden button whose label is far too long.
const char kFixture[] = R"(dialog 700 300 160
title "Fixture"
item 1 button 200 120 90 28
    text int "OK"
    text ger "Übernehmen und schließen"
item 2 text 10 10 200 22
    text int "Short"
    text fra "Un texte beaucoup trop long pour tenir sur une seule ligne"
item 3 text 10 40 120 36
    text int "Two short lines of text"
    text spa "Un texto que necesita bastante más de dos líneas para caber en este elemento"
item 4 button 10 90 60 28
    text "A"
item 5 button 50 108 60 28
    text "B"
item 6 text 235 10 80 22
    text "Edge"
item 7 button 10 130 40 20 hidden
    text "A label that cannot fit in a small button"
item 8 text 140 40 100 22
    text int "Plain"
    text rus "Знак 𐀀"
)";

struct Found {
    int language;
    short item;
    Finding::Kind kind;
    bool operator<(const Found& o) const {
        return std::tie(language, item, kind) < std::tie(o.language, o.item, o.kind);
    }
    bool operator==(const Found& o) const { return !(*this < o) && !(o < *this); }
};

TEST(FitCheck, FindsEachMisfitWithItsItemAndLanguageOnly) {
    std::string error;
    const auto fonts = orva::typeset::FontSet::Load(error);
    ASSERT_NE(nullptr, fonts) << error;
    orva::dg::DialogResourceTable table;
    orva::dg::ResourceError resourceError;
    ASSERT_TRUE(orva::dg::ParseDialogResources(kFixture, table, resourceError));
    orva::pictures::IconPainter icons;

    const int kFra = 2, kGer = 3, kSpa = 4, kRus = 6;
    std::set<Found> found;
    for (int language = 0; language < 7; ++language) {
        orva::dg::Dialog::Opening opening;
        opening.language = language;
        const orva::dg::Dialog window(opening, table.at(700));
        const auto context = fonts->NewContext("int");
        for (const Finding& f : orva::pictures::CheckWindow(context.get(), window, icons)) {
            found.insert({language, f.item, f.kind});
            SCOPED_TRACE(std::to_string(language) + " item " + std::to_string(f.item) + ": " +
                         orva::pictures::DescribeFinding(f));
            switch (f.kind) {
            case Finding::Kind::TooWide:
            case Finding::Kind::TooTall:
                EXPECT_GT(f.by, 0);
                EXPECT_EQ(f.needed - f.room, f.by);
                break;
            case Finding::Kind::Overlap:
                EXPECT_EQ(f.other, 4);
                EXPECT_EQ(f.by, 20);
                EXPECT_EQ(f.byHeight, 10);
                break;
            case Finding::Kind::OutsideWindow:
                EXPECT_EQ(f.by, 15);
                break;
            case Finding::Kind::MissingCharacter:
                EXPECT_EQ(f.detail, "U+10000 “𐀀”");
                break;
            default:
                ADD_FAILURE() << "unexpected finding";
            }
        }
    }

    std::set<Found> expected = {
        {kFra, 2, Finding::Kind::TooWide},
        {kGer, 1, Finding::Kind::TooWide},
        {kSpa, 3, Finding::Kind::TooTall},
        {kRus, 8, Finding::Kind::MissingCharacter},
    };
    for (int language = 0; language < 7; ++language) {
        expected.insert({language, 5, Finding::Kind::Overlap});
        expected.insert({language, 6, Finding::Kind::OutsideWindow});
    }
    EXPECT_EQ(found.size(), expected.size());
    for (const Found& f : expected)
        EXPECT_EQ(1u, found.count(f))
            << "language " << f.language << " item " << f.item << " kind " << static_cast<int>(f.kind);
}

// Lists: the only field, never placed, spans the list as the host shows it;
// of several fields one never placed is named with the call it lacks, once,
// and a placed field too narrow for a row's text is found with its row.
TEST(FitCheck, AListsFieldsWhereverTheAddonPlacedThemOrNot) {
    std::string error;
    const auto fonts = orva::typeset::FontSet::Load(error);
    ASSERT_NE(nullptr, fonts) << error;
    orva::dg::DialogResourceTable table;
    orva::dg::ResourceError resourceError;
    ASSERT_TRUE(orva::dg::ParseDialogResources("dialog 701 300 200\n"
                                               "title \"Lists\"\n"
                                               "item 1 list 10 10 280 60\n"
                                               "item 2 list 10 80 280 60\n",
                                               table, resourceError));
    orva::dg::Dialog window(orva::dg::Dialog::Opening{}, table.at(701));
    const GS::UniString text("A row of some twenty letters", GS::CC_UTF8);
    for (const short item : {short(1), short(2)}) {
        orva::dg::ListBox& list = *window.List(item);
        if (item == 2) {
            ASSERT_TRUE(list.SetFieldCount(3));
            ASSERT_TRUE(list.SetFieldData(1, 0, 40, DG_IS_LEFT)); // too narrow for the text
        }
        for (const short row : {short(1), short(2)}) {
            ASSERT_TRUE(list.InsertRow(DG_LIST_BOTTOM));
            for (short field = 1; field <= list.FieldCount(); ++field)
                ASSERT_TRUE(list.SetCellText(row, field, text));
        }
    }
    orva::pictures::IconPainter icons;
    const auto context = fonts->NewContext("int");
    std::set<std::tuple<short, short, short, Finding::Kind>> found; // item, row, field, kind
    std::string said;
    for (const Finding& f : orva::pictures::CheckWindow(context.get(), window, icons)) {
        found.insert({f.item, f.row, f.field, f.kind});
        said += orva::pictures::DescribeFinding(f) + "\n";
    }
    EXPECT_EQ(found, (std::set<std::tuple<short, short, short, Finding::Kind>>{
                         {2, 1, 0, Finding::Kind::TooWide},
                         {2, 2, 0, Finding::Kind::TooWide},
                         {2, 0, 2, Finding::Kind::UnplacedField},
                         {2, 0, 3, Finding::Kind::UnplacedField},
                     }))
        << said;
    EXPECT_NE(said.find("field 2 of its rows has no place, so its texts are not shown: DGListSetTabFieldData "
                        "was never called for it"),
              std::string::npos)
        << said;
}

// 320 × 200, with input items. The group box 1 frames items 2, 3, 4 and 9
// whole and item 5 only in part (40 px of it are outside); field 2 is too
// narrow for the numbers of its range (the default, from -2147483648),
// field 3 is wide enough for its own; field 4's default text is too long in
// French, radio button 7's text in German; the pop-up's second row is too
// long for it.
const char kInputFixture[] = R"(dialog 710 320 200
title "Inputs"
item 1 groupbox 10 10 200 100
    text "Frame"
item 2 intedit 20 30 40 22
item 3 intedit 80 30 60 22 min 1 max 99
item 4 edit 20 60 80 22
    text int "Short"
    text fra "Un texte par défaut bien trop long"
item 5 checkbox 150 60 100 20
    text "Box"
item 6 popup 10 120 100 24
item 7 radio 220 10 90 20 group 1
    text int "One"
    text ger "Eine viel zu lange Beschriftung"
item 8 edit 220 36 90 22
item 9 checkbox 20 86 80 20 checked
    text "On"
)";

class InputPictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        fonts = orva::typeset::FontSet::Load(error);
        ASSERT_NE(nullptr, fonts) << error;
        orva::dg::ResourceError resourceError;
        ASSERT_TRUE(orva::dg::ParseDialogResources(kInputFixture, table, resourceError));
    }
    orva::dg::Dialog Window(int language) {
        orva::dg::Dialog::Opening opening;
        opening.language = language;
        orva::dg::Dialog window(opening, table.at(710));
        orva::dg::PopUp& popUp = *window.PopUpOf(6);
        for (const char* row : {"Fits", "A row that is much too long for it"}) {
            popUp.InsertRow(DG_POPUP_BOTTOM);
            popUp.SetRowText(popUp.RowCount(), GS::UniString(row, GS::CC_UTF8));
        }
        return window;
    }

    std::unique_ptr<orva::typeset::FontSet> fonts;
    orva::dg::DialogResourceTable table;
    orva::pictures::IconPainter icons;
};

TEST_F(InputPictures, FindsFieldsTooNarrowForTheirRangeRowsTooWideAndItemsAGroupBoxHoldsInPart) {
    std::set<Found> found;
    for (int language = 0; language < 7; ++language) {
        orva::dg::Dialog window = Window(language);
        // What the user typed scrolls in its field: no finding, however long.
        bool changed = false;
        window.TypeInto(8, GS::UniString("A name far longer than the field is wide", GS::CC_UTF8), changed);
        ASSERT_TRUE(changed);
        const auto context = fonts->NewContext("int");
        for (const Finding& f : orva::pictures::CheckWindow(context.get(), window, icons)) {
            SCOPED_TRACE(std::to_string(language) + " item " + std::to_string(f.item) + ": " +
                         orva::pictures::DescribeFinding(f));
            found.insert({language, f.item, f.kind});
            if (f.kind == Finding::Kind::OutsideGroup) {
                EXPECT_EQ(1, f.other);
                EXPECT_EQ(40, f.by);
                EXPECT_EQ("reaches 40 px out of group box 1, which frames it only in part",
                          orva::pictures::DescribeFinding(f));
            }
            if (f.item == 6) {
                EXPECT_EQ(2, f.row);
            }
        }
    }
    std::set<Found> expected = {
        {2, 4, Finding::Kind::TooWide},
        {3, 7, Finding::Kind::TooWide},
    };
    for (int language = 0; language < 7; ++language) {
        expected.insert({language, 2, Finding::Kind::TooWide});
        expected.insert({language, 5, Finding::Kind::OutsideGroup});
        expected.insert({language, 6, Finding::Kind::TooWide});
    }
    EXPECT_TRUE(expected == found);
    for (const Found& f : found)
        EXPECT_EQ(1u, expected.count(f)) << "language " << f.language << " item " << f.item;
    for (const Found& f : expected)
        EXPECT_EQ(1u, found.count(f)) << "missing: language " << f.language << " item " << f.item;
}

// The share of dark pixels in a box of the picture's client area.
double Dark(const orva::pictures::Canvas& canvas, int x, int y, int width, int height) {
    cairo_surface_t* surface = cairo_get_target(canvas.Cr());
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int dark = 0;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) {
            const unsigned char* pixel = data + (row + orva::pictures::kTitleBarHeight) * stride + column * 4;
            dark += pixel[0] + pixel[1] + pixel[2] < 3 * 100 ? 1 : 0;
        }
    return static_cast<double>(dark) / (width * height);
}

TEST_F(InputPictures, DrawsMarksValuesAndChosenRowsAsTheyAre) {
    orva::dg::Dialog window = Window(1);
    const auto context = fonts->NewContext("int");
    // The check box's mark, and the field's and pop-up's texts.
    const orva::pictures::Canvas checked = orva::pictures::PaintWindow(context.get(), window, icons);
    EXPECT_GT(Dark(checked, 22, 90, 10, 10), 0.1);
    EXPECT_GT(Dark(checked, 24, 64, 50, 14), 0.05);  // "Short"
    EXPECT_GT(Dark(checked, 14, 124, 40, 16), 0.05); // "Fits"
    window.SetChecked(9, false);
    window.SetItemText(4, GS::UniString("", GS::CC_UTF8));
    window.PopUpOf(6)->DeleteRow(DG_ALL_ITEMS);
    const orva::pictures::Canvas cleared = orva::pictures::PaintWindow(context.get(), window, icons);
    EXPECT_EQ(0.0, Dark(cleared, 22, 90, 10, 10));
    EXPECT_EQ(0.0, Dark(cleared, 24, 64, 50, 14));
    EXPECT_EQ(0.0, Dark(cleared, 14, 124, 40, 16));
}

} // namespace
