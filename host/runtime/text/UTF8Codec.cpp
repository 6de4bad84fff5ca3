// UTF-8, strict: overlong forms, encoded surrogates, values above U+10FFFF,
// stray continuation bytes and truncated sequences are invalid. Machines
// with AVX2 or SSE4.1 take the vector paths; the others, and
// ORVA_TEXT_SIMD=0, these.
#include "text/AsciiRuns.hpp"
#include "text/TextCodecFamilies.hpp"
#include "text/TextSimd.hpp"
#include "text/UTF8Avx2.hpp"
#include "text/UTF8Sequence.hpp"
#include "text/UTF8Sse.hpp"

namespace Platform::Codec {

namespace {

// Steps from one sequence start to the next, so a continuation byte met at s[i] is a stray and
// DecodeSequence rejects it. Empty input gives 0.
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
        // A character above U+FFFF needs a surrogate pair. Lengths 1, 2 and 4 make seven bytes but
        // 1 + 1 + 2 = 4 units.
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return static_cast<long>(units);
}

// Returns the units the whole text needs, even when dst holds fewer, so a result above dstUnits
// means the output was cut short.
long Decode(const unsigned char* s, std::size_t n, char16_t* dst, std::size_t dstUnits) {
    std::size_t i = 0, out = 0;
    while (i < n && out < dstUnits) {
        if (s[i] < 0x80) {
            const std::size_t room = dstUnits - out;
            // The run is capped by both the bytes left and the room left, so it can neither read
            // nor write past an end.
            const std::size_t run = WidenAsciiRun(s + i, n - i < room ? n - i : room, dst + out);
            i += run;
            out += run;
            continue;
        }
        char32_t cp;
        const std::size_t len = DecodeSequence(s + i, n - i, cp);
        if (len == 0)
            return -1;
        // A pair is never split: with dstUnits 3 and out 2 nothing is stored, yet out becomes 4,
        // which ends the loop.
        PutCharacter(cp, dst, dstUnits, out);
        i += len;
    }
    // dst is full but text remains. Counting it completes the total and still finds invalid bytes
    // beyond the part written.
    if (i < n) {
        const long rest = CountUnits(s + i, n - i);
        if (rest < 0)
            return -1;
        out += static_cast<std::size_t>(rest);
    }
    return static_cast<long>(out);
}

EncodeResult Encode(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                    std::size_t dstSize) {
    std::size_t i = 0, out = 0;
    while (i < units) {
        if (src[i] < 0x80) {
            std::size_t run;
            if (dst == nullptr) {
                run = AsciiUnitRun(src + i, units - i);
            } else {
                // Cannot wrap below zero, because neither branch lets out pass dstSize when dst is
                // set.
                const std::size_t room = dstSize - out;
                run = NarrowAsciiRun(src + i, units - i < room ? units - i : room, dst + out);
                // src[i] is ASCII, so an empty run means no room; without the break the loop would
                // never advance.
                if (run == 0)
                    break;
            }
            i += run;
            out += run;
            continue;
        }
        const std::size_t taken = EncodeCharacter(src, units, i, lossByte, dst, dstSize, out);
        // Nothing of the character was written: it did not fit, or it is a lone surrogate and
        // lossByte is 0.
        if (taken == 0)
            break;
        i += taken;
    }
    // When i is below units, it is the index of the unit that stopped the encoding.
    return {i, out};
}

} // namespace

long DecodeUTF8(const unsigned char* s, std::size_t n, char16_t* dst, std::size_t dstUnits) {
    switch (TextSimdLevel()) {
    case SimdLevel::Avx2:
        // A null dst must go to the counting function, since the decoders store through dst
        // whenever dstUnits leaves room.
        return dst == nullptr ? Avx2::CountUTF8(s, n) : Avx2::DecodeUTF8(s, n, dst, dstUnits);
    case SimdLevel::Sse:
        return dst == nullptr ? Sse::CountUTF8(s, n) : Sse::DecodeUTF8(s, n, dst, dstUnits);
    default:
        return dst == nullptr ? CountUnits(s, n) : Decode(s, n, dst, dstUnits);
    }
}

// Null dst needs no branch here as it does in DecodeUTF8: Encode handles it by measuring, ignoring
// dstSize.
EncodeResult EncodeUTF8(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                        std::size_t dstSize) {
    switch (TextSimdLevel()) {
    case SimdLevel::Avx2:
        return Avx2::EncodeUTF8(src, units, lossByte, dst, dstSize);
    case SimdLevel::Sse:
        return Sse::EncodeUTF8(src, units, lossByte, dst, dstSize);
    default:
        return Encode(src, units, lossByte, dst, dstSize);
    }
}

} // namespace Platform::Codec
