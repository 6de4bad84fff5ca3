// The kit's scan for a unit in a run of UTF-16 units, shared by search,
// replacement and splitting. It reads the units once, front to back: 32 per
// step where the processor offers 128-bit vectors, then eight, then one.
// Inline, because searches call it once per candidate match.
#pragma once

#include "BW_String.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace BW_StringScan {

#if defined(__SSE2__)
// Lanes of the eight units at p that hold a or b or zero.
inline __m128i Hits(const BW_Char* p, __m128i a, __m128i b) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, a), _mm_cmpeq_epi16(x, b)),
                        _mm_cmpeq_epi16(x, _mm_setzero_si128()));
}

inline unsigned int FirstLane(int mask) {
    return static_cast<unsigned int>(__builtin_ctz(static_cast<unsigned int>(mask))) >> 1;
}
#endif

inline unsigned int FindAnyOrZero(const BW_Char* units, unsigned int i, unsigned int end, BW_Char a,
                                  BW_Char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    // Near hits are common (a search's first unit): look at eight units first.
    if (end - i >= 8) {
        const int mask = _mm_movemask_epi8(Hits(units + i, va, vb));
        if (mask != 0)
            return i + FirstLane(mask);
        i += 8;
    }
    while (end - i >= 32) {
        const __m128i h0 = Hits(units + i, va, vb);
        const __m128i h1 = Hits(units + i + 8, va, vb);
        const __m128i h2 = Hits(units + i + 16, va, vb);
        const __m128i h3 = Hits(units + i + 24, va, vb);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(h0, h1), _mm_or_si128(h2, h3))) != 0)
            break; // the hit is among these 32 units: the steps below find it
        i += 32;
    }
    while (end - i >= 8) {
        const int mask = _mm_movemask_epi8(Hits(units + i, va, vb));
        if (mask != 0)
            return i + FirstLane(mask);
        i += 8;
    }
#endif
    for (; i < end; ++i) {
        const BW_Char c = units[i];
        if (c == a || c == b || c == 0)
            return i;
    }
    return end;
}

} // namespace BW_StringScan

// The first index in [from, end) whose unit is unit or zero (a zero unit
// ends the text for the operations that walk it); end when there is none.
inline unsigned int BW_StringScan_FindUnitOrZero(const BW_Char* units, unsigned int from, unsigned int end,
                                                 BW_Char unit) {
    return from >= end ? end : BW_StringScan::FindAnyOrZero(units, from, end, unit, unit);
}

// The same for either of two units.
inline unsigned int BW_StringScan_FindEitherOrZero(const BW_Char* units, unsigned int from, unsigned int end,
                                                   BW_Char a, BW_Char b) {
    return from >= end ? end : BW_StringScan::FindAnyOrZero(units, from, end, a, b);
}

// The first index p at or after from where the m units of what (m at least
// 1, no zero among them) occur in [0, end), the text ending at its first
// zero unit; end when they do not occur.
inline unsigned int BW_StringScan_FindUnits(const BW_Char* units, unsigned int from, unsigned int end,
                                            const BW_Char* what, unsigned int m) {
    for (unsigned int p = from; p < end; ++p) {
        p = BW_StringScan_FindUnitOrZero(units, p, end, what[0]);
        if (p >= end || units[p] == 0 || static_cast<unsigned long>(p) + m > end)
            return end;
        if (m == 1 ||
            (units[p + 1] == what[1] && std::memcmp(units + p + 2, what + 2, (m - 2) * sizeof(BW_Char)) == 0))
            return p;
    }
    return end;
}
