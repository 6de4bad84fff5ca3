// The unit scan: eight units per step where the processor offers 128-bit
// vectors, then one at a time.
#include "BW_StringScan.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The caller must pass an i no greater than end: end - i is unsigned, so an i past end would wrap
// to a huge count and the loads would read beyond the units.
inline unsigned int FindAnyOrZero(const BW_Char* units, unsigned int i, unsigned int end, BW_Char a,
                                  BW_Char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i zero = _mm_setzero_si128();
    while (end - i >= 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, va), _mm_cmpeq_epi16(x, vb)),
                                         _mm_cmpeq_epi16(x, zero));
        // Each 16-bit unit that matched gives two set bits, so the lowest set bit halved is its
        // lane: a first hit in lane 3 sets bits 6 and 7, and 6 >> 1 is 3.
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + (static_cast<unsigned int>(__builtin_ctz(static_cast<unsigned int>(mask))) >> 1);
        i += 8;
    }
#endif
    // Takes the fewer than eight units the vector steps leave, or the whole range without SSE2.
    for (; i < end; ++i) {
        const BW_Char c = units[i];
        if (c == a || c == b || c == 0)
            return i;
    }
    return end;
}

} // namespace

unsigned int BW_StringScan_FindUnitOrZero(const BW_Char* units, unsigned int from, unsigned int end,
                                          BW_Char unit) {
    return from >= end ? end : FindAnyOrZero(units, from, end, unit, unit);
}

unsigned int BW_StringScan_FindEitherOrZero(const BW_Char* units, unsigned int from, unsigned int end,
                                            BW_Char a, BW_Char b) {
    return from >= end ? end : FindAnyOrZero(units, from, end, a, b);
}
