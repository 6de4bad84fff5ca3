// Reading numbers out of 8-bit text, and telling whether a text is a number.
// Both "." and "," are decimal separators. Texts without any digit read as
// the largest value of the type, so that callers can tell them apart.
#include "BW_String.hpp"

#include <cfloat>
#include <climits>
#include <cmath>

namespace {

inline bool IsDigit(unsigned int c) {
    return c >= '0' && c <= '9';
}
inline bool IsSeparator(unsigned int c) {
    return c == '.' || c == ',';
}

// Digits accumulated as value * 10 + digit, wrapping on overflow.
unsigned long ReadDigits(const unsigned char*& p) {
    unsigned long value = 0;
    for (; IsDigit(*p); ++p)
        value = value * 10u + static_cast<unsigned long>(*p - '0');
    return value;
}

// A text as a run of units ending at its first zero unit, read the same way
// from 8-bit text and from a string.
struct Bytes {
    const unsigned char* p;
    unsigned int operator*() const { return *p; }
    void operator++() { ++p; }
};
struct Units {
    const BW_Char* p;
    unsigned int operator*() const { return *p; }
    void operator++() { ++p; }
};

template <typename Text> bool IsIntegerText(Text t) {
    while (*t == ' ')
        ++t;
    if (*t == '+' || *t == '-')
        ++t;
    while (*t == ' ')
        ++t;
    if (*t == 0)
        return false;
    for (; *t != 0; ++t) {
        if (!IsDigit(*t))
            return false;
    }
    return true;
}

template <typename Text> int NumberKind(Text t) {
    while (*t == ' ')
        ++t;
    if (*t == '+' || *t == '-') {
        ++t;
        while (*t == ' ')
            ++t;
    }
    if (*t == 0)
        return 0;
    bool separator = false;
    for (; *t != 0; ++t) {
        if (IsDigit(*t))
            continue;
        if (!IsSeparator(*t) || separator)
            return 0;
        separator = true;
        Text next = t;
        ++next;
        if (!IsDigit(*next))
            return 0;
    }
    return separator ? 2 : 1;
}

} // namespace

long BW_String::ToLong(const char* text) {
    if (text == nullptr || *text == 0)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    bool negative = false;
    if (!IsDigit(*p)) {
        while (*p != 0 && !IsDigit(*p) && *p != '-')
            ++p;
        if (*p == 0)
            return LONG_MAX;
        if (*p == '-') {
            negative = true;
            ++p;
        }
    }
    if (!IsDigit(*p))
        return 0;
    const unsigned long value = ReadDigits(p);
    // Negation and the conversion back wrap modulo 2^64 instead of overflowing.
    return static_cast<long>(negative ? 0ul - value : value);
}

unsigned long BW_String::ToULong(const char* text) {
    if (text == nullptr || *text == 0)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0 && !IsDigit(*p))
        ++p;
    if (*p == 0)
        return ULONG_MAX;
    return ReadDigits(p);
}

double BW_String::ToDouble(const char* text) {
    if (text == nullptr || *text == 0)
        return 0.0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    double sign = 1.0;
    if (!IsDigit(*p)) {
        while (*p != 0 && !IsDigit(*p) && !IsSeparator(*p) && *p != '-')
            ++p;
        if (*p == 0)
            return DBL_MAX;
        if (*p == '-') {
            sign = -1.0;
            ++p;
        }
    }
    double value = 0.0;
    for (; IsDigit(*p); ++p)
        value = value * 10.0 + (*p - '0');
    if (IsSeparator(*p)) {
        ++p;
        if (!IsDigit(*p))
            return DBL_MAX;
        double weight = 0.1;
        for (; IsDigit(*p); ++p) {
            value += (*p - '0') * weight;
            weight /= 10.0;
        }
    }
    if (*p == 'e' && (p[1] == '+' || p[1] == '-')) {
        const bool up = p[1] == '+';
        // Only the digits right after the sign are the exponent.
        const long exponent = IsDigit(p[2]) ? ToLong(reinterpret_cast<const char*>(p + 2)) : 0;
        // One step at a time; once the value is 0 or infinite, further
        // steps change nothing, so a huge exponent ends early.
        for (long i = 0; i < exponent && value != 0.0 && !std::isinf(value); ++i)
            value = up ? value * 10.0 : value / 10.0;
    }
    return sign * value;
}

bool BW_String::IsIntegerNumber(const char* text) {
    return text != nullptr && IsIntegerText(Bytes{reinterpret_cast<const unsigned char*>(text)});
}

bool BW_String::IsIntegerNumber(const BW_String& s) {
    return s.data != nullptr && IsIntegerText(Units{s.data});
}

int BW_String::IsNumber(const BW_String& s) {
    return s.data == nullptr ? 0 : NumberKind(Units{s.data});
}

int BW_String::IsNumber(const char* text) {
    return text == nullptr ? 0 : NumberKind(Bytes{reinterpret_cast<const unsigned char*>(text)});
}
