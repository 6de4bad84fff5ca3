// One UTF-8 character at a time: the host's one validating UTF-8 decoder and
// its encoder. The UTF-8 codec and its vector paths step with them, and so
// does everything else of the host that reads or writes UTF-8 by the
// character (the line reader, the path codec, the screen, the reports).
#pragma once

#include "text/TextCodecFamilies.hpp"

#include <cstddef>

namespace Platform::Codec {

// Decodes the multi-byte sequence that starts at s (s[0] >= 0x80, avail
// bytes available). Returns its length, or 0 when it is invalid: overlong
// forms, encoded surrogates, values above U+10FFFF, a missing continuation.
inline std::size_t DecodeSequence(const unsigned char* s, std::size_t avail, char32_t& cp) {
    const unsigned c = s[0];
    if (c < 0xE0) {
        if (c < 0xC2 || avail < 2 || (s[1] & 0xC0) != 0x80)
            return 0;
        cp = ((c & 0x1F) << 6) | (s[1] & 0x3F);
        return 2;
    }
    if (c < 0xF0) {
        if (avail < 3)
            return 0;
        const unsigned b1 = s[1];
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned hi = c == 0xED ? 0x9F : 0xBF;
        if (b1 < lo || b1 > hi || (s[2] & 0xC0) != 0x80)
            return 0;
        cp = ((c & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (s[2] & 0x3F);
        return 3;
    }
    if (c < 0xF5) {
        if (avail < 4)
            return 0;
        const unsigned b1 = s[1];
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
        if (b1 < lo || b1 > hi || (s[2] & 0xC0) != 0x80 || (s[3] & 0xC0) != 0x80)
            return 0;
        cp = ((c & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
        return 4;
    }
    return 0;
}

// Decodes the character that starts at s (avail >= 1 bytes available):
// its length, or 0 when the bytes there are no well-formed character.
inline std::size_t DecodeCharacter(const unsigned char* s, std::size_t avail, char32_t& cp) {
    if (s[0] < 0x80) {
        cp = s[0];
        return 1;
    }
    return DecodeSequence(s, avail, cp);
}

// The offset of the first byte of the first ill-formed sequence in the n
// bytes at s, or n when they are all well-formed UTF-8.
inline std::size_t FirstInvalidUTF8(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        char32_t cp;
        const std::size_t length = DecodeCharacter(s + i, n - i, cp);
        if (length == 0)
            return i;
        i += length;
    }
    return n;
}

// Writes the UTF-8 form of cp (a Unicode scalar value) into bytes and
// returns its length.
inline std::size_t EncodeScalar(char32_t cp, unsigned char bytes[4]) {
    if (cp < 0x80) {
        bytes[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

// Stores a decoded character as one or two units when it fits below
// dstUnits; out counts its units either way.
inline void PutCharacter(char32_t cp, char16_t* dst, std::size_t dstUnits, std::size_t& out) {
    if (cp < 0x10000) {
        if (out < dstUnits)
            dst[out] = static_cast<char16_t>(cp);
        ++out;
    } else {
        if (out + 2 <= dstUnits) {
            cp -= 0x10000;
            dst[out] = static_cast<char16_t>(0xD800 + (cp >> 10));
            dst[out + 1] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        }
        out += 2;
    }
}

// Encodes the character at src[i] (one unit, or two for a surrogate pair)
// and returns the units it took, or 0 when it does not fit in dstSize or is
// a lone surrogate without a loss byte. Measures only when dst is null.
inline std::size_t EncodeCharacter(const char16_t* src, std::size_t units, std::size_t i, char lossByte,
                                   unsigned char* dst, std::size_t dstSize, std::size_t& out) {
    const char32_t u = src[i];
    unsigned char bytes[4];
    std::size_t n, taken = 1;
    if (!IsSurrogate(u)) {
        n = EncodeScalar(u, bytes);
    } else if (IsHighSurrogate(u) && i + 1 < units && IsLowSurrogate(src[i + 1])) {
        n = EncodeScalar(0x10000 + ((u - 0xD800) << 10) + (src[i + 1] - 0xDC00), bytes);
        taken = 2;
    } else {
        // A lone surrogate is not a character UTF-8 can hold.
        if (lossByte == 0)
            return 0;
        bytes[0] = static_cast<unsigned char>(lossByte);
        n = 1;
    }
    if (dst != nullptr) {
        if (out + n > dstSize)
            return 0;
        for (std::size_t k = 0; k < n; ++k)
            dst[out + k] = bytes[k];
    }
    out += n;
    return taken;
}

} // namespace Platform::Codec
