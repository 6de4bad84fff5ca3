// The kit's text type: an owned, zero-terminated array of UTF-16 code units,
// converted to and from byte encodings only at the edges.
//
// Every conversion goes through one engine, ConvertChangeEncoding, on the
// platform's codecs (platform/text/TextCodec.hpp), and runs twice: once to
// measure, once into storage of exactly the measured size. Encoding a
// string into a single-byte encoding (ToCStr, BW_StringToCString) runs
// once: it makes room for one byte a unit and the codec finds the text's
// end while it encodes.
//
// Copies and joins copy units by count, so units after a zero unit inside
// the text are carried, never left unwritten; case mapping maps them too.
// Sizes past 32 bits are refused as the allocator refuses
// (std::bad_alloc).
#pragma once

#include <string>

// Keeps text in one owned array whose length is stored apart from the terminator, so zero units
// may stand inside the text. Bytes enter through CStringToBW_String, which the char constructors,
// Set and assignment call, and leave through BW_StringToCString, whose result ToCStr hands to a
// BW_CString. Both use ConvertChangeEncoding for the encodings they cannot treat more directly.
// The fields are public, so code that writes to data itself must keep length, capacity and the
// terminator in step.
typedef unsigned short BW_Char;

// Only declared here: its encoding field needs the complete BW_String, while BW_String merely
// names it in signatures.
class BW_CString;
// References to lists need no more than this declaration; code that creates a list to pass in
// needs BW_List.hpp.
template <typename T> class BW_List;

class BW_String {
public:
    // Values below 2 name no usable encoding: the engine answers them with -4 as a source and -5
    // as a target.
    enum Encoding {
        Encoding_None = 0,
        Encoding_Unsupported = 1,
        // Stands for a concrete encoding that the platform layer looks up at each conversion.
        Encoding_Default = 2,
        Encoding_UTF7 = 10,
        Encoding_UTF8 = 11,
        // The form of the units in data, so converting from or to it can work on the array
        // directly.
        Encoding_UTF16LE = 12,
        Encoding_UTF16BE = 13,
        Encoding_UTF32LE = 14,
        Encoding_UTF32BE = 15,
        // The values from here to Encoding_ISOLatin1 are tested as one range, taken to be one byte
        // per character with ASCII below 0x80. A value added between them must hold to both.
        Encoding_ASCII = 100,
        Encoding_MacRoman = 101,
        Encoding_WindowsLatin1 = 102,
        Encoding_ISOLatin1 = 103
    };

    // Read directly by users of the class: null data is the null string.
    BW_Char* data;
    // Decides where the text ends for copying and joining. Encoding with a count of 0 stops at the
    // first zero unit instead, if one comes earlier.
    unsigned int length;   // units before the terminating zero unit
    // At least length + 1 whenever data is not null, and 0 for the null string.
    unsigned int capacity; // units allocated, terminator included

    // --- construction, assignment, release ---------------------------------
    BW_String();
    // Not explicit, so a char pointer or literal converts by itself wherever a BW_String is
    // expected.
    BW_String(const char* text, Encoding enc = Encoding_Default);
    // A byteCount of 0 reads up to the zero terminator, so an empty range cannot be passed this
    // way.
    BW_String(const char* text, unsigned int byteCount, Encoding enc = Encoding_Default);
    BW_String(const BW_Char* units, unsigned int count);
    // The units must end with a zero unit, as no count is given.
    BW_String(const BW_Char* units);
    BW_String(const BW_String& other);
    // Takes over other's array; other becomes the null string.
    BW_String(BW_String* other);
    ~BW_String();

    BW_String& operator=(const char* text);
    BW_String& operator=(const BW_String& other);

    // --- UTF-8 at the edges ---------------------------------------------------
    // A text in UTF-8 (a literal of a UTF-8 source file, a std::string):
    // BW_String("…") reads its bytes in the 8-bit default encoding instead,
    // where "–" would become three characters. Bytes that are not UTF-8 give
    // the null string; a null pointer gives it too.
    static BW_String FromUTF8(const char* text);
    // Every byte of text counts, zero bytes included.
    static BW_String FromUTF8(const std::string& text);
    // The text in UTF-8, every unit of it (units after a zero unit too); a
    // lone surrogate, which is no character, becomes "?". The null and the
    // empty string give "".
    std::string ToUTF8() const;

    void Set(const char* text, unsigned int byteCount, Encoding enc = Encoding_Default);
    // Each limit reads at most that many bytes of its text, so an
    // unterminated text with a limit is safe.
    void SetCat(const char* a, unsigned int na, const char* b = nullptr, unsigned int nb = 0,
                const char* c = nullptr, unsigned int nc = 0);
    // SetSize(0, ...) makes the null string.
    bool SetSize(unsigned int units, bool keep);
    void SetToNullString();

    // --- concatenation ------------------------------------------------------
    BW_String operator+(const char* text) const;
    BW_String operator+(const BW_String& other) const;
    friend BW_String operator+(const char* text, const BW_String& s);
    BW_String& operator+=(const char* text);
    BW_String& operator+=(const BW_String& other);

    // --- single units and characters ---------------------------------------
    BW_Char UCharAt(unsigned int i) const;
    void SetUCharAt(unsigned int i, BW_Char unit);
    char CharAt(unsigned int i) const;
    void SetCharAt(unsigned int i, char c);
    static BW_Char CharToBW_Char(char c, Encoding enc = Encoding_Default);
    static char BW_CharToChar(BW_Char unit, Encoding enc = Encoding_Default);
    static BW_Char BW_CharToLowerCase(BW_Char unit);
    static BW_Char BW_CharToUpperCase(BW_Char unit);
    // Case mapping follows the C.UTF-8 locale whatever the user's (É ↔ é,
    // Ж ↔ ж), and leaves the process's locale alone.
    BW_String ToLowerCase() const;
    BW_String ToUpperCase() const;

    // --- encoded output and input -----------------------------------------
    BW_CString ToCStr(Encoding enc = Encoding_Default) const;
    // The buffer is released before encoding. When encoding fails, only its encoding field is set
    // afterwards.
    void ToCStr(BW_CString& out, Encoding enc = Encoding_Default) const;
    // The ranges of these two are clipped to the text; a null or empty range
    // encodes as the terminator alone (LenBytes gives 0).
    static bool BW_StringToCString(char** out, unsigned int& outLength, Encoding enc, const BW_String& s,
                                   unsigned int start, unsigned int count);
    // Leaves the terminator out, unlike outLength above: "abc" gives 3 in UTF-8. An empty range
    // gives 0, and -1 means it cannot be encoded.
    static long BW_StringToCStringLenBytes(Encoding enc, const BW_String& s, unsigned int start,
                                           unsigned int count);
    // Null src counts as success and clears dst unless appending. A false result means the bytes
    // did not decode.
    static bool CStringToBW_String(BW_String& dst, const char* src, unsigned int byteCount, Encoding enc,
                                   bool append);
    // Here a byteCount of 0 means up to the terminator, whereas a count of 0 in the overload for
    // units appends nothing.
    bool THIS_Append(const char* src, unsigned int byteCount, Encoding enc);
    bool THIS_Append(const BW_Char* units, unsigned int count);
    // The conversion engine: a byte count, or -1 (does not decode / nothing
    // converts), -2 (destination too small), -3 (no source), -4 (bad source
    // encoding), -5 (bad target encoding). Nothing is written past dstSize:
    // a destination that holds the characters but not the terminator after
    // them is -2; one too small for even the first character (a surrogate
    // pair into two or three bytes) is -1, and for only part of the text
    // -2, wherever the destination starts (aligned or not). UTF-32 input of
    // one to three bytes holds no value and is -1.
    static long ConvertChangeEncoding(Encoding from, const char* src, long srcBytes, Encoding to, char* dst,
                                      long dstSize, bool addTerminator, bool lossy);
    // Zero-terminator width, in bytes, of an encoding.
    static unsigned int TerminatorWidth(Encoding enc);

    // --- members the others are built from ---------------------------------
    bool THIS_Alloc(unsigned int units, bool keep);
    void THIS_CopyString(const BW_String& src);
    void THIS_CopyString(const BW_String& src, unsigned int start, unsigned int count);
    void THIS_SetToConcatenatedString(const BW_String& a, const BW_String& b);
    void THIS_SetToNullString();
    void THIS_DeallocSetNullString();

    // --- comparison ----------------------------------------------------------
    static int Compare(const BW_String& a, unsigned int aStart, const BW_String& b, unsigned int bStart,
                       unsigned int count);
    // A count of 0 sets no limit, and a start past the end compares as empty text.
    static int CompareIgnoreCase(const BW_String& a, unsigned int aStart, const BW_String& b,
                                 unsigned int bStart, unsigned int count);
    // The four operators rank by unit value and not by language rules, so "Z" comes before "a".
    bool operator<(const BW_String& other) const;
    bool operator>(const BW_String& other) const;
    bool operator<=(const BW_String& other) const;
    bool operator>=(const BW_String& other) const;

    // Null equals nothing, not even another null.
    static bool Equals(const char* a, const char* b);
    static bool Equals(const char* a, const char* b, unsigned int n);
    static bool EqualsIgnoreCase(const char* a, const char* b);
    // An n of 0 gives false here, while in Equals it lifts the limit.
    static bool EqualsIgnoreCase(const char* a, const char* b, unsigned int n);
    // Returns -1, 0 or 1, or -10 when either text is null.
    static int Compare(const char* a, const char* b);
    static int CompareIgnoreCase(const char* a, const char* b);
    static unsigned int Length(const char* text);

    // --- search --------------------------------------------------------------
    int IndexOf(const BW_String& what, unsigned int start) const;
    int IndexOfIgnoreCase(const BW_String& what, unsigned int start) const;
    int LastIndexOf(const BW_String& what, unsigned int start) const;
    int LastIndexOf(const BW_String& what) const;
    int IndexOf(char c, unsigned int start) const;
    int LastIndexOf(char c, unsigned int start) const;
    int LastIndexOf(char c) const;
    bool StartsWith(const BW_String& prefix, unsigned int start) const;
    bool EndsWith(const BW_String& suffix) const;

    // --- substrings ------------------------------------------------------------
    BW_String Substring(unsigned int start) const;
    BW_String Substring(unsigned int start, unsigned int count) const;
    BW_String EndSubstring(unsigned int count, unsigned int skip) const;

    // --- replacement, trimming, repetition -------------------------------------
    BW_String Replace(char from, char to) const;
    BW_String Replace(const BW_String& what, const BW_String& with) const;
    BW_String Replace(const char* what, const char* with) const;
    bool Replace(unsigned int first, unsigned int last, const BW_String& with);
    BW_String THIS_Trim(bool start, bool end, bool tabs) const;
    static BW_String RepeatedSequence(const BW_String& s, long times);

    // --- splitting -------------------------------------------------------------
    void Split(BW_List<BW_String>& out, char separator) const;
    void SplitLines(BW_List<BW_String>& out, bool dropLineEnds, bool resetList) const;
    void SplitBySpaces(BW_List<BW_String>& out) const;

    // --- numbers and formatting ------------------------------------------------
    static long ToLong(const char* text);
    static unsigned long ToULong(const char* text);
    static double ToDouble(const char* text);
    static bool IsIntegerNumber(const char* text);
    static bool IsIntegerNumber(const BW_String& s);
    static int IsNumber(const BW_String& s);
    static int IsNumber(const char* text);
    static BW_String LongToString(const long& value, unsigned int width);
    static BW_String DoubleToString(double value, unsigned int width, unsigned int decimals);
    static BW_String DoubleToString(double value, int decimals);
    // The function is static, so no hidden object argument shifts the positions given to the
    // compiler: format is argument 1 and the values start at 2.
    static BW_String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // --- byte-order marks and encoding detection -------------------------------
    static Encoding TextToString(BW_String& dst, const char* bytes, unsigned int byteCount, bool detect,
                                 Encoding fallback);
    static unsigned int DetectBOM(const void* bytes, unsigned int byteCount, Encoding& found);
    static BW_CString GetBOM(Encoding enc);
    static bool IsUTF8(const char* text, bool needMultiByte);
    static bool IsUTF8(const char* bytes, unsigned int byteCount, bool needMultiByte);
};

// An owned byte buffer with its length and encoding, as encoding produces it.
class BW_CString {
public:
    // Must come from new[] when given to Adopt, as the buffer takes over its ownership.
    char* data;
    unsigned int length; // bytes, terminator included when made by ToCStr
    // Tells how wide the terminator counted in length is: two bytes for UTF-16, four for UTF-32,
    // otherwise one.
    BW_String::Encoding encoding;

    BW_CString();
    // The implicit copy would duplicate only the pointer and leave two owners of one buffer.
    BW_CString(const BW_CString& other);
    BW_CString& operator=(const BW_CString& other);
    ~BW_CString();
    // Takes ownership of bytes (allocated with new[]), releasing the old data.
    void Adopt(char* bytes, unsigned int byteCount, BW_String::Encoding enc);
    void Release();
};
