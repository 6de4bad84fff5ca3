/*
 * Tests whether a text begins with what was typed, comparing both after NFKC case folding, so that
 * case and full-width forms make no difference.
 */
#include "screen/TypedMatch.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace orva::screen {

std::string FoldedForMatching(const std::string& utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* folding = icu::Normalizer2::getNFKCCasefoldInstance(status);
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    if (U_FAILURE(status))
        return utf8;
    const icu::UnicodeString folded = folding->normalize(text, status);
    if (U_FAILURE(status))
        return utf8;
    std::string out;
    folded.toUTF8String(out);
    return out;
}

bool BeginsWithTyped(const std::string& text, const std::string& typed) {
    if (typed.empty())
        return false;
    const std::string prefix = FoldedForMatching(typed);
    // Folding can leave nothing of the typed text, as with a lone soft hyphen, and an empty prefix
    // would match every text.
    return !prefix.empty() && FoldedForMatching(text).rfind(prefix, 0) == 0;
}

} // namespace orva::screen
