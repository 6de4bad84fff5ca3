// UTF-8, strict: overlong forms, encoded surrogates, values above U+10FFFF,
// stray continuation bytes and truncated sequences are invalid.
#include "AsciiRuns.hpp"
#include "TextCodecFamilies.hpp"

namespace Platform::Codec {

namespace {

// Decodes the multi-byte sequence that starts at s (s[0] >= 0x80, avail
// bytes available). Returns its length, or 0 when it is invalid.
inline std::size_t DecodeSequence(const unsigned char* s, std::size_t avail, char32_t& cp) {
    const unsigned c = s[0];
    // Lead bytes below C2 are either stray continuation bytes (80 to BF) or C0 and C1, which could
    // only begin overlong forms. C3 A9 passes and gives (3 << 6) | 0x29 = U+00E9.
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
        // After E0, a second byte below A0 would encode a value under U+0800, which is overlong.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
        // After ED, a second byte above 9F would encode D800 to DFFF, the surrogates.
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
        // F0 needs at least 90 here, or the value would lie below U+10000 and be overlong; F4
        // allows at most 8F, or it would pass U+10FFFF.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
        if (b1 < lo || b1 > hi || (s[2] & 0xC0) != 0x80 || (s[3] & 0xC0) != 0x80)
            return 0;
        cp = ((c & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
        return 4;
    }
    return 0;
}

// Validates the bytes and counts the UTF-16 units they decode to, writing nothing; -1 when a
// sequence is invalid. DecodeUTF8 uses it both for pure measuring and for the part that does not
// fit its buffer.
long CountUnits(const unsigned char* s, std::size_t n) {
    std::size_t i = 0, units = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            const std::size_t run = AsciiByteRun(s + i, n - i);
            i += run;
            units += run;
            continue;
        }
        char32_t cp;
        const std::size_t len = DecodeSequence(s + i, n - i, cp);
        if (len == 0)
            return -1;
        // Four-byte sequences are the characters from U+10000 up, which take a surrogate pair.
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return static_cast<long>(units);
}

} // namespace

// Returns the units the whole input needs, even when dst is too small, or -1 when the input is
// invalid anywhere, including past the point where dst filled up. A result above dstUnits
// therefore means the output was cut short.
long DecodeUTF8(const unsigned char* s, std::size_t n, char16_t* dst, std::size_t dstUnits) {
    if (dst == nullptr)
        return CountUnits(s, n);
    std::size_t i = 0, out = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            const std::size_t room = dstUnits - out;
            // Leaves the loop rather than the function, so that the remaining bytes are still
            // checked and counted below.
            if (room == 0)
                break;
            const std::size_t run = WidenAsciiRun(s + i, n - i < room ? n - i : room, dst + out);
            i += run;
            out += run;
            continue;
        }
        char32_t cp;
        const std::size_t len = DecodeSequence(s + i, n - i, cp);
        if (len == 0)
            return -1;
        if (cp < 0x10000) {
            if (out >= dstUnits)
                break;
            dst[out++] = static_cast<char16_t>(cp);
        } else {
            // A pair is written whole or not at all. With one unit left that unit stays unwritten,
            // so the output never ends in half a character.
            if (out + 2 > dstUnits)
                break;
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            cp -= 0x10000;
            dst[out++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            dst[out++] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        }
        i += len;
    }
    // i still points at the start of the sequence that did not fit, so counting can resume there
    // without splitting it.
    if (i < n) {
        const long rest = CountUnits(s + i, n - i);
        if (rest < 0)
            return -1;
        out += static_cast<std::size_t>(rest);
    }
    return static_cast<long>(out);
}

// Returns the units consumed and the bytes written, or the bytes needed when dst is null. It stops
// early, with the first value below units, when the next character does not fit whole or when a
// lone surrogate meets a lossByte of 0.
EncodeResult EncodeUTF8(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                        std::size_t dstSize) {
    const bool measuring = dst == nullptr;
    std::size_t i = 0, out = 0;
    while (i < units) {
        const char32_t u = src[i];
        if (u < 0x80) {
            std::size_t run;
            if (measuring) {
                run = AsciiUnitRun(src + i, units - i);
            } else {
                const std::size_t room = dstSize - out;
                run = NarrowAsciiRun(src + i, units - i < room ? units - i : room, dst + out);
                // The unit at i is known to be ASCII, so an empty run can only mean that no room
                // is left; going on would loop forever.
                if (run == 0)
                    break;
            }
            i += run;
            out += run;
            continue;
        }
        if (u < 0x800) {
            if (!measuring) {
                // The check covers the whole sequence before the first byte is written, so a full
                // buffer ends on a character boundary. The longer forms below do the same.
                if (out + 2 > dstSize)
                    break;
                dst[out] = static_cast<unsigned char>(0xC0 | (u >> 6));
                dst[out + 1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            }
            out += 2;
            ++i;
        } else if (!IsSurrogate(u)) {
            if (!measuring) {
                if (out + 3 > dstSize)
                    break;
                dst[out] = static_cast<unsigned char>(0xE0 | (u >> 12));
                dst[out + 1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
                dst[out + 2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            }
            out += 3;
            // The test of i + 1 keeps a high surrogate at the very end of the input from reading
            // past it; such a unit falls through to the lone surrogate case.
            ++i;
        } else if (IsHighSurrogate(u) && i + 1 < units && IsLowSurrogate(src[i + 1])) {
            if (!measuring) {
                if (out + 4 > dstSize)
                    break;
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, written as F0 9F 98
                // 80.
                const char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (src[i + 1] - 0xDC00);
                dst[out] = static_cast<unsigned char>(0xF0 | (cp >> 18));
                dst[out + 1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
                dst[out + 2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
                dst[out + 3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            }
            out += 4;
            i += 2;
        } else {
            // A lone surrogate is not a character UTF-8 can hold.
            if (lossByte == 0)
                break;
            if (!measuring) {
                if (out >= dstSize)
                    break;
                dst[out] = static_cast<unsigned char>(lossByte);
            }
            ++out;
            ++i;
        }
    }
    return {i, out};
}

} // namespace Platform::Codec
