// Reads structured text piece by piece: lines, whitespace-separated tokens,
// integers and double-quoted strings, passing over blanks and block comments
// as asked. Each read either consumes what it read or only looks at it.
#pragma once

#include "BW_String.hpp"

class BW_Text_Scanner {
public:
    // What a read passes over before it starts (the skip argument).
    enum SkipMode : short {
        Skip_Nothing = 0,
        Skip_SpacesTabs = 1,
        Skip_Blanks = 2,           // spaces, tabs, line feeds, carriage returns
        Skip_BlanksAndComments = 3 // blanks and /* block comments */, in any mix
    };
    // What FindText returns when it finds nothing.
    static constexpr unsigned long kNotFound = static_cast<unsigned long>(-1);

    BW_Char* text;          // owned copy of the scanned text and a zero unit; null when empty
    unsigned long length;   // units in text
    unsigned long position; // index of the next unit to read, 0 to length

    BW_Text_Scanner();
    explicit BW_Text_Scanner(const BW_String& source);
    BW_Text_Scanner(const BW_Text_Scanner& other);
    BW_Text_Scanner& operator=(const BW_Text_Scanner& other);
    ~BW_Text_Scanner();

    // Takes a copy of source and reads from its start; a null source leaves
    // the scanner empty.
    void Set(const BW_String& source);

    // The first index at or after position that is neither a blank nor
    // inside a block comment; with advance, position moves there.
    unsigned long SkipSpacesTabsEOLsComments(bool advance);
    // The first index at or after start where what (decoded in enc) occurs,
    // or kNotFound. With advance, position moves past the match, or to the
    // end when there is none.
    unsigned long FindText(const char* what, unsigned long start, bool advance,
                           BW_String::Encoding enc = BW_String::Encoding_Default);

    // The units from the skipped-to start up to the next blank.
    BW_String ReadToken(short skip, bool advance);
    // The units up to the next LF, CR LF or lone CR, with or without it.
    BW_String ReadLine(bool keepLineEnd, bool advance);
    // An integer token: true and value set, or false and value untouched.
    bool ReadLong(long& value, short skip, bool advance);
    // The units between a double quote and the next one not preceded by a
    // backslash, taken as they are: true and out set, or false and out
    // untouched.
    bool ReadDoubleQuotedString(BW_String& out, short skip, bool advance);

    // True when, after an optional leading "-", every unit is a digit; the
    // empty token and a lone "-" count as integers.
    static bool IsInteger(const BW_String& token);

private:
    unsigned long SkipFrom(unsigned long from, short skip) const;
    unsigned long SkipBlanksAndComments(unsigned long from) const;
    unsigned long TokenEnd(unsigned long from) const;
    // The units [from, to) as a string with data (the empty string when none).
    BW_String Piece(unsigned long from, unsigned long to) const;
    void Release();
};
