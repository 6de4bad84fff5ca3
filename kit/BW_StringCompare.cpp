// Ordering and equality of strings, and the 8-bit comparison helpers.
#include "BW_String.hpp"

#include <cctype>
#include <cstring>

namespace {

// The unit at i, or the terminator for a start past the end: a start
// beyond length compares as the end of the text instead of reading past it.
inline BW_Char UnitOrEnd(const BW_String& s, unsigned long i) {
    // A zero unit inside the text reads the same as the end, so comparison stops there.
    return i < s.length ? s.data[i] : 0;
}

inline BW_Char Same(BW_Char unit) {
    return unit;
}

template <BW_Char (*Map)(BW_Char)>
int CompareUnits(const BW_String& a, unsigned int aStart, const BW_String& b, unsigned int bStart,
                 unsigned int count) {
    // Null sorts before every other string, the empty one included, and two nulls are equal.
    if (a.data == nullptr)
        return b.data == nullptr ? 0 : -1;
    if (b.data == nullptr)
        return 1;
    unsigned long i = aStart;
    unsigned long j = bStart;
    // Counting starts at 1, so a count of 0 is never met and the terminator ends the loop. "abc"
    // and "abd" are equal with count 2 and give -1 with count 0.
    for (unsigned int compared = 1;; ++compared, ++i, ++j) {
        const BW_Char ua = Map(UnitOrEnd(a, i));
        const BW_Char ub = Map(UnitOrEnd(b, j));
        // Units are compared as unsigned numbers, so surrogates sort below U+E000 to U+FFFF
        // although their characters have higher code points.
        if (ua != ub)
            return ua < ub ? -1 : 1;
        // Both units are equal here, so testing one for the end covers both.
        if (ua == 0 || compared == count)
            return 0;
    }
}

inline char LowerByte(char c) {
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
inline char SameByte(char c) {
    return c;
}

// Bytes compared up to and including the terminator, at most n of them
// when n is not 0.
template <char (*Map)(char)> bool EqualBytes(const char* a, const char* b, unsigned int n) {
    // With n 3, "abcX" and "abcY" are equal, as the fourth byte is not read.
    for (unsigned int i = 0; n == 0 || i < n; ++i) {
        const char ca = Map(a[i]);
        if (ca != Map(b[i]))
            return false;
        if (ca == 0)
            break;
    }
    return true;
}

// Bytes ranked as signed 8-bit numbers.
template <char (*Map)(char)> int CompareBytes(const char* a, const char* b) {
    // Lies outside the ordering results -1, 0 and 1, but a caller that tests only for a negative
    // result takes it as less.
    if (a == nullptr || b == nullptr)
        return -10;
    for (unsigned long i = 0;; ++i) {
        // The byte 0xE9 counts as -23 and so sorts before "A", which is 65.
        const signed char ca = static_cast<signed char>(Map(a[i]));
        const signed char cb = static_cast<signed char>(Map(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

} // namespace

int BW_String::Compare(const BW_String& a, unsigned int aStart, const BW_String& b, unsigned int bStart,
                       unsigned int count) {
    return CompareUnits<Same>(a, aStart, b, bStart, count);
}

int BW_String::CompareIgnoreCase(const BW_String& a, unsigned int aStart, const BW_String& b,
                                 unsigned int bStart, unsigned int count) {
    return CompareUnits<BW_CharToLowerCase>(a, aStart, b, bStart, count);
}

bool BW_String::operator<(const BW_String& other) const {
    // The count 0 compares up to the first zero unit of either string.
    return Compare(*this, 0, other, 0, 0) < 0;
}
bool BW_String::operator>(const BW_String& other) const {
    return Compare(*this, 0, other, 0, 0) > 0;
}
bool BW_String::operator<=(const BW_String& other) const {
    return Compare(*this, 0, other, 0, 0) <= 0;
}
bool BW_String::operator>=(const BW_String& other) const {
    return Compare(*this, 0, other, 0, 0) >= 0;
}

bool BW_String::Equals(const char* a, const char* b) {
    return a != nullptr && b != nullptr && EqualBytes<SameByte>(a, b, 0);
}

bool BW_String::Equals(const char* a, const char* b, unsigned int n) {
    return a != nullptr && b != nullptr && EqualBytes<SameByte>(a, b, n);
}

bool BW_String::EqualsIgnoreCase(const char* a, const char* b) {
    return a != nullptr && b != nullptr && EqualBytes<LowerByte>(a, b, 0);
}

bool BW_String::EqualsIgnoreCase(const char* a, const char* b, unsigned int n) {
    // Without the first test, an n of 0 would reach EqualBytes and mean no limit.
    return n != 0 && a != nullptr && b != nullptr && EqualBytes<LowerByte>(a, b, n);
}

int BW_String::Compare(const char* a, const char* b) {
    return CompareBytes<SameByte>(a, b);
}

int BW_String::CompareIgnoreCase(const char* a, const char* b) {
    // Ranking after lowering can change the order: "_" is 95 and comes before "A", lowered to 97,
    // but after it in the case-sensitive Compare, where "A" is 65.
    return CompareBytes<LowerByte>(a, b);
}

unsigned int BW_String::Length(const char* text) {
    // Null counts as empty text, since strlen must not be given a null pointer.
    return text == nullptr ? 0 : static_cast<unsigned int>(std::strlen(text));
}
