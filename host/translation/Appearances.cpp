#include "Appearances.hpp"

#include "BW_Resource.hpp"
#include "Placeholders.hpp"
#include "text/UTF8Sequence.hpp"

#include <algorithm>

namespace orva::translation {

namespace {

bool IsAsciiWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Two characters that join into one word: a part of a text must not begin
// or end inside a word ("OK" is not in "LOOKS"). Only ASCII letters and
// digits count, since Japanese joins sentences without blanks.
bool JoinAsWord(char before, char after) {
    return IsAsciiWordChar(before) && IsAsciiWordChar(after);
}

// The text with its first letter in the other case, for the letters of the
// suite's alphabetic languages (ASCII, Latin-1, Cyrillic); "" when the
// first character has no other case here.
std::string OtherCaseOfFirst(const std::string& text) {
    if (text.empty())
        return std::string();
    char32_t c;
    const std::size_t length =
        Platform::Codec::DecodeCharacter(reinterpret_cast<const unsigned char*>(text.data()), text.size(), c);
    if (length == 0)
        return std::string();
    char32_t other = 0;
    if (c >= 'A' && c <= 'Z')
        other = c + 32;
    else if (c >= 'a' && c <= 'z')
        other = c - 32;
    else if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        other = c + 0x20;
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        other = c - 0x20;
    else if (c >= 0x410 && c <= 0x42F)
        other = c + 0x20;
    else if (c >= 0x430 && c <= 0x44F)
        other = c - 0x20;
    else if (c >= 0x400 && c <= 0x40F)
        other = c + 0x50;
    else if (c >= 0x450 && c <= 0x45F)
        other = c - 0x50;
    if (other == 0)
        return std::string();
    unsigned char bytes[4];
    const std::size_t n = Platform::Codec::EncodeScalar(other, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), n) + text.substr(length);
}

// Whether the pieces, in order and apart, are found in shown from `first`
// (where the first piece is), with the edges the placeholders allow.
bool PiecesFrom(const std::string& shown, const std::vector<std::string>& pieces, std::size_t first,
                bool leadingPlaceholder, bool trailingPlaceholder) {
    if (leadingPlaceholder ? first == 0 : first > 0 && JoinAsWord(shown[first - 1], pieces.front().front()))
        return false;
    std::size_t at = first + pieces.front().size();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // A placeholder between stands for something.
        const std::size_t found = shown.find(pieces[i], at + 1);
        if (found == std::string::npos)
            return false;
        at = found + pieces[i].size();
    }
    if (trailingPlaceholder)
        return at < shown.size();
    return at == shown.size() || !JoinAsWord(pieces.back().back(), shown[at]);
}

// after: what must stand just before the text ("" for anything).
bool PiecesIn(const std::string& shown, const std::vector<std::string>& pieces, bool leadingPlaceholder,
              bool trailingPlaceholder, const std::string& after = std::string()) {
    for (std::size_t at = shown.find(pieces.front()); at != std::string::npos;
         at = shown.find(pieces.front(), at + 1))
        if ((after.empty() ||
             (at >= after.size() && shown.compare(at - after.size(), after.size(), after) == 0)) &&
            PiecesFrom(shown, pieces, at, leadingPlaceholder, trailingPlaceholder))
            return true;
    return false;
}

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

} // namespace

const std::string& ShownText(const CatalogueEntry& entry, int language) {
    const std::optional<std::string>& own = entry.own[static_cast<std::size_t>(language)];
    return own ? *own : entry.international;
}

bool ShowsText(const std::string& shown, const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    const std::vector<PlaceholderAt> placeholders = FindPlaceholders(text);
    for (const PlaceholderAt& placeholder : placeholders) {
        if (placeholder.begin > at)
            pieces.push_back(text.substr(at, placeholder.begin - at));
        at = placeholder.end;
    }
    if (at < text.size())
        pieces.push_back(text.substr(at));
    if (pieces.empty())
        return false; // nothing but placeholders: it could be anything
    const bool leading = !placeholders.empty() && placeholders.front().begin == 0;
    const bool trailing = !placeholders.empty() && placeholders.back().end == text.size();
    if (PiecesIn(shown, pieces, leading, trailing))
        return true;
    if (leading)
        return false;
    // A message is shown after a prefix word and ": " with its first letter
    // in lower case (BW_Dialog::SetPrefixString).
    pieces.front() = OtherCaseOfFirst(pieces.front());
    return !pieces.front().empty() && PiecesIn(shown, pieces, leading, trailing, ": ");
}

std::vector<Appearance> AppearancesOf(const CatalogueEntry& entry, int language, const PictureSet& pictures) {
    std::vector<Appearance> found;
    const char* suffix = LanguageSuffix(language);
    if (suffix == nullptr)
        return found;
    // The pictures show windows: the menu's texts appear in the menu alone.
    if (entry.kind == CatalogueEntry::Kind::String &&
        (entry.family == BW_ResID_MenuStrings || entry.family == BW_ResID_MenuItemTexts))
        return found;
    const std::string& shown = ShownText(entry, language);
    for (const PictureRecord& picture : pictures.pictures) {
        if (picture.language != suffix)
            continue;
        for (const PictureText& text : picture.texts) {
            const bool here = entry.kind == CatalogueEntry::Kind::DialogText
                                  ? picture.kind == "window" && picture.resource == entry.dialog &&
                                        (entry.item == 0 ? text.what == "title"
                                                         : text.what == "item" && text.item == entry.item)
                                  : ShowsText(text.text, shown);
            if (here)
                found.push_back({&picture, &text});
        }
    }
    return found;
}

std::string DescribeAppearance(const Appearance& appearance) {
    const PictureRecord& picture = *appearance.picture;
    const PictureText& text = *appearance.text;
    std::string where;
    if (picture.kind == "window")
        where = "window " + std::to_string(picture.resource);
    else if (picture.kind == "alert")
        where = "alert";
    else
        where = picture.kind + " dialog";
    // An alert without a title is named by its message, which is said below.
    const bool titled =
        picture.kind != "alert" || std::any_of(picture.texts.begin(), picture.texts.end(),
                                               [](const PictureText& t) { return t.what == "title"; });
    if (!picture.title.empty() && titled)
        where += " " + Quoted(picture.title);
    if (text.what == "title")
        return where + ": its title";
    if (text.what == "item")
        return where + ": item " + std::to_string(text.item) + " (" + text.kind + ")";
    if (text.what == "row")
        return where + ": item " + std::to_string(text.item) + " (" + text.kind + "), row " +
               std::to_string(text.row);
    if (text.what == "message")
        return where + ": its message";
    if (text.what == "detail")
        return where + ": the text below its message";
    if (text.what == "button")
        return where + ": button " + std::to_string(text.item);
    if (text.what == "name")
        return where + ": the name it offers";
    return where;
}

} // namespace orva::translation
