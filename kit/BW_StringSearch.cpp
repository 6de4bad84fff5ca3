// Searches, prefix and suffix tests: direct unit-by-unit scans.
#include "BW_String.hpp"
#include "BW_StringScan.hpp"

#include <cstring>

namespace {

inline BW_Char Same(BW_Char unit) {
    return unit;
}

// Units of what that take part in a match: a zero unit ends it.
unsigned int PatternLength(const BW_String& what) {
    unsigned int m = 0;
    while (m < what.length && what.data[m] != 0)
        ++m;
    return m;
}

// True when the m units of what equal the text's units from p; the caller
// has made sure that p + m does not pass the end of the text.
template <BW_Char (*Map)(BW_Char)>
bool MatchesAt(const BW_String& s, unsigned int p, const BW_String& what, unsigned int m) {
    for (unsigned int k = 0; k < m; ++k) {
        if (Map(s.data[p + k]) != Map(what.data[k]))
            return false;
    }
    return true;
}

// Forward search from start; the text ends at its first zero unit.
template <BW_Char (*Map)(BW_Char)>
int SearchForward(const BW_String& s, const BW_String& what, unsigned int start) {
    if (s.data == nullptr || what.data == nullptr || start >= s.length)
        return -1;
    const unsigned int m = PatternLength(what);
    if (m == 0)
        return -1;
    for (unsigned int p = start; p < s.length && s.data[p] != 0; ++p) {
        if (static_cast<unsigned long>(p) + m > s.length)
            return -1;
        if (MatchesAt<Map>(s, p, what, m))
            return static_cast<int>(p);
    }
    return -1;
}

// The common case-sensitive search, over the fast unit scan.
int SearchForwardExact(const BW_String& s, const BW_String& what, unsigned int start) {
    if (s.data == nullptr || what.data == nullptr || start >= s.length)
        return -1;
    const unsigned int m = PatternLength(what);
    if (m == 0)
        return -1;
    const unsigned int p = BW_StringScan_FindUnits(s.data, start, s.length, what.data, m);
    return p < s.length ? static_cast<int>(p) : -1;
}

} // namespace

int BW_String::IndexOf(const BW_String& what, unsigned int start) const {
    return SearchForwardExact(*this, what, start);
}

int BW_String::IndexOfIgnoreCase(const BW_String& what, unsigned int start) const {
    return SearchForward<BW_CharToLowerCase>(*this, what, start);
}

int BW_String::LastIndexOf(const BW_String& what, unsigned int start) const {
    if (data == nullptr || what.data == nullptr || start >= length)
        return -1;
    const unsigned int m = PatternLength(what);
    if (m == 0 || m > length)
        return -1;
    // The match may run past start, up to the end of the text.
    unsigned int p = start;
    if (p > length - m)
        p = length - m;
    for (;; --p) {
        if (MatchesAt<Same>(*this, p, what, m))
            return static_cast<int>(p);
        if (p == 0)
            return -1;
    }
}

int BW_String::LastIndexOf(const BW_String& what) const {
    if (length == 0)
        return -1;
    return LastIndexOf(what, length - 1);
}

int BW_String::IndexOf(char c, unsigned int start) const {
    const BW_Char unit = CharToBW_Char(c);
    if (data == nullptr || c == 0 || unit == 0 || start >= length)
        return -1;
    const unsigned int p = BW_StringScan_FindUnitOrZero(data, start, length, unit);
    return p < length && data[p] == unit ? static_cast<int>(p) : -1;
}

int BW_String::LastIndexOf(char c, unsigned int start) const {
    const BW_Char unit = CharToBW_Char(c);
    if (data == nullptr || c == 0 || unit == 0 || start >= length)
        return -1;
    for (unsigned int p = start;; --p) {
        if (data[p] == unit)
            return static_cast<int>(p);
        if (p == 0)
            return -1;
    }
}

int BW_String::LastIndexOf(char c) const {
    if (data == nullptr || c == 0 || length == 0)
        return -1;
    return LastIndexOf(c, length - 1);
}

bool BW_String::StartsWith(const BW_String& prefix, unsigned int start) const {
    if (data == nullptr || prefix.data == nullptr || prefix.length == 0 || (start != 0 && start >= length))
        return false;
    if (static_cast<unsigned long>(start) + prefix.length > length)
        return false;
    return std::memcmp(data + start, prefix.data, prefix.length * sizeof(BW_Char)) == 0;
}

bool BW_String::EndsWith(const BW_String& suffix) const {
    if (data == nullptr || suffix.data == nullptr || suffix.length == 0 || suffix.length > length)
        return false;
    return std::memcmp(data + (length - suffix.length), suffix.data, suffix.length * sizeof(BW_Char)) == 0;
}
