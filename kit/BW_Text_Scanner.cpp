/*
 * Keeps a private copy of a string and reads it through one cursor, position. The token, integer
 * and quoted-string reads work alike: SkipFrom finds where to start, a scan over local indexes
 * finds the end, and Piece copies out the units between. The cursor moves only when the caller
 * asks to advance, so the same reads serve for looking ahead. Scans are bounded by length, not by
 * the closing zero unit, so a zero unit inside the text is read like any other.
 */
#include "BW_Text_Scanner.hpp"

#include <cstring>

namespace {

inline bool IsSpaceOrTab(BW_Char c) {
    return c == ' ' || c == '\t';
}
inline bool IsBlank(BW_Char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

BW_Text_Scanner::BW_Text_Scanner() : text(nullptr), length(0), position(0) {}

BW_Text_Scanner::BW_Text_Scanner(const BW_String& source) : BW_Text_Scanner() {
    Set(source);
}

// Delegating first sets text to null, so the Release inside the assignment has no stray pointer to
// delete.
BW_Text_Scanner::BW_Text_Scanner(const BW_Text_Scanner& other) : BW_Text_Scanner() {
    *this = other;
}

BW_Text_Scanner& BW_Text_Scanner::operator=(const BW_Text_Scanner& other) {
    if (this == &other)
        return *this;
    // The new block is filled before the old one is released: if the allocation throws, this
    // scanner still holds its text and position.
    BW_Char* copy = nullptr;
    if (other.text != nullptr) {
        copy = new BW_Char[other.length + 1];
        std::memcpy(copy, other.text, (other.length + 1) * sizeof(BW_Char));
    }
    Release();
    text = copy;
    length = other.length;
    position = other.position;
    return *this;
}

BW_Text_Scanner::~BW_Text_Scanner() {
    Release();
}

void BW_Text_Scanner::Release() {
    delete[] text;
    text = nullptr;
    length = 0;
    position = 0;
}

void BW_Text_Scanner::Set(const BW_String& source) {
    Release();
    if (source.data == nullptr)
        return;
    // The 1ul makes the sum an unsigned long, so where that type is wider than unsigned int the
    // largest length does not wrap to 0.
    text = new BW_Char[source.length + 1ul];
    std::memcpy(text, source.data, source.length * sizeof(BW_Char));
    text[source.length] = 0;
    length = source.length;
}

unsigned long BW_Text_Scanner::SkipSpacesTabsEOLsComments(bool advance) {
    const unsigned long found = SkipBlanksAndComments(position);
    if (advance)
        position = found;
    return found;
}

unsigned long BW_Text_Scanner::SkipBlanksAndComments(unsigned long i) const {
    while (i < length) {
        if (IsBlank(text[i])) {
            ++i;
        } else if (text[i] == '/' && i + 1 < length && text[i + 1] == '*') {
            // The end mark is searched from two units after the '/': "/*/" only opens a comment.
            unsigned long j = i + 2;
            while (j + 1 < length && !(text[j] == '*' && text[j + 1] == '/'))
                ++j;
            i = j + 1 < length ? j + 2 : length;
        } else {
            break;
        }
    }
    return i;
}

unsigned long BW_Text_Scanner::SkipFrom(unsigned long from, short skip) const {
    switch (skip) {
    case Skip_SpacesTabs:
        while (from < length && IsSpaceOrTab(text[from]))
            ++from;
        return from;
    case Skip_Blanks:
        while (from < length && IsBlank(text[from]))
            ++from;
        return from;
    case Skip_BlanksAndComments:
        return SkipBlanksAndComments(from);
    default:
        return from < length ? from : length;
    }
}

unsigned long BW_Text_Scanner::TokenEnd(unsigned long from) const {
    while (from < length && !IsBlank(text[from]))
        ++from;
    return from;
}

BW_String BW_Text_Scanner::Piece(unsigned long from, unsigned long to) const {
    if (from >= to)
        return BW_String("");
    return BW_String(text + from, static_cast<unsigned int>(to - from));
}

unsigned long BW_Text_Scanner::FindText(const char* what, unsigned long start, bool advance,
                                        BW_String::Encoding enc) {
    if (what == nullptr || *what == 0 || start >= length)
        return kNotFound;
    const BW_String units(what, enc);
    if (units.data == nullptr || units.length == 0)
        return kNotFound;
    const unsigned long m = units.length;
    // The bound keeps memcmp inside the text: with length 10 and m 3, the last index tried is 7.
    for (unsigned long i = start; i + m <= length; ++i) {
        if (std::memcmp(text + i, units.data, m * sizeof(BW_Char)) == 0) {
            if (advance)
                position = i + m;
            return i;
        }
    }
    if (advance)
        position = length;
    return kNotFound;
}

BW_String BW_Text_Scanner::ReadToken(short skip, bool advance) {
    const unsigned long from = SkipFrom(position, skip);
    const unsigned long to = TokenEnd(from);
    if (advance)
        position = to;
    return Piece(from, to);
}

BW_String BW_Text_Scanner::ReadLine(bool keepLineEnd, bool advance) {
    const unsigned long from = position < length ? position : length;
    unsigned long to = from;
    while (to < length && text[to] != '\n' && text[to] != '\r')
        ++to;
    // Stays 0 when the text ends without a terminator. For "ab", CR, LF, "c", to is 2 and ending
    // is 2, so position becomes 4 and the pair counts as one line end.
    unsigned long ending = 0;
    if (to < length)
        ending = text[to] == '\r' && to + 1 < length && text[to + 1] == '\n' ? 2 : 1;
    if (advance)
        position = to + ending;
    return Piece(from, keepLineEnd ? to + ending : to);
}

bool BW_Text_Scanner::ReadLong(long& value, short skip, bool advance) {
    const unsigned long before = position;
    const unsigned long start = SkipFrom(position, skip);
    const unsigned long end = TokenEnd(start);
    const BW_String token = Piece(start, end);
    const bool integer = IsInteger(token);
    if (integer)
        value = BW_String::ToLong(token.ToCStr(BW_String::Encoding_Default).data);
    // With advance, a token that is no integer stays unread: position stops at its start, past the
    // skipped units, so another read can take it.
    if (!advance)
        position = before;
    else
        position = integer ? end : start;
    return integer;
}

bool BW_Text_Scanner::ReadDoubleQuotedString(BW_String& out, short skip, bool advance) {
    const unsigned long start = SkipFrom(position, skip);
    // The skip is kept even when the read then fails: a missing or unclosed quote leaves position
    // at start.
    if (advance)
        position = start;
    if (start >= length || text[start] != '"')
        return false;
    // Scanning from the unit after the opening quote lets an empty pair of quotes close at once,
    // since the unit before the second is no backslash.
    unsigned long close = start + 1;
    while (close < length && !(text[close] == '"' && text[close - 1] != '\\'))
        ++close;
    if (close >= length)
        return false;
    out = Piece(start + 1, close);
    if (advance)
        position = close + 1;
    return true;
}

bool BW_Text_Scanner::IsInteger(const BW_String& token) {
    unsigned int i = 0;
    if (token.length > 0 && BW_String::BW_CharToChar(token.data[0]) == '-')
        i = 1;
    for (; i < token.length; ++i) {
        const char c = BW_String::BW_CharToChar(token.data[i]);
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}
