// The beginning of a text as a person types it: case and width do not count,
// in any alphabet; anything else does.
#include "screen/TypedMatch.hpp"

#include <gtest/gtest.h>

namespace {

using orva::screen::BeginsWithTyped;

TEST(TypedMatch, TheBeginningOfATextWhateverItsCaseInEveryAlphabet) {
    const struct {
        const char* text;
        const char* typed;
        bool begins;
    } cases[] = {
        {"À propos de la Bibliothèque OrvaSuite…", "à propos", true},
        {"À propos de la Bibliothèque OrvaSuite…", "À PROPOS DE", true},
        {"Параметры", "параметры", true},
        {"Сведения для поддержки…", "СВЕД", true},
        {"Über die OrvaSuite-Bibliothek…", "ÜBER", true},
        {"Straße", "STRASSE", true},    // full folding: ß is ss
        {"Ελληνικά", "ελλ", true},      // Greek
        {"Σοφία", "σοφ", true},         // a capital sigma and a small one
        {"ＯＫ", "ok", true},           // full-width letters
        {"キャンセル", "キャン", true}, // no case: the same text
        {"Informations pour l’assistance…", "inf", true},
        {"OK", "", false}, // nothing typed names nothing
        {"OK", "oka", false},
        {"Save", "savé", false},    // an accent is no case
        {"Cancel", "ancel", false}, // the beginning, not any part
        {"Ok", "\xFF", false},      // bytes that are no UTF-8
    };
    for (const auto& c : cases)
        EXPECT_EQ(BeginsWithTyped(c.text, c.typed), c.begins) << c.text << " / " << c.typed;
}

} // namespace
