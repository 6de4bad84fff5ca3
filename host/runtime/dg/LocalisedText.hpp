// A fixed text of a resource in the suite's seven languages.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace orva::dg {

class LocalisedText {
public:
    // language -1 sets the text that every language without its own shows.
    void Set(int language, std::string utf8);
    bool HasOwn(int language) const;
    bool HasCommon() const { return common_.has_value(); }
    // Whether any language has a text of its own.
    bool IsLocalised() const;
    bool IsSet() const;
    // The language's own text, else the international one, else the common
    // one, else the empty text.
    std::string For(int language) const;

private:
    std::optional<std::string> common_;
    std::array<std::optional<std::string>, 7> own_;
};

} // namespace orva::dg
