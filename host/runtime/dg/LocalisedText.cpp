/*
 * Keeps an optional common text and an optional one per language, so that a text set to "" still
 * differs from one never set.
 */
#include "dg/LocalisedText.hpp"

#include "resources/HostLanguage.hpp"

namespace orva::dg {

void LocalisedText::Set(int language, std::string utf8, TextSpan where) {
    // Any negative language means the common text; one past the last language is ignored.
    if (language < 0) {
        common_ = std::move(utf8);
        commonWhere_ = where;
    } else if (language < kLanguageCount) {
        own_[static_cast<std::size_t>(language)] = std::move(utf8);
        ownWhere_[static_cast<std::size_t>(language)] = where;
    }
}

TextSpan LocalisedText::Where(int language) const {
    if (language < 0)
        return common_ ? commonWhere_ : TextSpan{};
    return HasOwn(language) ? ownWhere_[static_cast<std::size_t>(language)] : TextSpan{};
}

bool LocalisedText::HasOwn(int language) const {
    return language >= 0 && language < kLanguageCount && own_[static_cast<std::size_t>(language)].has_value();
}

bool LocalisedText::IsLocalised() const {
    for (const auto& text : own_)
        if (text)
            return true;
    return false;
}

bool LocalisedText::IsSet() const {
    return common_.has_value() || IsLocalised();
}

std::string LocalisedText::For(int language) const {
    // An own text that is empty still wins. An unknown language has none and goes on to the
    // international text.
    if (HasOwn(language))
        return *own_[static_cast<std::size_t>(language)];
    if (own_[kInternationalLanguage])
        return *own_[kInternationalLanguage];
    return common_ ? *common_ : std::string();
}

} // namespace orva::dg
