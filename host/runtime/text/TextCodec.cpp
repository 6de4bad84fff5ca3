// The application's default 8-bit encoding and the dispatch from the kit's
// encoding numbers to the codec families.
#include "platform/text/TextCodec.hpp"
#include "text/TextCodecFamilies.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <strings.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "encodings 12 and 14 are the machine's order, taken here as little-endian");

namespace Platform {

namespace {

// ORVA_TEXT_ENCODING chooses what encoding 2 stands for: "macroman" (or
// "101") for Mac Roman, anything else ISO-8859-1. Read once, at first use.
int EncodingFromEnvironment() {
    // An unset variable gives ISO-8859-1 too. The names match in any letter case.
    const char* value = std::getenv("ORVA_TEXT_ENCODING");
    if (value != nullptr && (strcasecmp(value, "macroman") == 0 || strcasecmp(value, "mac-roman") == 0 ||
                             std::strcmp(value, "101") == 0))
        return Codec::kMacRoman;
    return Codec::kISOLatin1;
}

// A local static is initialized once, even when threads race to the first call. A setter call that
// comes first also reads the environment, then overwrites the result.
std::atomic<int>& ApplicationEncodingSlot() {
    static std::atomic<int> slot{EncodingFromEnvironment()};
    return slot;
}

} // namespace

int ApplicationTextEncoding() {
    // Relaxed order is enough because the number stands alone: no other data is published through
    // it.
    return ApplicationEncodingSlot().load(std::memory_order_relaxed);
}

bool SetApplicationTextEncoding(int encoding) {
    // Only these two are accepted, so the slot holds a concrete single-byte encoding at all times
    // and resolving the default needs no second step.
    if (encoding != Codec::kMacRoman && encoding != Codec::kISOLatin1)
        return false;
    ApplicationEncodingSlot().store(encoding, std::memory_order_relaxed);
    return true;
}

// Turns a caller's number into a concrete encoding or -1, so the switches below need no case for
// the default.
int ResolveTextEncoding(int encoding) {
    switch (encoding) {
    case Codec::kUTF7:
    case Codec::kUTF8:
    case Codec::kUTF16LE:
    case Codec::kUTF16BE:
    case Codec::kUTF32LE:
    case Codec::kUTF32BE:
    case Codec::kASCII:
    case Codec::kMacRoman:
    case Codec::kWindowsLatin1:
    case Codec::kISOLatin1:
        return encoding;
    default:
        // Unlisted numbers from kDefaultTextEncoding up are not rejected; they take the
        // application's current encoding.
        return encoding < kDefaultTextEncoding ? -1 : ApplicationTextEncoding();
    }
}

long DecodeToUTF16(int encoding, const void* src, std::size_t srcBytes, char16_t* dst, std::size_t dstUnits) {
    // A null source is accepted as empty text, but not with a byte count.
    if (src == nullptr && srcBytes != 0)
        return -1;
    // With no room the codecs write nothing and still return the length of the text, so a caller
    // can measure first.
    if (dst == nullptr)
        dstUnits = 0;
    const auto* bytes = static_cast<const unsigned char*>(src);
    switch (const int resolved = ResolveTextEncoding(encoding)) {
    case Codec::kUTF7:
        return Codec::DecodeUTF7(bytes, srcBytes, dst, dstUnits);
    case Codec::kUTF8:
        return Codec::DecodeUTF8(bytes, srcBytes, dst, dstUnits);
    case Codec::kUTF16LE:
    case Codec::kUTF16BE:
        return Codec::DecodeUTF16(resolved == Codec::kUTF16BE, bytes, srcBytes, dst, dstUnits);
    case Codec::kUTF32LE:
    case Codec::kUTF32BE:
        return Codec::DecodeUTF32(resolved == Codec::kUTF32BE, bytes, srcBytes, dst, dstUnits);
    // This needs its own case, or the invalid number would reach the single-byte codec through the
    // default.
    case -1:
        return -1;
    default:
        return Codec::DecodeSingleByte(resolved, bytes, srcBytes, dst, dstUnits);
    }
}

EncodeResult EncodeFromUTF16(int encoding, const char16_t* src, std::size_t units, char lossByte, void* dst,
                             std::size_t dstSize) {
    // Unlike decoding, a null source is no error here: nothing is taken and nothing written,
    // whatever units says.
    if (src == nullptr)
        return {0, 0};
    if (dst == nullptr)
        dstSize = 0;
    auto* bytes = static_cast<unsigned char*>(dst);
    switch (const int resolved = ResolveTextEncoding(encoding)) {
    case Codec::kUTF7:
        return Codec::EncodeUTF7(src, units, lossByte, bytes, dstSize);
    case Codec::kUTF8:
        return Codec::EncodeUTF8(src, units, lossByte, bytes, dstSize);
    case Codec::kUTF16LE:
    case Codec::kUTF16BE:
        return Codec::EncodeUTF16(resolved == Codec::kUTF16BE, src, units, lossByte, bytes, dstSize);
    case Codec::kUTF32LE:
    case Codec::kUTF32BE:
        return Codec::EncodeUTF32(resolved == Codec::kUTF32BE, src, units, lossByte, bytes, dstSize);
    case -1:
        return {0, 0};
    default:
        // The last argument is false because a zero unit is an ordinary character here; units
        // alone sets the end.
        return Codec::EncodeSingleByte(resolved, src, units, lossByte, bytes, dstSize, false);
    }
}

EncodeResult EncodeFromUTF16ToZero(int encoding, const char16_t* src, std::size_t units, char lossByte,
                                   void* dst, std::size_t dstSize) {
    if (src == nullptr)
        return {0, 0};
    const int resolved = ResolveTextEncoding(encoding);
    // The range test relies on the four single-byte encodings having consecutive numbers, 100 to
    // 103. They look for the zero while encoding, which spares a separate pass over the text.
    if (resolved >= Codec::kASCII && resolved <= Codec::kISOLatin1)
        return Codec::EncodeSingleByte(resolved, src, units, lossByte, static_cast<unsigned char*>(dst),
                                       dst == nullptr ? 0 : dstSize, true);
    // Without a zero, find returns npos, the largest size_t, and min keeps units. For the four
    // units a, b, 0, c the end is 2, so the zero itself is not encoded.
    const std::size_t end = std::min(units, std::u16string_view(src, units).find(u'\0'));
    // Only UTF encodings and invalid numbers get here, since the default resolves to a single-byte
    // one. Resolving again therefore gives the same answer, and an invalid number returns {0, 0}.
    return EncodeFromUTF16(encoding, src, end, lossByte, dst, dstSize);
}

} // namespace Platform
