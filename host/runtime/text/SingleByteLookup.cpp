// The vector lookups of the single-byte codecs' upper half. For row r of
// the table, a byte's offset from the row's first byte, 0x80 + 16 r, is its
// column when the byte is in the row; a saturating add of 0x70 leaves a
// column below 0x80 and sets the top bit of every other offset, and a byte
// shuffle by it gives the row's entry for the bytes of the row and zero for
// all others. The eight rows' results, joined, give every byte from 0x80.
#include "text/SingleByteLookup.hpp"

#include "text/TextCodecFamilies.hpp"

#include <immintrin.h>

#define ORVA_AVX2 __attribute__((target("avx2")))

namespace Platform::Codec::SingleByteLookup {

HighTable MakeHighTable(const char16_t (&units)[128]) {
    HighTable t{};
    for (int i = 0; i < 128; ++i) {
        t.low[i / 16][i % 16] = static_cast<unsigned char>(units[i] & 0xFF);
        t.high[i / 16][i % 16] = static_cast<unsigned char>(units[i] >> 8);
    }
    return t;
}

namespace {

struct Rows {
    __m256i low[8], high[8];
};

// Looks the bytes of v from 0x80 up in rows First to Last - 1: the low and
// the high bytes of their units, zero for every other byte.
template <int First, int Last>
ORVA_AVX2 inline void LookUp(const Rows& rows, __m256i v, __m256i& lookedLow, __m256i& lookedHigh) {
    const __m256i column = _mm256_set1_epi8(0x70);
    __m256i offset = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(0x80 + 16 * First)));
    lookedLow = _mm256_setzero_si256();
    lookedHigh = _mm256_setzero_si256();
    for (int r = First; r < Last; ++r) {
        const __m256i index = _mm256_adds_epu8(offset, column);
        lookedLow = _mm256_or_si256(lookedLow, _mm256_shuffle_epi8(rows.low[r], index));
        lookedHigh = _mm256_or_si256(lookedHigh, _mm256_shuffle_epi8(rows.high[r], index));
        offset = _mm256_sub_epi8(offset, _mm256_set1_epi8(16));
    }
}

} // namespace

ORVA_AVX2 bool DecodeAvx2(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst) {
    Rows rows;
    for (int r = 0; r < 8; ++r) {
        rows.low[r] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table.low[r])));
        rows.high[r] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table.high[r])));
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i fromC0 = _mm256_set1_epi8(static_cast<char>(0xC0));
    __m256i undefined = zero;
    for (std::size_t i = 0; i < n; i += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i lo = v, hi = zero;
        // Runs of ASCII, the common case, skip the lookup. Text of one
        // language mostly keeps its letters from 0x80 in one half of the
        // upper half (Mac Roman's accented letters below 0xC0, Windows-1252's
        // and ISO-8859-1's from 0xC0): then only that half's four rows are
        // looked in, a branch that such text takes the same way nearly always.
        const unsigned int upper = static_cast<unsigned int>(_mm256_movemask_epi8(v));
        if (upper != 0) {
            const unsigned int top = static_cast<unsigned int>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(v, fromC0), fromC0)));
            __m256i lookedLow, lookedHigh;
            if (top == 0)
                LookUp<0, 4>(rows, v, lookedLow, lookedHigh);
            else if (top == upper)
                LookUp<4, 8>(rows, v, lookedLow, lookedHigh);
            else
                LookUp<0, 8>(rows, v, lookedLow, lookedHigh);
            const __m256i high = _mm256_cmpgt_epi8(zero, v);
            lo = _mm256_or_si256(lookedLow, _mm256_andnot_si256(high, v));
            hi = lookedHigh;
            undefined = _mm256_or_si256(
                undefined,
                _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(lookedLow, lookedHigh), zero), high));
        }
        // Units 0-7 and 16-23 in first, 8-15 and 24-31 in second.
        const __m256i first = _mm256_unpacklo_epi8(lo, hi), second = _mm256_unpackhi_epi8(lo, hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm256_castsi256_si128(first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm256_castsi256_si128(second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), _mm256_extracti128_si256(first, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 24), _mm256_extracti128_si256(second, 1));
    }
    return _mm256_testz_si256(undefined, undefined);
}

} // namespace Platform::Codec::SingleByteLookup
