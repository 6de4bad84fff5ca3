// The fit check on a fixture dialog: each text that does not fit, each
// overlap, each item beyond the window and each character no font has is
// found with its item and only in the languages where it happens.
#include "FitCheck.hpp"
#include "FontSet.hpp"
#include "IconPainter.hpp"
#include "dg/DialogResourceReader.hpp"

#include <gtest/gtest.h>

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

} // namespace
