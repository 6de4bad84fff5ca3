// ASCII, Mac Roman, Windows-1252 and ISO-8859-1: one byte is one character.
// Bytes below 0x80 are ASCII in all four; the tables give the upper half.
// Decoding widens the bytes where those from 0x80 are their own units
// (ISO-8859-1), looks up in vector registers the few rows of the upper half
// that are not (Windows-1252, with AVX2), and otherwise decodes large texts
// two bytes a lookup; encoding narrows sixteen units at a time and looks up
// only the units the narrowing cannot give. Where every byte is a
// character, measuring a decoding needs no look at the bytes.
#include "text/AsciiRuns.hpp"
#include "text/SingleByteLookup.hpp"
#include "text/SingleBytePairs.hpp"
#include "text/TextCodecFamilies.hpp"
#include "text/TextSimd.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Platform::Codec {

namespace {

// 0 marks a byte the encoding does not define.
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // F8
};

// 81, 8D, 8F, 90 and 9D are undefined; A0 to FF are ISO-8859-1.
const char16_t kWindowsLatin1C1[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98
};

struct SingleByteTable {
    char16_t high[128];                 // byte 0x80 + i decodes to high[i]; 0: undefined
    char16_t units[256];                // every byte's unit; 0: undefined (byte 0 aside)
    SingleByteLookup::HighTable lookup; // the upper half for the AVX2 path
    bool everyByteDefined;              // every byte decodes: a decoding is as long as its bytes
    int encoding;
    bool highIsLatin1;                       // high[i] is 0x80 + i: decoding is a widening alone
    int undefinedCount;                      // bytes of the upper half left undefined
    unsigned char undefined[8];              // which, when there are at most eight
    char16_t narrowMask;                     // units without these bits are their own byte
    std::array<unsigned char, 65536> encode; // unit to byte; 0: not representable (unit 0 aside)
};

SingleByteTable MakeTable(int encoding) {
    SingleByteTable t{};
    t.encoding = encoding;
    t.everyByteDefined = true;
    t.highIsLatin1 = true;
    for (int i = 0; i < 128; ++i) {
        char16_t u = 0;
        if (encoding == kMacRoman)
            u = kMacRomanHigh[i];
        else if (encoding == kISOLatin1 || (encoding == kWindowsLatin1 && i >= 32))
            u = static_cast<char16_t>(0x80 + i);
        else if (encoding == kWindowsLatin1)
            u = kWindowsLatin1C1[i];
        t.high[i] = u;
        t.everyByteDefined = t.everyByteDefined && u != 0;
        t.highIsLatin1 = t.highIsLatin1 && u == 0x80 + i;
        if (u == 0 && t.undefinedCount++ < 8)
            t.undefined[t.undefinedCount - 1] = static_cast<unsigned char>(0x80 + i);
    }
    for (int b = 0; b < 256; ++b)
        t.units[b] = b < 0x80 ? static_cast<char16_t>(b) : t.high[b - 0x80];
    t.lookup = SingleByteLookup::MakeHighTable(t.high);
    t.narrowMask = t.highIsLatin1 ? 0xFF00 : 0xFF80;
    for (int b = 1; b < 0x80; ++b)
        t.encode[b] = static_cast<unsigned char>(b);
    for (int i = 0; i < 128; ++i)
        if (t.high[i] != 0)
            t.encode[t.high[i]] = static_cast<unsigned char>(0x80 + i);
    return t;
}

const SingleByteTable& TableFor(int encoding) {
    static const SingleByteTable ascii = MakeTable(kASCII);
    static const SingleByteTable macRoman = MakeTable(kMacRoman);
    static const SingleByteTable windows = MakeTable(kWindowsLatin1);
    static const SingleByteTable latin1 = MakeTable(kISOLatin1);
    switch (encoding) {
    case kASCII:
        return ascii;
    case kMacRoman:
        return macRoman;
    case kWindowsLatin1:
        return windows;
    default:
        return latin1;
    }
}

inline bool IsAligned(const void* p, std::uintptr_t bytes) {
    return (reinterpret_cast<std::uintptr_t>(p) & (bytes - 1)) == 0;
}

inline bool IsAligned16(const void* p) {
    return IsAligned(p, 16);
}

// --- decoding ----------------------------------------------------------------

#ifdef __SSE2__
// Seeks the undefined bytes of a table that has a few (at most eight),
// sixty-four bytes at a time, each compared with every one of them: in
// text with punctuation, the bytes near the undefined ones (Windows-1252's
// quotes and dashes among them) are too common for a first look at the
// range to save anything.
class FewUndefinedBytes {
public:
    explicit FewUndefinedBytes(const SingleByteTable& t) : count_(t.undefinedCount) {
        for (int k = 0; k < count_; ++k)
            wanted_[k] = _mm_set1_epi8(static_cast<char>(t.undefined[k]));
    }

    // One of src[0..64) is undefined.
    bool In64(const unsigned char* src) const {
        __m128i hit = _mm_setzero_si128();
        for (int b = 0; b < 4; ++b) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16 * b));
            for (int k = 0; k < count_; ++k)
                hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, wanted_[k]));
        }
        return _mm_movemask_epi8(hit) != 0;
    }

private:
    int count_;
    __m128i wanted_[8];
};
#endif

// Every byte of src[0..n) is a character of the table.
bool AllDefined(const SingleByteTable& t, const unsigned char* src, std::size_t n) {
    if (t.everyByteDefined)
        return true;
    if (t.undefinedCount == 128)
        return AsciiByteRun(src, n) == n;
    std::size_t i = 0;
#ifdef __SSE2__
    if (TextSimdLevel() == SimdLevel::Avx2) {
        i = n / 32 * 32;
        if (SingleByteLookup::AnyUndefinedAvx2(t.lookup, src, i))
            return false;
    } else if (TextSimdLevel() == SimdLevel::Sse) {
        i = n / 16 * 16;
        if (SingleByteLookup::AnyUndefinedSsse3(t.lookup, src, i))
            return false;
    } else if (t.undefinedCount <= 8) {
        const FewUndefinedBytes undefined(t);
        for (; i + 64 <= n; i += 64) {
            _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
            if (undefined.In64(src + i))
                return false;
        }
    }
#endif
    for (; i < n; ++i)
        if (src[i] >= 0x80 && t.high[src[i] - 0x80] == 0)
            return false;
    return true;
}

inline bool DecodeOne(const SingleByteTable& t, unsigned char b, char16_t& out) {
    out = b < 0x80 ? b : t.high[b - 0x80];
    return out != 0 || b == 0;
}

#ifdef __SSE2__
// Sixteen bytes widened into sixteen units, ordinary stores or streaming
// (dst then aligned to sixteen bytes).
inline void WidenSixteen(__m128i v, char16_t* dst, bool stream) {
    const __m128i zero = _mm_setzero_si128();
    if (stream) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
    }
}

#endif

// Texts from this size are decoded two bytes a lookup (below it, the table
// of pairs would cost more to make than it saves).
constexpr std::size_t kPairsFrom = 64 * 1024;

const SingleBytePairs& PairsFor(const SingleByteTable& t) {
    switch (t.encoding) {
    case kASCII: {
        static const SingleBytePairs ascii(t.units);
        return ascii;
    }
    case kMacRoman: {
        static const SingleBytePairs macRoman(t.units);
        return macRoman;
    }
    default: {
        static const SingleBytePairs windows(t.units);
        return windows;
    }
    }
}

// Decodes src[0..n) into dst; false when a byte is undefined.
bool Decode(const SingleByteTable& t, const unsigned char* src, std::size_t n, char16_t* dst) {
    std::size_t i = 0;
#ifdef __SSE2__
    // Widened, or with a few rows looked up (Windows-1252's: a few byte
    // shuffles a block, with SSSE3 or AVX2), the bytes go through vector
    // registers; a large output goes past the cache then (only AVX2's
    // lookups were measured to gain from it), from aligned units on.
    const SimdLevel level = TextSimdLevel();
    const bool avx2 = level == SimdLevel::Avx2;
    const bool widened = t.highIsLatin1;
    const bool looked = !widened && level != SimdLevel::Scalar && t.lookup.rows <= 2;
    const bool stream = (widened || (looked && avx2)) && n * 2 >= kStreamBytes;
    if (stream)
        for (; i < n && !IsAligned(dst + i, avx2 ? 32 : 16); ++i)
            if (!DecodeOne(t, src[i], dst[i]))
                return false;
    if (widened && avx2) {
        const std::size_t bulk = (n - i) / 32 * 32;
        SingleByteLookup::WidenAvx2(src + i, bulk, dst + i, stream);
        i += bulk;
    } else if (widened) {
        // Sixty-four bytes a turn: one prefetch a cache line.
        for (; i + 64 <= n; i += 64) {
            _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
            for (int b = 0; b < 4; ++b)
                WidenSixteen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16 * b)),
                             dst + i + 16 * b, stream);
        }
        for (; i + 16 <= n; i += 16)
            WidenSixteen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), dst + i, stream);
    } else if (looked) {
        const std::size_t block = avx2 ? 32 : 16;
        const std::size_t bulk = (n - i) / block * block;
        if (avx2 ? !SingleByteLookup::DecodeAvx2(t.lookup, src + i, bulk, dst + i, stream)
                 : !SingleByteLookup::DecodeSsse3(t.lookup, src + i, bulk, dst + i))
            return false;
        i += bulk;
    }
    if (stream)
        _mm_sfence();
#endif
    // Otherwise a large text two bytes a lookup, through the cache.
    if (i == 0 && n >= kPairsFrom && !t.highIsLatin1) {
        i = n / 16 * 16;
        if (!PairsFor(t).Decode(src, i, dst))
            return false;
    }
    for (; i < n; ++i)
        if (!DecodeOne(t, src[i], dst[i]))
            return false;
    return true;
}

// --- encoding ----------------------------------------------------------------

// Encodes the character at src[i] (one unit, or a surrogate pair, which
// gets one loss byte) and returns the units it took, or 0 when it cannot be
// represented without a loss byte, does not fit, or is a zero unit that ends
// the text (toZero). Measures only when dst is null.
inline std::size_t EncodeCharacter(const SingleByteTable& t, const char16_t* src, std::size_t units,
                                   std::size_t i, char lossByte, unsigned char* dst, std::size_t dstSize,
                                   std::size_t& out, bool toZero = false) {
    const char16_t u = src[i];
    if (u == 0 && toZero)
        return 0;
    unsigned char b = t.encode[u];
    std::size_t taken = 1;
    if (b == 0 && u != 0) {
        if (lossByte == 0)
            return 0;
        b = static_cast<unsigned char>(lossByte);
        if (IsHighSurrogate(u) && i + 1 < units && IsLowSurrogate(src[i + 1]))
            taken = 2;
    }
    if (dst != nullptr) {
        if (out >= dstSize)
            return 0;
        dst[out] = b;
    }
    ++out;
    return taken;
}

#ifdef __SSE2__
inline void LoadSixteen(const char16_t* src, __m128i& a, __m128i& b) {
    a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 8));
}

// Bit k set when unit k of the sixteen in a and b has a bit of mask set.
inline unsigned int UnitsWith(__m128i a, __m128i b, char16_t mask) {
    const __m128i m = _mm_set1_epi16(static_cast<short>(mask));
    const __m128i zero = _mm_setzero_si128();
    const __m128i clear = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, m), zero),
                                          _mm_cmpeq_epi16(_mm_and_si128(b, m), zero));
    return ~static_cast<unsigned int>(_mm_movemask_epi8(clear)) & 0xFFFF;
}

// No unit of the thirty-two in a to d has a bit of mask set.
inline bool NoneWith(__m128i a, __m128i b, __m128i c, __m128i d, __m128i mask) {
    const __m128i all = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), mask);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_setzero_si128())) == 0xFFFF;
}

inline bool AnyZero(__m128i a, __m128i b, __m128i c, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_movemask_epi8(
               _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero)),
                            _mm_or_si128(_mm_cmpeq_epi16(c, zero), _mm_cmpeq_epi16(d, zero)))) != 0;
}

// Bit k set when unit k of the sixteen in a and b is zero.
inline unsigned int ZeroUnits(__m128i a, __m128i b) {
    const __m128i zero = _mm_setzero_si128();
    return static_cast<unsigned int>(
        _mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero))));
}

inline bool HasSurrogate(__m128i a, __m128i b) {
    const __m128i top = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, top), surrogate),
                                          _mm_cmpeq_epi16(_mm_and_si128(b, top), surrogate))) != 0;
}
#endif

EncodeResult Measure(const SingleByteTable& t, const char16_t* src, std::size_t units, char lossByte) {
    std::size_t i = 0, out = 0;
#ifdef __SSE2__
    // With a loss byte every character is one byte, and only a surrogate
    // pair is two units; without, only the units the narrowing cannot give
    // need the table.
    while (i + 16 <= units) {
        __m128i a, b;
        LoadSixteen(src + i, a, b);
        if (lossByte != 0 ? !HasSurrogate(a, b) : UnitsWith(a, b, t.narrowMask) == 0) {
            i += 16;
            out += 16;
            continue;
        }
        for (const std::size_t stop = i + 16; i < stop;) {
            const std::size_t taken = EncodeCharacter(t, src, units, i, lossByte, nullptr, 0, out);
            if (taken == 0)
                return {i, out};
            i += taken;
        }
    }
#endif
    while (i < units) {
        const std::size_t taken = EncodeCharacter(t, src, units, i, lossByte, nullptr, 0, out);
        if (taken == 0)
            break;
        i += taken;
    }
    return {i, out};
}

} // namespace

long DecodeSingleByte(int encoding, const unsigned char* src, std::size_t n, char16_t* dst,
                      std::size_t dstUnits) {
    const SingleByteTable& table = TableFor(encoding);
    const std::size_t k = dst == nullptr ? 0 : (n < dstUnits ? n : dstUnits);
    if (k > 0 && !Decode(table, src, k, dst))
        return -1;
    if (!AllDefined(table, src + k, n - k))
        return -1;
    return static_cast<long>(n);
}

EncodeResult EncodeSingleByte(int encoding, const char16_t* src, std::size_t units, char lossByte,
                              unsigned char* dst, std::size_t dstSize, bool toZero) {
    const SingleByteTable& table = TableFor(encoding);
    if (dst == nullptr)
        return Measure(table, src,
                       toZero ? std::min(units, std::u16string_view(src, units).find(u'\0')) : units,
                       lossByte);
    std::size_t i = 0, out = 0;
#ifdef __SSE2__
    // When the output is large, blocks that need no table go past the cache;
    // only in ISO-8859-1, where such blocks are nearly all: a line written
    // partly past the cache and partly through it costs more than either.
    const bool stream = dstSize >= kStreamBytes && table.highIsLatin1;
    const __m128i narrow = _mm_set1_epi16(static_cast<short>(table.narrowMask));
    while (i + 16 <= units && out + 16 <= dstSize) {
        // Runs of thirty-two units that need no table, with few operations
        // a unit: in ISO-8859-1 text that is nearly all of it.
        const bool streamHere = stream && IsAligned16(dst + out);
        while (i + 32 <= units && out + 32 <= dstSize) {
            __m128i a, b, c, d;
            LoadSixteen(src + i, a, b);
            LoadSixteen(src + i + 16, c, d);
            if (!NoneWith(a, b, c, d, narrow) || (toZero && AnyZero(a, b, c, d)))
                break;
            const __m128i first = _mm_packus_epi16(a, b), second = _mm_packus_epi16(c, d);
            if (streamHere) {
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + out), first);
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + out + 16), second);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + out), first);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + out + 16), second);
            }
            i += 32;
            out += 32;
        }
        if (i + 16 > units || out + 16 > dstSize)
            break;
        __m128i a, b;
        LoadSixteen(src + i, a, b);
        unsigned int look = UnitsWith(a, b, table.narrowMask) | (toZero ? ZeroUnits(a, b) : 0u);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + out), _mm_packus_epi16(a, b));
        const std::size_t stop = i + 16;
        // The units the narrowing could not give come from the table; a
        // surrogate pair shifts what follows, so the block goes on one
        // character at a time from there.
        for (; look != 0; look &= look - 1) {
            const std::size_t k = static_cast<std::size_t>(__builtin_ctz(look));
            const char16_t u = src[i + k];
            const unsigned char byte = table.encode[u];
            if (byte != 0) {
                dst[out + k] = byte;
            } else if (u != 0 && lossByte != 0 && !IsSurrogate(u)) {
                dst[out + k] = static_cast<unsigned char>(lossByte);
            } else {
                i += k;
                out += k;
                break;
            }
        }
        if (look == 0) {
            i = stop;
            out += 16;
            continue;
        }
        while (i < stop) {
            const std::size_t taken =
                EncodeCharacter(table, src, units, i, lossByte, dst, dstSize, out, toZero);
            if (taken == 0) {
                _mm_sfence();
                return {i, out};
            }
            i += taken;
        }
    }
    if (stream)
        _mm_sfence();
#endif
    while (i < units) {
        const std::size_t taken = EncodeCharacter(table, src, units, i, lossByte, dst, dstSize, out, toZero);
        if (taken == 0)
            break;
        i += taken;
    }
    return {i, out};
}

} // namespace Platform::Codec
