// UTF-8 with SSE4.1: the methods of the AVX2 paths on sixteen-byte blocks.
// Validation looks up the nibbles of each byte and of the byte before it
// (pshufb) and checks the bytes two and three back for the continuations a
// lead needs; decoding computes a character at every lead byte of eight and
// packs those lanes together; encoding computes up to three bytes per unit
// and packs them per group of four units.
#include "text/UTF8Sse.hpp"
#include "text/UTF8Sequence.hpp"
#include "text/UTF8VectorTables.hpp"

#include <cstdint>
#include <cstring>
#include <immintrin.h>

#define ORVA_SSE __attribute__((target("sse4.1,popcnt")))

namespace Platform::Codec::Sse {

namespace {

using namespace UTF8Vector;

// --- validation ------------------------------------------------------------

ORVA_SSE inline __m128i Table(const unsigned char (&t)[16]) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
}

// The block shifted by N bytes, the last N bytes of the block before it in
// front.
template <int N> ORVA_SSE inline __m128i Prev(__m128i input, __m128i previous) {
    return _mm_alignr_epi8(input, previous, 16 - N);
}

ORVA_SSE inline __m128i HighNibbles(__m128i v) {
    return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
}

ORVA_SSE inline __m128i CheckBlock(__m128i input, __m128i previous) {
    const __m128i prev1 = Prev<1>(input, previous);
    const __m128i special = _mm_and_si128(
        _mm_and_si128(_mm_shuffle_epi8(Table(kByte1High), HighNibbles(prev1)),
                      _mm_shuffle_epi8(Table(kByte1Low), _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
        _mm_shuffle_epi8(Table(kByte2High), HighNibbles(input)));
    // Two continuations in a row are right exactly where a three- or
    // four-byte lead stands two or three bytes back.
    const __m128i third = _mm_subs_epu8(Prev<2>(input, previous), _mm_set1_epi8(char(0xE0 - 0x80)));
    const __m128i fourth = _mm_subs_epu8(Prev<3>(input, previous), _mm_set1_epi8(char(0xF0 - 0x80)));
    const __m128i must = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
    return _mm_xor_si128(must, special);
}

// Non-zero where the block's last bytes start a sequence it does not finish.
ORVA_SSE inline __m128i Unfinished(__m128i input) {
    const __m128i limits = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, char(0xF0 - 1),
                                         char(0xE0 - 1), char(0xC0 - 1));
    return _mm_subs_epu8(input, limits);
}

struct Checker {
    __m128i error;
    __m128i previous;
    __m128i unfinished;
};

ORVA_SSE inline void Reset(Checker& c) {
    c.error = _mm_setzero_si128();
    c.previous = _mm_setzero_si128();
    c.unfinished = _mm_setzero_si128();
}

ORVA_SSE inline bool IsAscii(__m128i v) {
    return _mm_movemask_epi8(v) == 0;
}

// A block of ASCII after `last`: only a sequence left unfinished before it
// can be wrong.
ORVA_SSE inline void FeedAscii(Checker& c, __m128i last) {
    c.error = _mm_or_si128(c.error, c.unfinished);
    c.unfinished = _mm_setzero_si128();
    c.previous = last;
}

ORVA_SSE inline void Feed(Checker& c, __m128i input) {
    if (IsAscii(input)) {
        FeedAscii(c, input);
        return;
    }
    c.error = _mm_or_si128(c.error, CheckBlock(input, c.previous));
    c.unfinished = Unfinished(input);
    c.previous = input;
}

ORVA_SSE inline bool Failed(const Checker& c) {
    return !_mm_testz_si128(c.error, c.error);
}

// The last n < 16 bytes, padded with zeros: a sequence cut off by the end
// of the text meets a zero and fails.
ORVA_SSE inline __m128i TailBlock(const unsigned char* s, std::size_t n) {
    alignas(16) unsigned char buffer[16] = {};
    std::memcpy(buffer, s, n);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(buffer));
}

// UTF-16 units of a block: one per byte that is no continuation, one more
// per four-byte lead.
ORVA_SSE inline std::size_t BlockUnits(__m128i input, unsigned int validMask) {
    const unsigned int leads =
        static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpgt_epi8(input, _mm_set1_epi8(-65))));
    const unsigned int fours = static_cast<unsigned int>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(input, _mm_set1_epi8(char(0xF0))), input)));
    return static_cast<std::size_t>(__builtin_popcount(leads & validMask) +
                                    __builtin_popcount(fours & validMask));
}

ORVA_SSE inline __m128i Load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// --- output ------------------------------------------------------------------

ORVA_SSE inline void Store(void* p, __m128i v, bool stream) {
    if (stream)
        _mm_stream_si128(static_cast<__m128i*>(p), v);
    else
        _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// --- decoding ----------------------------------------------------------------

// Eight characters' worth of lanes: the character whose lead byte is in each
// lane (b0, with the bytes after it in b1 and b2), packed by the lead mask.
ORVA_SSE inline std::size_t DecodeEight(__m128i b0, __m128i b1, __m128i b2, unsigned int leads,
                                        char16_t* out) {
    const __m128i six = _mm_set1_epi16(0x3F);
    const __m128i c1 = _mm_and_si128(b1, six);
    const __m128i c2 = _mm_and_si128(b2, six);
    const __m128i two = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b0, _mm_set1_epi16(0x1F)), 6), c1);
    // Shifting by twelve in 16-bit lanes keeps the lead's low four bits.
    const __m128i three = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(b0, 12), _mm_slli_epi16(c1, 6)), c2);
    const __m128i is2 = _mm_cmpgt_epi16(b0, _mm_set1_epi16(0xBF));
    const __m128i is3 = _mm_cmpgt_epi16(b0, _mm_set1_epi16(0xDF));
    const __m128i cp = _mm_blendv_epi8(_mm_blendv_epi8(b0, two, is2), three, is3);
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out),
        _mm_shuffle_epi8(cp, _mm_load_si128(reinterpret_cast<const __m128i*>(kTables.packUnits[leads]))));
    return static_cast<std::size_t>(__builtin_popcount(leads));
}

// Writes the characters whose lead bytes lie in p[0..16) (the bytes p[16..19)
// readable) and returns the units written, at most 17.
ORVA_SSE inline std::size_t DecodeWindow(const unsigned char* p, char16_t* out) {
    const __m128i raw0 = Load(p);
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
    const __m128i raw1 = Load(p + 1);
    const __m128i raw2 = Load(p + 2);
    const __m128i zero = _mm_setzero_si128();
    const unsigned int leads =
        static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpgt_epi8(raw0, _mm_set1_epi8(-65))));
    const std::size_t n = DecodeEight(_mm_unpacklo_epi8(raw0, zero), _mm_unpacklo_epi8(raw1, zero),
                                      _mm_unpacklo_epi8(raw2, zero), leads & 0xFF, out);
    return n + DecodeEight(_mm_unpackhi_epi8(raw0, zero), _mm_unpackhi_epi8(raw1, zero),
                           _mm_unpackhi_epi8(raw2, zero), leads >> 8, out + n);
}

// Sixteen ASCII bytes as sixteen units.
ORVA_SSE inline void WidenSixteen(__m128i v, char16_t* out, bool stream) {
    const __m128i zero = _mm_setzero_si128();
    Store(out, _mm_unpacklo_epi8(v, zero), stream);
    Store(out + 8, _mm_unpackhi_epi8(v, zero), stream);
}

// --- encoding ----------------------------------------------------------------

ORVA_SSE inline __m128i NotZero16(__m128i v) {
    return _mm_xor_si128(_mm_cmpeq_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(-1));
}

// Encodes eight units all below 0x800 (one or two bytes each); returns the
// bytes written (the store reaches 16 bytes past out).
ORVA_SSE inline std::size_t EncodeEightShort(__m128i v, unsigned char* out) {
    const __m128i ge80 = NotZero16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))));
    const __m128i low = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i lead2 = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
    // Two-byte units: lead, then continuation; one-byte units: the unit.
    const __m128i pairs = _mm_blendv_epi8(v, _mm_or_si128(lead2, _mm_slli_epi16(low, 8)), ge80);
    const unsigned int m =
        static_cast<unsigned int>(_mm_movemask_epi8(_mm_packs_epi16(ge80, _mm_setzero_si128())));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out),
        _mm_shuffle_epi8(pairs, _mm_load_si128(reinterpret_cast<const __m128i*>(kTables.packPairs[m]))));
    return 8 + static_cast<std::size_t>(__builtin_popcount(m));
}

ORVA_SSE inline __m128i PackBytes(__m128i w, unsigned int index) {
    return _mm_shuffle_epi8(w, _mm_load_si128(reinterpret_cast<const __m128i*>(kTables.packBytes[index])));
}

// Encodes eight units none of which is a surrogate; returns the bytes
// written (the stores reach 28 bytes past out).
ORVA_SSE inline std::size_t EncodeEight(__m128i v, unsigned char* out) {
    const __m128i ge80 = NotZero16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))));
    const __m128i ge800 = NotZero16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))));
    const __m128i six = _mm_set1_epi16(0x3F);
    const __m128i cont = _mm_set1_epi16(0x80);
    const __m128i low = _mm_or_si128(_mm_and_si128(v, six), cont);
    const __m128i mid = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 6), six), cont);
    const __m128i lead2 = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
    const __m128i lead3 = _mm_or_si128(_mm_srli_epi16(v, 12), _mm_set1_epi16(0xE0));
    const __m128i first = _mm_blendv_epi8(_mm_blendv_epi8(v, lead2, ge80), lead3, ge800);
    const __m128i second = _mm_blendv_epi8(low, mid, ge800);
    const __m128i pairs = _mm_or_si128(first, _mm_slli_epi16(second, 8));
    // 32-bit lanes of [first, second, third, 0]: units 0-3 in w0, 4-7 in w1.
    const __m128i w0 = _mm_unpacklo_epi16(pairs, low);
    const __m128i w1 = _mm_unpackhi_epi16(pairs, low);
    // Bits 0-7: units at least 0x80; bits 8-15: units at least 0x800.
    const unsigned int m = static_cast<unsigned int>(_mm_movemask_epi8(_mm_packs_epi16(ge80, ge800)));
    const unsigned int i0 = (m & 0x0F) | ((m >> 4) & 0xF0);
    const unsigned int i1 = ((m >> 4) & 0x0F) | ((m >> 8) & 0xF0);
    // Each unit takes one byte, plus one per bit set for it in the mask.
    const std::size_t n0 = 4 + static_cast<std::size_t>(__builtin_popcount(i0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), PackBytes(w0, i0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n0), PackBytes(w1, i1));
    return 8 + static_cast<std::size_t>(__builtin_popcount(m));
}

ORVA_SSE inline bool HasSurrogate(__m128i v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xF800))),
                                             _mm_set1_epi16(short(0xD800)))) != 0;
}

ORVA_SSE inline bool AllBelow(__m128i v, short mask) {
    return _mm_testz_si128(v, _mm_set1_epi16(mask));
}

ORVA_SSE EncodeResult Measure(const char16_t* src, std::size_t units, char lossByte) {
    std::size_t i = 0, out = 0;
    const __m128i high7 = _mm_set1_epi16(short(0xFF80));
    const __m128i high11 = _mm_set1_epi16(short(0xF800));
    while (i + 8 <= units) {
        while (i + 32 <= units &&
               _mm_testz_si128(_mm_or_si128(_mm_or_si128(Load(src + i), Load(src + i + 8)),
                                            _mm_or_si128(Load(src + i + 16), Load(src + i + 24))),
                               high7)) {
            i += 32;
            out += 32;
        }
        if (i + 8 > units)
            break;
        const __m128i v = Load(src + i);
        const __m128i top = _mm_and_si128(v, high11);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(short(0xD800)))) != 0) {
            for (const std::size_t stop = i + 8; i < stop;) {
                const std::size_t taken = EncodeCharacter(src, units, i, lossByte, nullptr, 0, out);
                if (taken == 0)
                    return {i, out};
                i += taken;
            }
            continue;
        }
        const unsigned int below80 = static_cast<unsigned int>(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high7), _mm_setzero_si128())));
        const unsigned int below800 =
            static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_setzero_si128())));
        out += 8 + (16 - static_cast<std::size_t>(__builtin_popcount(below80))) / 2 +
               (16 - static_cast<std::size_t>(__builtin_popcount(below800))) / 2;
        i += 8;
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

ORVA_SSE long CountUTF8(const unsigned char* s, std::size_t n) {
    Checker c;
    Reset(c);
    std::size_t i = 0, units = 0;
    for (; i + 64 <= n; i += 64) {
        _mm_prefetch(reinterpret_cast<const char*>(s + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m128i a = Load(s + i), b = Load(s + i + 16), d = Load(s + i + 32), e = Load(s + i + 48);
        if (IsAscii(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(d, e)))) {
            units += 64;
            FeedAscii(c, e);
            continue;
        }
        units += BlockUnits(a, ~0u) + BlockUnits(b, ~0u) + BlockUnits(d, ~0u) + BlockUnits(e, ~0u);
        Feed(c, a);
        Feed(c, b);
        Feed(c, d);
        Feed(c, e);
        if ((i & 0xFFF) == 0 && Failed(c))
            return -1;
    }
    for (; i + 16 <= n; i += 16) {
        const __m128i block = Load(s + i);
        units += BlockUnits(block, ~0u);
        Feed(c, block);
    }
    const std::size_t rest = n - i;
    const __m128i tail = TailBlock(s + i, rest);
    units += BlockUnits(tail, (1u << rest) - 1);
    Feed(c, tail);
    c.error = _mm_or_si128(c.error, c.unfinished);
    return Failed(c) ? -1 : static_cast<long>(units);
}

ORVA_SSE long DecodeUTF8(const unsigned char* s, std::size_t n, char16_t* dst, std::size_t dstUnits) {
    // Each block is checked and then decoded while it is in registers;
    // what a block decodes before the text proves invalid is of no account.
    Checker c;
    Reset(c);
    StreamRun stream(dstUnits >= kStreamBytes / 2);
    std::size_t i = 0, out = 0;
    for (; i + 32 + kLookahead <= n && out + 34 <= dstUnits; i += 32) {
        _mm_prefetch(reinterpret_cast<const char*>(s + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m128i a = Load(s + i), b = Load(s + i + 16);
        if (IsAscii(_mm_or_si128(a, b))) {
            FeedAscii(c, b);
            const bool streamHere = stream.Take(dst + out);
            WidenSixteen(a, dst + out, streamHere);
            WidenSixteen(b, dst + out + 16, streamHere);
            out += 32;
            continue;
        }
        stream.Break();
        Feed(c, a);
        out += DecodeWindow(s + i, dst + out);
        Feed(c, b);
        out += DecodeWindow(s + i + 16, dst + out);
        if ((i & 0xFFF) == 0 && Failed(c)) {
            _mm_sfence();
            return -1;
        }
    }
    if (stream.Used())
        _mm_sfence();
    const std::size_t decoded = i;
    for (; i + 16 <= n; i += 16)
        Feed(c, Load(s + i));
    Feed(c, TailBlock(s + i, n - i));
    c.error = _mm_or_si128(c.error, c.unfinished);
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

ORVA_SSE EncodeResult EncodeUTF8(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                                 std::size_t dstSize) {
    if (dst == nullptr)
        return Measure(src, units, lossByte);
    std::size_t i = 0, out = 0;
    StreamRun stream(dstSize >= kStreamBytes);
    const __m128i high7 = _mm_set1_epi16(short(0xFF80));
    // Two groups of eight reach at most 52 bytes past out.
    while (i + 16 <= units && out + 64 <= dstSize) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
        const __m128i v = Load(src + i);
        const __m128i w = Load(src + i + 8);
        const __m128i both = _mm_or_si128(v, w);
        // Sixteen units of ASCII: in ASCII text nearly always, in other text
        // nearly never, so the branch is well predicted either way.
        if (_mm_testz_si128(both, high7)) {
            Store(dst + out, _mm_packus_epi16(v, w), stream.Take(dst + out));
            i += 16;
            out += 16;
            continue;
        }
        stream.Break();
        if (HasSurrogate(v) || HasSurrogate(w)) {
            for (const std::size_t stop = i + 16; i < stop;) {
                const std::size_t taken = EncodeCharacter(src, units, i, lossByte, dst, dstSize, out);
                if (taken == 0) {
                    _mm_sfence();
                    return {i, out};
                }
                i += taken;
            }
        } else if (AllBelow(both, short(0xF800))) {
            out += EncodeEightShort(v, dst + out);
            out += EncodeEightShort(w, dst + out);
            i += 16;
        } else {
            out += EncodeEight(v, dst + out);
            out += EncodeEight(w, dst + out);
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

} // namespace Platform::Codec::Sse
