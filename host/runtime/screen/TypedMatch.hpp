// What a person types, matched against the texts on the screen (a menu
// item's, a button's): the beginning of the text, whatever its case, in
// every alphabet. Both sides are folded alike, by ICU's NFKC case folding:
// "à propos" begins "À propos", "параметры" begins "Параметры", "strasse"
// begins "Straße", and a full-width "ＯＫ" is "ok".
#pragma once

#include <string>

namespace orva::screen {

// The folded form of a UTF-8 text (bytes that are not UTF-8 fold as U+FFFD).
std::string FoldedForMatching(const std::string& utf8);
// Whether text begins with typed, both folded; nothing typed begins nothing.
bool BeginsWithTyped(const std::string& text, const std::string& typed);

} // namespace orva::screen
