// Runs of ASCII, the common case of every ASCII-compatible codec, handled
// sixteen characters at a time where the machine has SSE2.
#pragma once

#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Platform::Codec {

// Length of the leading run of bytes below 0x80.
inline std::size_t AsciiByteRun(const unsigned char* src, std::size_t n) {
    std::size_t i = 0;
#ifdef __SSE2__
    for (; i + 32 <= n; i += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        const int mask = _mm_movemask_epi8(_mm_or_si128(a, b));
        if (mask != 0) {
            const int ma = _mm_movemask_epi8(a);
            return ma != 0 ? i + __builtin_ctz(ma) : i + 16 + __builtin_ctz(_mm_movemask_epi8(b));
        }
    }
    for (; i + 16 <= n; i += 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        if (mask != 0)
            return i + __builtin_ctz(mask);
    }
#endif
    while (i < n && src[i] < 0x80)
        ++i;
    return i;
}

// Copies the leading run of ASCII bytes as UTF-16 units; dst has room for n
// units. Returns the run's length. Units past the run but below n may be
// overwritten.
inline std::size_t WidenAsciiRun(const unsigned char* src, std::size_t n, char16_t* dst) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
        const int mask = _mm_movemask_epi8(v);
        if (mask != 0)
            return i + __builtin_ctz(mask);
    }
#endif
    for (; i < n && src[i] < 0x80; ++i)
        dst[i] = src[i];
    return i;
}

// Length of the leading run of units below 0x80.
inline std::size_t AsciiUnitRun(const char16_t* src, std::size_t n) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        const __m128i hits = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(hits, zero)) != 0xFFFF)
            break;
    }
#endif
    while (i < n && src[i] < 0x80)
        ++i;
    return i;
}

// Copies the leading run of units below 0x80 as bytes; dst has room for n
// bytes. Returns the run's length.
inline std::size_t NarrowAsciiRun(const char16_t* src, std::size_t n, unsigned char* dst) {
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 8));
        const __m128i hits = _mm_and_si128(_mm_or_si128(a, b), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(hits, zero)) != 0xFFFF)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < n && src[i] < 0x80; ++i)
        dst[i] = static_cast<unsigned char>(src[i]);
    return i;
}

} // namespace Platform::Codec
