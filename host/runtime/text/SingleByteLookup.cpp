// The vector lookups of the single-byte codecs' upper half. For row r of
// the table, a byte's offset from the row's first byte, 0x80 + 16 r, is its
// column when the byte is in the row; a saturating add of 0x70 leaves a
// column below 0x80 and sets the top bit of every other offset, and a byte
// shuffle by it gives the row's entry for the bytes of the row and zero for
// all others. The looked-in rows' results, joined, give every byte of those
// rows; the bytes after them (signed, from 0x80 + 16 rows up to -1) and the
// ASCII bytes are their own units. The undefined bytes are found with two
// shuffles, one by each half of a byte.
#include "text/SingleByteLookup.hpp"

#include "text/TextCodecFamilies.hpp"

#include <immintrin.h>

#define ORVA_AVX2 __attribute__((target("avx2")))
#define ORVA_SSSE3 __attribute__((target("ssse3")))

namespace Platform::Codec::SingleByteLookup {

HighTable MakeHighTable(const char16_t (&units)[128]) {
    HighTable t{};
    for (int i = 0; i < 128; ++i) {
        t.low[i / 16][i % 16] = static_cast<unsigned char>(units[i] & 0xFF);
        t.high[i / 16][i % 16] = static_cast<unsigned char>(units[i] >> 8);
        if (units[i] != 0x80 + i)
            t.rows = i / 16 + 1;
        if (units[i] == 0)
            t.undefinedByLow[i % 16] |= static_cast<unsigned char>(1u << (i / 16));
    }
    for (int r = 0; r < 8; ++r)
        t.undefinedByHigh[8 + r] = static_cast<unsigned char>(1u << r);
    return t;
}

namespace {

// The bytes below this one, taken as signed, are looked up: those of the
// rows looked in (all bytes from 0x80 when they are all).
inline char LookedBelow(int rows) {
    return static_cast<char>(rows == 8 ? 0 : 0x80 + 16 * rows);
}

// No branch on the bytes in either: whether a block of text holds any from
// 0x80 is random, and a lookup of a few rows costs less than the branch
// mispredicted.
template <int Rows, bool Stream>
ORVA_AVX2 bool DecodeRowsAvx2(const HighTable& t, const unsigned char* src, std::size_t n, char16_t* dst) {
    __m256i lowRows[Rows], highRows[Rows];
    for (int r = 0; r < Rows; ++r) {
        lowRows[r] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.low[r])));
        highRows[r] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.high[r])));
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i column = _mm256_set1_epi8(0x70);
    const __m256i below = _mm256_set1_epi8(LookedBelow(Rows));
    __m256i undefined = zero;
    for (std::size_t i = 0; i < n; i += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i looked = _mm256_cmpgt_epi8(below, v);
        __m256i offset = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(0x80)));
        __m256i lookedLow = zero, lookedHigh = zero;
        for (int r = 0; r < Rows; ++r) {
            const __m256i index = _mm256_adds_epu8(offset, column);
            lookedLow = _mm256_or_si256(lookedLow, _mm256_shuffle_epi8(lowRows[r], index));
            lookedHigh = _mm256_or_si256(lookedHigh, _mm256_shuffle_epi8(highRows[r], index));
            offset = _mm256_sub_epi8(offset, _mm256_set1_epi8(16));
        }
        const __m256i lo = _mm256_or_si256(lookedLow, _mm256_andnot_si256(looked, v));
        undefined = _mm256_or_si256(
            undefined,
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(lookedLow, lookedHigh), zero), looked));
        // Units 0-7 and 16-23 in first, 8-15 and 24-31 in second.
        const __m256i first = _mm256_unpacklo_epi8(lo, lookedHigh),
                      second = _mm256_unpackhi_epi8(lo, lookedHigh);
        const __m128i parts[4] = {_mm256_castsi256_si128(first), _mm256_castsi256_si128(second),
                                  _mm256_extracti128_si256(first, 1), _mm256_extracti128_si256(second, 1)};
        for (int k = 0; k < 4; ++k) {
            auto* at = reinterpret_cast<__m128i*>(dst + i + 8 * k);
            if (Stream)
                _mm_stream_si128(at, parts[k]);
            else
                _mm_storeu_si128(at, parts[k]);
        }
    }
    return _mm256_testz_si256(undefined, undefined);
}

template <int Rows>
ORVA_SSSE3 bool DecodeRowsSsse3(const HighTable& t, const unsigned char* src, std::size_t n, char16_t* dst) {
    __m128i lowRows[Rows], highRows[Rows];
    for (int r = 0; r < Rows; ++r) {
        lowRows[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(t.low[r]));
        highRows[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(t.high[r]));
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i column = _mm_set1_epi8(0x70);
    const __m128i below = _mm_set1_epi8(LookedBelow(Rows));
    __m128i undefined = zero;
    for (std::size_t i = 0; i < n; i += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i looked = _mm_cmpgt_epi8(below, v);
        __m128i offset = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(0x80)));
        __m128i lookedLow = zero, lookedHigh = zero;
        for (int r = 0; r < Rows; ++r) {
            const __m128i index = _mm_adds_epu8(offset, column);
            lookedLow = _mm_or_si128(lookedLow, _mm_shuffle_epi8(lowRows[r], index));
            lookedHigh = _mm_or_si128(lookedHigh, _mm_shuffle_epi8(highRows[r], index));
            offset = _mm_sub_epi8(offset, _mm_set1_epi8(16));
        }
        const __m128i lo = _mm_or_si128(lookedLow, _mm_andnot_si128(looked, v));
        undefined = _mm_or_si128(
            undefined, _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(lookedLow, lookedHigh), zero), looked));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(lo, lookedHigh));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(lo, lookedHigh));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(undefined, zero)) == 0xFFFF;
}

} // namespace

// Looking in more rows than a table needs gives the same units.
bool DecodeAvx2(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst, bool stream) {
    return stream ? DecodeRowsAvx2<2, true>(table, src, n, dst)
                  : DecodeRowsAvx2<2, false>(table, src, n, dst);
}

bool DecodeSsse3(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst) {
    return DecodeRowsSsse3<2>(table, src, n, dst);
}

ORVA_AVX2 void WidenAvx2(const unsigned char* src, std::size_t n, char16_t* dst, bool stream) {
    for (std::size_t i = 0; i < n; i += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        const __m256i b =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16)));
        auto* at = reinterpret_cast<__m256i*>(dst + i);
        if (stream) {
            _mm256_stream_si256(at, a);
            _mm256_stream_si256(at + 1, b);
        } else {
            _mm256_storeu_si256(at, a);
            _mm256_storeu_si256(at + 1, b);
        }
    }
}

ORVA_AVX2 bool AnyUndefinedAvx2(const HighTable& t, const unsigned char* src, std::size_t n) {
    const __m256i byLow =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.undefinedByLow)));
    const __m256i byHigh =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.undefinedByHigh)));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i hit = _mm256_setzero_si256();
    for (std::size_t i = 0; i < n; i += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i low = _mm256_shuffle_epi8(byLow, _mm256_and_si256(v, nibble));
        const __m256i high = _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
        hit = _mm256_or_si256(hit, _mm256_and_si256(low, high));
    }
    return !_mm256_testz_si256(hit, hit);
}

ORVA_SSSE3 bool AnyUndefinedSsse3(const HighTable& t, const unsigned char* src, std::size_t n) {
    const __m128i byLow = _mm_load_si128(reinterpret_cast<const __m128i*>(t.undefinedByLow));
    const __m128i byHigh = _mm_load_si128(reinterpret_cast<const __m128i*>(t.undefinedByHigh));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    __m128i hit = _mm_setzero_si128();
    for (std::size_t i = 0; i < n; i += 16) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i low = _mm_shuffle_epi8(byLow, _mm_and_si128(v, nibble));
        const __m128i high = _mm_shuffle_epi8(byHigh, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
        hit = _mm_or_si128(hit, _mm_and_si128(low, high));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(hit, _mm_setzero_si128())) != 0xFFFF;
}

} // namespace Platform::Codec::SingleByteLookup
