// A fixed text of a resource in the suite's seven languages.
#pragma once

#include "resources/LineReader.hpp"

#include <array>
#include <optional>
#include <string>

namespace orva::dg {

class LocalisedText {
public:
    // language -1 sets the text that every language without its own shows;
    // where: the text's place in its resource file, when read from one.
    void Set(int language, std::string utf8, TextSpan where = TextSpan{});
    bool HasOwn(int language) const;
    bool HasCommon() const { return common_.has_value(); }
    // Whether any language has a text of its own.
    bool IsLocalised() const;
    bool IsSet() const;
    // The language's own text, else the international one, else the common
    // one, else the empty text.
    std::string For(int language) const;
    // Where the language's own text (-1: the common one) lies in its file;
    // an empty span when it has none or was not read from a file.
    TextSpan Where(int language) const;

private:
    std::optional<std::string> common_;
    std::array<std::optional<std::string>, 7> own_;
    TextSpan commonWhere_;
    std::array<TextSpan, 7> ownWhere_;
};

} // namespace orva::dg
