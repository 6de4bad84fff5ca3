// UTF-32 in either byte order.
#include "text/TextCodecFamilies.hpp"

namespace Platform::Codec {

namespace {

inline char32_t ReadValue(const unsigned char* p, bool bigEndian) {
    if (bigEndian)
        return (char32_t(p[0]) << 24) | (char32_t(p[1]) << 16) | (char32_t(p[2]) << 8) | char32_t(p[3]);
    // Built from single bytes, so neither the host's byte order nor the alignment of p matters.
    // Each byte is widened to char32_t before the shift because a promoted int could overflow at
    // 24.
    return (char32_t(p[3]) << 24) | (char32_t(p[2]) << 16) | (char32_t(p[1]) << 8) | char32_t(p[0]);
}

inline void WriteValue(unsigned char* p, char32_t v, bool bigEndian) {
    for (int k = 0; k < 4; ++k) {
        const int shift = bigEndian ? 24 - 8 * k : 8 * k;
        p[k] = static_cast<unsigned char>(v >> shift);
    }
}

} // namespace

long DecodeUTF32(bool bigEndian, const unsigned char* src, std::size_t n, char16_t* dst,
                 std::size_t dstUnits) {
    if (n % 4 != 0)
        return -1;
    std::size_t out = 0;
    for (std::size_t i = 0; i < n; i += 4) {
        const char32_t v = ReadValue(src + i, bigEndian);
        if (v > 0x10FFFF || IsSurrogate(v))
            return -1;
        if (v < 0x10000) {
            // Units past the end of dst are still counted and checked, so the result is the full
            // length of the text.
            if (dst != nullptr && out < dstUnits)
                dst[out] = static_cast<char16_t>(v);
            ++out;
        } else {
            if (dst != nullptr && out + 2 <= dstUnits) {
                // U+1F600 less 0x10000 is 0xF600; its upper bits give 0x3D, hence D83D, and the
                // low ten bits 0x200 give DE00. The low half needs no subtraction, since 0x10000
                // has no bits there.
                dst[out] = static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
                dst[out + 1] = static_cast<char16_t>(0xDC00 | (v & 0x3FF));
            }
            out += 2;
        }
    }
    return static_cast<long>(out);
}

EncodeResult EncodeUTF32(bool bigEndian, const char16_t* src, std::size_t units, char lossByte,
                         unsigned char* dst, std::size_t dstSize) {
    const bool measuring = dst == nullptr;
    std::size_t i = 0, out = 0;
    while (i < units) {
        char32_t v = src[i];
        std::size_t taken = 1;
        if (IsHighSurrogate(v) && i + 1 < units && IsLowSurrogate(src[i + 1])) {
            // The reverse step: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            v = 0x10000 + ((v - 0xD800) << 10) + (src[i + 1] - 0xDC00);
            taken = 2;
        } else if (IsSurrogate(v)) {
            if (lossByte == 0)
                break;
            // Going through unsigned char keeps a loss byte from 0x80 up from being sign-extended.
            v = static_cast<unsigned char>(lossByte);
        }
        if (!measuring) {
            // Tested before i moves, so a character that does not fit stays unconsumed, both
            // halves of a pair included.
            if (out + 4 > dstSize)
                break;
            WriteValue(dst + out, v, bigEndian);
        }
        out += 4;
        i += taken;
    }
    return {i, out};
}

} // namespace Platform::Codec
