// The one lexical form of the host's human-editable text files (string,
// dialog and icon resources, the host's own texts, scripts, project
// descriptions): UTF-8 lines of words and double-quoted texts, "#" starting
// a comment outside quotes. The files' statements are their readers' own;
// the lines, and every fault in them, are read here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

struct TextToken {
    std::string text; // UTF-8, escapes resolved for quoted texts
    bool quoted = false;
    // Where the token lies in the bytes read, quotes included: tools that
    // change one text of a file replace these bytes and keep all others.
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct TextLine {
    int number = 0; // 1-based line number in the file
    std::vector<TextToken> tokens;
    // The line's bytes without its end ("\n" or "\r\n"), and where the next
    // line begins (the end of the bytes for the last line).
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

// Where one text of a statement lies in its file: the statement's line and
// the quoted text in it, as offsets into the file's bytes.
struct TextSpan {
    int line = 0;
    std::size_t lineBegin = 0;
    std::size_t lineEnd = 0;  // without the line's end
    std::size_t nextLine = 0; // after the line's end
    std::size_t begin = 0;    // the opening quote
    std::size_t end = 0;      // after the closing quote

    explicit operator bool() const { return line != 0; }
};

TextSpan SpanOf(const TextLine& line, const TextToken& token);

// The longest line read, in bytes without its end. The longest line of the
// host's own files is near 2.4 KB; a file whose first "line" is longer than
// this is not a text file worth reading on.
constexpr std::size_t kLongestTextLine = 64 * 1024;

// Why the lines of a file could not be read, and where.
struct LineFault {
    enum class Kind {
        None,
        TooLong,           // found: the line's length in bytes
        NulByte,           // found: nothing
        InvalidUtf8,       // found: the first byte of the faulty sequence, as 0xHH
        UnterminatedQuote, // found: nothing
        UnknownEscape,     // found: the character after the backslash
        GluedQuote,        // found: the word and the quote, up to the next blank
    };
    int line = 0;
    Kind kind = Kind::None;
    std::string found;

    explicit operator bool() const { return kind != Kind::None; }
};

// Splits text into the lines that hold tokens. A leading byte-order mark is
// skipped and "\r\n" counts as "\n". Quoted texts know the escapes \" \\ \n
// and \t. A quote glued to a word ("abc"def, abc"def") is a fault, so that a
// forgotten blank does not silently join two arguments. On a fault the
// result is false and `lines` holds the lines before the faulty one.
bool ReadTextLines(std::string_view utf8, std::vector<TextLine>& lines, LineFault& fault);

// The fault as "FILE:LINE: expected ..., found ..." in the host's language,
// or in the given one.
std::string DescribeLineFault(const std::string& file, const LineFault& fault);
std::string DescribeLineFaultIn(const std::string& file, const LineFault& fault, int language);

// The same form in plain English, for the host's own texts: they are read
// before any text can be shown, and a fault in them is the developer's.
std::string DescribeLineFaultUntranslated(const std::string& file, const LineFault& fault);

// The text as a quoted token that reads back as it: in double quotes, with
// the escapes \" \\ \n \t.
std::string QuotedText(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// A decimal integer token in [minimum, maximum], with an optional "-".
bool ParseTextInteger(const TextToken& token, long minimum, long maximum, long& value);

} // namespace orva
