// The codec families behind Platform::DecodeToUTF16 and
// Platform::EncodeFromUTF16. Each keeps the contract of TextCodec.hpp:
// decoders validate the whole input (result -1 when anything is invalid) and
// return the number of units of the text, writing at most dstUnits; encoders
// stop at the first character that does not fit or, with lossByte 0, cannot
// be represented.
#pragma once

#include "platform/text/TextCodec.hpp"

#include <cstddef>

namespace Platform::Codec {

// Encoding numbers of the concrete encodings (the kit's numbers).
enum : int {
    kUTF7 = 10,
    kUTF8 = 11,
    kUTF16LE = 12,
    kUTF16BE = 13,
    kUTF32LE = 14,
    kUTF32BE = 15,
    kASCII = 100,
    kMacRoman = 101,
    kWindowsLatin1 = 102,
    kISOLatin1 = 103
};

// ASCII, Mac Roman, Windows-1252 and ISO-8859-1. With toZero the text ends
// before its first zero unit.
long DecodeSingleByte(int encoding, const unsigned char* src, std::size_t n, char16_t* dst,
                      std::size_t dstUnits);
EncodeResult EncodeSingleByte(int encoding, const char16_t* src, std::size_t units, char lossByte,
                              unsigned char* dst, std::size_t dstSize, bool toZero);

long DecodeUTF8(const unsigned char* src, std::size_t n, char16_t* dst, std::size_t dstUnits);
EncodeResult EncodeUTF8(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                        std::size_t dstSize);

// An odd number of bytes is invalid input.
long DecodeUTF16(bool bigEndian, const unsigned char* src, std::size_t n, char16_t* dst,
                 std::size_t dstUnits);
EncodeResult EncodeUTF16(bool bigEndian, const char16_t* src, std::size_t units, char lossByte,
                         unsigned char* dst, std::size_t dstSize);

// A byte count that is not a multiple of four, a surrogate or a value above
// U+10FFFF is invalid input.
long DecodeUTF32(bool bigEndian, const unsigned char* src, std::size_t n, char16_t* dst,
                 std::size_t dstUnits);
EncodeResult EncodeUTF32(bool bigEndian, const char16_t* src, std::size_t units, char lossByte,
                         unsigned char* dst, std::size_t dstSize);

long DecodeUTF7(const unsigned char* src, std::size_t n, char16_t* dst, std::size_t dstUnits);
EncodeResult EncodeUTF7(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                        std::size_t dstSize);

// Outputs from this size on are too large to stay in the cache: the vector
// paths write them with streaming stores, which skip reading the lines they
// fill.
constexpr std::size_t kStreamBytes = 4u << 20;

// Long texts come from memory: the vector paths ask for them this far ahead.
constexpr int kPrefetchBytes = 1024;

// Surrogate helpers shared by the Unicode codecs.
inline bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
inline bool IsSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

} // namespace Platform::Codec
