// The shared lexical form of the host's human-editable text files (dialog
// and icon resources, the host's own texts, user scripts): UTF-8 lines of
// words and double-quoted strings, "#" starting a comment outside quotes.
#pragma once

#include <string>
#include <vector>

namespace orva {

struct TextToken {
    std::string text; // UTF-8, escapes resolved for quoted strings
    bool quoted = false;
};

struct TextLine {
    int number = 0; // 1-based line number in the file
    std::vector<TextToken> tokens;
};

// What went wrong and where, in words meant for the person editing the file.
struct TextLinesError {
    int line = 0;
    enum class Kind { None, InvalidUtf8, UnterminatedQuote, UnknownEscape, GluedQuote } kind = Kind::None;
};

// Splits text into its non-empty lines. A leading byte-order mark is
// skipped, "\r\n" counts as "\n". Quoted strings know the escapes \" \\ \n
// and \t. A quote glued to a word ("abc"def) is an error, so that a
// forgotten blank does not silently join two arguments. On error the result
// is false and `lines` holds the lines before the faulty one.
bool SplitTextLines(const std::string& utf8, std::vector<TextLine>& lines, TextLinesError& error);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& bytes);

// A decimal integer token in [minimum, maximum], with an optional "-".
bool ParseTextInteger(const TextToken& token, long minimum, long maximum, long& value);

} // namespace orva
