/*
 * Turns the text of a hand-edited file into numbered lines of tokens. SplitTextLines cuts the text
 * at newlines, checks each line with IsValidUtf8, and hands it to SplitLine, which separates
 * words, quoted strings and comments. The first fault stops the work and is reported with its line
 * number. ParseTextInteger is a later step that callers apply to single tokens.
 */
#include "resources/TextLines.hpp"

#include <cerrno>
#include <cstdlib>

namespace orva {

bool IsValidUtf8(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        unsigned long cp;
        // The lead byte gives the length and the top bits of the code point. C0 and C1 could only
        // begin overlong forms and F5 upwards would pass 10FFFF, so they fall to the last branch,
        // as does a stray continuation byte.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text is refused
            // without reading past it.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // E0 80 AF assembles to 0x2F, below 0x800 and so overlong; ED A0 80 gives 0xD800, a
        // surrogate. Two-byte forms need no length test because C2 already starts at 0x80.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Tokenizes one line (without its end). Returns the error kind or None.
TextLinesError::Kind SplitLine(const std::string& line, std::vector<TextToken>& tokens) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && IsBlank(line[i]))
            ++i;
        // A "#" opens a comment only where a token could start; inside a word, as in a#b, it is an
        // ordinary character.
        if (i >= n || line[i] == '#')
            break;
        TextToken token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    token.text += c;
                    continue;
                }
                // A backslash as the last character of the line counts as a missing closing quote,
                // not as an unknown escape.
                if (i >= n)
                    return TextLinesError::Kind::UnterminatedQuote;
                const char e = line[i++];
                switch (e) {
                case '"':
                    token.text += '"';
                    break;
                case '\\':
                    token.text += '\\';
                    break;
                case 'n':
                    token.text += '\n';
                    break;
                case 't':
                    token.text += '\t';
                    break;
                default:
                    return TextLinesError::Kind::UnknownEscape;
                }
            }
            if (!closed)
                return TextLinesError::Kind::UnterminatedQuote;
            if (i < n && !IsBlank(line[i]) && line[i] != '#')
                return TextLinesError::Kind::GluedQuote;
        } else {
            while (i < n && !IsBlank(line[i])) {
                if (line[i] == '"')
                    return TextLinesError::Kind::GluedQuote;
                token.text += line[i++];
            }
        }
        // An empty quoted string is a token too, with empty text and quoted set.
        tokens.push_back(std::move(token));
    }
    return TextLinesError::Kind::None;
}

} // namespace

bool SplitTextLines(const std::string& utf8, std::vector<TextLine>& lines, TextLinesError& error) {
    lines.clear();
    error = TextLinesError{};
    std::size_t pos = 0;
    if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    int number = 0;
    while (pos < utf8.size()) {
        std::size_t end = utf8.find('\n', pos);
        if (end == std::string::npos)
            end = utf8.size();
        std::string line = utf8.substr(pos, end - pos);
        pos = end + 1;
        // Blank and comment lines are counted although they are not stored, so numbers match what
        // an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A newline byte is never part of a multi-byte sequence, so cutting first splits no
        // character, and the fault gets its line number.
        if (!IsValidUtf8(line)) {
            error = TextLinesError{number, TextLinesError::Kind::InvalidUtf8};
            return false;
        }
        TextLine parsed;
        parsed.number = number;
        const TextLinesError::Kind kind = SplitLine(line, parsed.tokens);
        if (kind != TextLinesError::Kind::None) {
            error = TextLinesError{number, kind};
            return false;
        }
        if (!parsed.tokens.empty())
            lines.push_back(std::move(parsed));
    }
    return true;
}

bool ParseTextInteger(const TextToken& token, long minimum, long maximum, long& value) {
    const std::string& s = token.text;
    if (token.quoted || s.empty())
        return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i >= s.size())
        return false;
    // Only digits may follow the sign, since strtol by itself would also take leading blanks, a
    // "+" or trailing letters.
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9')
            return false;
    // strtol reports overflow through errno but does not clear it on success, so an old value
    // would look like a fault.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || v < minimum || v > maximum)
        return false;
    value = v;
    return true;
}

} // namespace orva
