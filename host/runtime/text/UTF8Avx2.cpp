// UTF-8 with AVX2. Validation follows the nibble-lookup method: three table
// lookups on the high and low nibbles of each byte and the high nibble of
// the byte before it classify every two-byte pattern that can be wrong,
// and a check on the bytes two and three back finds missing or extra
// continuation bytes. Decoding computes a character at every lead byte and
// packs those lanes together; encoding computes up to three bytes per unit
// and packs them per group of four units.
#include "text/UTF8Avx2.hpp"
#include "text/UTF8Sequence.hpp"
#include "text/UTF8VectorTables.hpp"

#include <cstdint>
#include <cstring>
#include <immintrin.h>

#define ORVA_AVX2 __attribute__((target("avx2,popcnt")))

namespace Platform::Codec::Avx2 {

namespace {

using namespace UTF8Vector;

// --- validation ------------------------------------------------------------

ORVA_AVX2 inline __m256i Table(const unsigned char (&t)[16]) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

template <int N> ORVA_AVX2 inline __m256i Prev(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

ORVA_AVX2 inline __m256i HighNibbles(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

ORVA_AVX2 inline __m256i CheckBlock(__m256i input, __m256i previous) {
    const __m256i byte1HighTable = Table(kByte1High);
    const __m256i byte1LowTable = Table(kByte1Low);
    const __m256i byte2HighTable = Table(kByte2High);
    const __m256i prev1 = Prev<1>(input, previous);
    const __m256i special = _mm256_and_si256(
        _mm256_and_si256(_mm256_shuffle_epi8(byte1HighTable, HighNibbles(prev1)),
                         _mm256_shuffle_epi8(byte1LowTable, _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)))),
        _mm256_shuffle_epi8(byte2HighTable, HighNibbles(input)));
    // Two continuations in a row are right exactly where a three- or
    // four-byte lead stands two or three bytes back.
    const __m256i third = _mm256_subs_epu8(Prev<2>(input, previous), _mm256_set1_epi8(char(0xE0 - 0x80)));
    const __m256i fourth = _mm256_subs_epu8(Prev<3>(input, previous), _mm256_set1_epi8(char(0xF0 - 0x80)));
    const __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
    return _mm256_xor_si256(must, special);
}

// Non-zero where the block's last bytes start a sequence it does not finish.
ORVA_AVX2 inline __m256i Unfinished(__m256i input) {
    const __m256i limits =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                         -1, -1, -1, -1, -1, -1, -1, -1, char(0xF0 - 1), char(0xE0 - 1), char(0xC0 - 1));
    return _mm256_subs_epu8(input, limits);
}

struct Checker {
    __m256i error;
    __m256i previous;
    __m256i unfinished;
};

ORVA_AVX2 inline void Reset(Checker& c) {
    c.error = _mm256_setzero_si256();
    c.previous = _mm256_setzero_si256();
    c.unfinished = _mm256_setzero_si256();
}

ORVA_AVX2 inline bool IsAscii(__m256i v) {
    return _mm256_movemask_epi8(v) == 0;
}

ORVA_AVX2 inline void Feed(Checker& c, __m256i input) {
    if (IsAscii(input)) {
        c.error = _mm256_or_si256(c.error, c.unfinished);
        c.unfinished = _mm256_setzero_si256();
    } else {
        c.error = _mm256_or_si256(c.error, CheckBlock(input, c.previous));
        c.unfinished = Unfinished(input);
    }
    c.previous = input;
}

ORVA_AVX2 inline bool Failed(const Checker& c) {
    return !_mm256_testz_si256(c.error, c.error);
}

// The last n < 32 bytes, padded with zeros: a sequence cut off by the end
// of the text meets a zero and fails.
ORVA_AVX2 inline __m256i TailBlock(const unsigned char* s, std::size_t n) {
    alignas(32) unsigned char buffer[32] = {};
    std::memcpy(buffer, s, n);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(buffer));
}

// UTF-16 units of a block: one per byte that is no continuation, one more
// per four-byte lead.
ORVA_AVX2 inline std::size_t BlockUnits(__m256i input, unsigned int validMask) {
    const unsigned int leads =
        static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(input, _mm256_set1_epi8(-65))));
    const unsigned int fours = static_cast<unsigned int>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(input, _mm256_set1_epi8(char(0xF0))), input)));
    return static_cast<std::size_t>(__builtin_popcount(leads & validMask) +
                                    __builtin_popcount(fours & validMask));
}

// --- output ------------------------------------------------------------------

ORVA_AVX2 inline void StreamStore(char16_t* p, __m256i v) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v));
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + 8), _mm256_extracti128_si256(v, 1));
}

// --- decoding ----------------------------------------------------------------

// Writes the characters whose lead bytes lie in p[0..16) (the bytes p[16..19)
// readable) and returns the units written, at most 17.
ORVA_AVX2 inline std::size_t DecodeWindow(const unsigned char* p, char16_t* out) {
    // No shortcut for ASCII here: in mixed text it would be a branch taken
    // at random; whole blocks of ASCII are taken before.
    const __m128i raw0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(raw0, _mm_set1_epi8(char(0xF0))), raw0)) != 0) {
        // A four-byte character: one at a time.
        std::size_t n = 0;
        for (std::size_t k = 0; k < 16; ++k) {
            if ((p[k] & 0xC0) == 0x80)
                continue;
            char32_t cp = p[k];
            if (cp >= 0x80)
                DecodeSequence(p + k, 16 + kLookahead - k, cp);
            PutCharacter(cp, out, 17, n);
        }
        return n;
    }
    const __m256i b0 = _mm256_cvtepu8_epi16(raw0);
    const __m256i b1 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)));
    const __m256i b2 = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2)));
    const __m256i six = _mm256_set1_epi16(0x3F);
    const __m256i c1 = _mm256_and_si256(b1, six);
    const __m256i c2 = _mm256_and_si256(b2, six);
    const __m256i two =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, _mm256_set1_epi16(0x1F)), 6), c1);
    // Shifting by twelve in 16-bit lanes keeps the lead's low four bits.
    const __m256i three =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(b0, 12), _mm256_slli_epi16(c1, 6)), c2);
    const __m256i is2 = _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xBF));
    const __m256i is3 = _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xDF));
    const __m256i cp = _mm256_blendv_epi8(_mm256_blendv_epi8(b0, two, is2), three, is3);
    const unsigned int leads =
        static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpgt_epi8(raw0, _mm_set1_epi8(-65))));
    const Tables& t = kTables;
    const unsigned int lo = leads & 0xFF, hi = leads >> 8;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi8(_mm256_castsi256_si128(cp),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(t.packUnits[lo]))));
    const std::size_t nlo = static_cast<std::size_t>(__builtin_popcount(lo));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + nlo),
                     _mm_shuffle_epi8(_mm256_extracti128_si256(cp, 1),
                                      _mm_load_si128(reinterpret_cast<const __m128i*>(t.packUnits[hi]))));
    return nlo + static_cast<std::size_t>(__builtin_popcount(hi));
}

// --- encoding ----------------------------------------------------------------

ORVA_AVX2 inline __m128i PackBytes(__m128i w, unsigned int index) {
    return _mm_shuffle_epi8(w, _mm_load_si128(reinterpret_cast<const __m128i*>(kTables.packBytes[index])));
}

// Encodes sixteen units all below 0x800 (one or two bytes each); returns
// the bytes written (the stores reach up to 32 bytes past out).
ORVA_AVX2 inline std::size_t EncodeSixteenShort(__m256i v, __m256i ge80, unsigned char* out) {
    const __m256i low =
        _mm256_or_si256(_mm256_and_si256(v, _mm256_set1_epi16(0x3F)), _mm256_set1_epi16(0x80));
    const __m256i lead2 = _mm256_or_si256(_mm256_srli_epi16(v, 6), _mm256_set1_epi16(0xC0));
    // Two-byte units: lead, then continuation; one-byte units: the unit.
    const __m256i pairs = _mm256_blendv_epi8(v, _mm256_or_si256(lead2, _mm256_slli_epi16(low, 8)), ge80);
    const unsigned int m = static_cast<unsigned int>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm256_castsi256_si128(ge80), _mm256_extracti128_si256(ge80, 1))));
    const unsigned int m0 = m & 0xFF, m1 = m >> 8;
    const std::size_t n0 = 8 + static_cast<std::size_t>(__builtin_popcount(m0));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out),
        _mm_shuffle_epi8(_mm256_castsi256_si128(pairs),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(kTables.packPairs[m0]))));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + n0),
        _mm_shuffle_epi8(_mm256_extracti128_si256(pairs, 1),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(kTables.packPairs[m1]))));
    return 16 + static_cast<std::size_t>(__builtin_popcount(m));
}

// Encodes sixteen units none of which is a surrogate; returns the bytes
// written (the stores reach up to 64 bytes past out).
ORVA_AVX2 inline std::size_t EncodeSixteen(__m256i v, unsigned char* out) {
    const __m256i ones = _mm256_set1_epi16(-1);
    const __m256i ge80 = _mm256_xor_si256(
        _mm256_cmpeq_epi16(_mm256_and_si256(v, _mm256_set1_epi16(short(0xFF80))), _mm256_setzero_si256()),
        ones);
    const __m256i ge800 = _mm256_xor_si256(
        _mm256_cmpeq_epi16(_mm256_and_si256(v, _mm256_set1_epi16(short(0xF800))), _mm256_setzero_si256()),
        ones);
    const __m256i six = _mm256_set1_epi16(0x3F);
    const __m256i cont = _mm256_set1_epi16(0x80);
    const __m256i low = _mm256_or_si256(_mm256_and_si256(v, six), cont);
    const __m256i mid = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 6), six), cont);
    const __m256i lead2 = _mm256_or_si256(_mm256_srli_epi16(v, 6), _mm256_set1_epi16(0xC0));
    const __m256i lead3 = _mm256_or_si256(_mm256_srli_epi16(v, 12), _mm256_set1_epi16(0xE0));
    const __m256i first = _mm256_blendv_epi8(_mm256_blendv_epi8(v, lead2, ge80), lead3, ge800);
    const __m256i second = _mm256_blendv_epi8(low, mid, ge800);
    const __m256i pairs = _mm256_or_si256(first, _mm256_slli_epi16(second, 8));
    // 32-bit lanes of [first, second, third, 0]: units 0-3 and 8-11 in w0,
    // 4-7 and 12-15 in w1.
    const __m256i w0 = _mm256_unpacklo_epi16(pairs, low);
    const __m256i w1 = _mm256_unpackhi_epi16(pairs, low);
    // Bits 0-7: units 0-7 at least 0x80, 8-15 at least 0x800; 16-31 the
    // same for units 8-15.
    const unsigned int m = static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_packs_epi16(ge80, ge800)));
    const unsigned int i0 = (m & 0x0F) | ((m >> 4) & 0xF0);
    const unsigned int i1 = ((m >> 4) & 0x0F) | ((m >> 8) & 0xF0);
    const unsigned int i2 = ((m >> 16) & 0x0F) | ((m >> 20) & 0xF0);
    const unsigned int i3 = ((m >> 20) & 0x0F) | ((m >> 24) & 0xF0);
    // Each unit takes one byte, plus one per bit set for it in the mask.
    const std::size_t n0 = 4 + static_cast<std::size_t>(__builtin_popcount(i0));
    const std::size_t n1 = n0 + 4 + static_cast<std::size_t>(__builtin_popcount(i1));
    const std::size_t n2 = n1 + 4 + static_cast<std::size_t>(__builtin_popcount(i2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), PackBytes(_mm256_castsi256_si128(w0), i0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n0), PackBytes(_mm256_castsi256_si128(w1), i1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n1), PackBytes(_mm256_extracti128_si256(w0, 1), i2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n2), PackBytes(_mm256_extracti128_si256(w1, 1), i3));
    return 16 + static_cast<std::size_t>(__builtin_popcount(m));
}

ORVA_AVX2 inline bool HasSurrogate(__m256i v) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_and_si256(v, _mm256_set1_epi16(short(0xF800))),
                                                   _mm256_set1_epi16(short(0xD800)))) != 0;
}

ORVA_AVX2 EncodeResult Measure(const char16_t* src, std::size_t units, char lossByte) {
    std::size_t i = 0, out = 0;
    const __m256i high7 = _mm256_set1_epi16(short(0xFF80));
    const __m256i high11 = _mm256_set1_epi16(short(0xF800));
    while (i + 16 <= units) {
        while (i + 32 <= units &&
               _mm256_testz_si256(
                   _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)),
                                   _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 16))),
                   high7)) {
            i += 32;
            out += 32;
        }
        if (i + 16 > units)
            break;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i top = _mm256_and_si256(v, high11);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(top, _mm256_set1_epi16(short(0xD800)))) != 0) {
            for (const std::size_t stop = i + 16; i < stop;) {
                const std::size_t taken = EncodeCharacter(src, units, i, lossByte, nullptr, 0, out);
                if (taken == 0)
                    return {i, out};
                i += taken;
            }
            continue;
        }
        const unsigned int below80 = static_cast<unsigned int>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_and_si256(v, high7), _mm256_setzero_si256())));
        const unsigned int below800 =
            static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(top, _mm256_setzero_si256())));
        out += 16 + (32 - static_cast<std::size_t>(__builtin_popcount(below80))) / 2 +
               (32 - static_cast<std::size_t>(__builtin_popcount(below800))) / 2;
        i += 16;
    }
    while (i < units) {
        const std::size_t taken = EncodeCharacter(src, units, i, lossByte, nullptr, 0, out);
        if (taken == 0)
            break;
        i += taken;
    }
    return {i, out};
}

} // namespace

ORVA_AVX2 long CountUTF8(const unsigned char* s, std::size_t n) {
    Checker c;
    Reset(c);
    std::size_t i = 0, units = 0;
    for (; i + 32 <= n; i += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(s + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        units += IsAscii(input) ? 32 : BlockUnits(input, ~0u);
        Feed(c, input);
        if ((i & 0xFFF) == 0 && Failed(c))
            return -1;
    }
    const std::size_t rest = n - i;
    const __m256i tail = TailBlock(s + i, rest);
    units += BlockUnits(tail, rest == 0 ? 0 : ~0u >> (32 - rest));
    Feed(c, tail);
    c.error = _mm256_or_si256(c.error, c.unfinished);
    return Failed(c) ? -1 : static_cast<long>(units);
}

ORVA_AVX2 long DecodeUTF8(const unsigned char* s, std::size_t n, char16_t* dst, std::size_t dstUnits) {
    // Each block is checked and then decoded while it is in registers;
    // what a block decodes before the text proves invalid is of no account.
    Checker c;
    Reset(c);
    StreamRun stream(dstUnits >= kStreamBytes / 2);
    std::size_t i = 0, out = 0;
    for (; i + 32 + kLookahead <= n && out + 34 <= dstUnits; i += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(s + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (IsAscii(input)) {
            c.error = _mm256_or_si256(c.error, c.unfinished);
            c.unfinished = _mm256_setzero_si256();
            c.previous = input;
            const __m256i lo = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(input));
            const __m256i hi = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(input, 1));
            if (stream.Take(dst + out)) {
                StreamStore(dst + out, lo);
                StreamStore(dst + out + 16, hi);
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + out), lo);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + out + 16), hi);
            }
            out += 32;
            continue;
        }
        stream.Break();
        Feed(c, input);
        out += DecodeWindow(s + i, dst + out);
        out += DecodeWindow(s + i + 16, dst + out);
        if ((i & 0xFFF) == 0 && Failed(c)) {
            _mm_sfence();
            return -1;
        }
    }
    if (stream.Used())
        _mm_sfence();
    const std::size_t decoded = i;
    for (; i + 32 <= n; i += 32)
        Feed(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    Feed(c, TailBlock(s + i, n - i));
    c.error = _mm256_or_si256(c.error, c.unfinished);
    if (Failed(c))
        return -1;
    // The text is valid; the rest goes one character at a time, skipping the
    // continuation bytes of a character already written.
    i = decoded;
    while (i < n && (s[i] & 0xC0) == 0x80)
        ++i;
    while (i < n && out < dstUnits) {
        char32_t cp = s[i];
        std::size_t len = 1;
        if (cp >= 0x80 && (len = DecodeSequence(s + i, n - i, cp)) == 0)
            return -1;
        PutCharacter(cp, dst, dstUnits, out);
        i += len;
    }
    if (i < n)
        out += static_cast<std::size_t>(CountUTF8(s + i, n - i));
    return static_cast<long>(out);
}

ORVA_AVX2 EncodeResult EncodeUTF8(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                                  std::size_t dstSize) {
    if (dst == nullptr)
        return Measure(src, units, lossByte);
    std::size_t i = 0, out = 0;
    StreamRun stream(dstSize >= kStreamBytes);
    const __m256i high7 = _mm256_set1_epi16(short(0xFF80));
    const __m256i high11 = _mm256_set1_epi16(short(0xF800));
    while (i + 32 <= units && out + 64 <= dstSize) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 16));
        // Thirty-two units of ASCII: in ASCII text nearly always, in other
        // text nearly never, so the branch is well predicted either way.
        if (_mm256_testz_si256(_mm256_or_si256(v, w), high7)) {
            const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, w), 0xD8);
            if (stream.Take(dst + out)) {
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + out), _mm256_castsi256_si128(bytes));
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + out + 16),
                                 _mm256_extracti128_si256(bytes, 1));
            } else {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + out), bytes);
            }
            i += 32;
            out += 32;
            continue;
        }
        stream.Break();
        if (HasSurrogate(v)) {
            for (const std::size_t stop = i + 16; i < stop;) {
                const std::size_t taken = EncodeCharacter(src, units, i, lossByte, dst, dstSize, out);
                if (taken == 0) {
                    _mm_sfence();
                    return {i, out};
                }
                i += taken;
            }
        } else if (_mm256_testz_si256(v, high11)) {
            const __m256i ge80 =
                _mm256_xor_si256(_mm256_cmpeq_epi16(_mm256_and_si256(v, high7), _mm256_setzero_si256()),
                                 _mm256_set1_epi16(-1));
            out += EncodeSixteenShort(v, ge80, dst + out);
            i += 16;
        } else {
            out += EncodeSixteen(v, dst + out);
            i += 16;
        }
    }
    if (stream.Used())
        _mm_sfence();
    while (i < units) {
        const std::size_t taken = EncodeCharacter(src, units, i, lossByte, dst, dstSize, out);
        if (taken == 0)
            break;
        i += taken;
    }
    return {i, out};
}

} // namespace Platform::Codec::Avx2
