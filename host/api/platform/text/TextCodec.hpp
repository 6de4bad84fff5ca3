// Conversion between UTF-16 text and the byte encodings the kit names.
// Encodings are identified by the kit's own numbers: 2 (the application's
// default 8-bit encoding), 10 UTF-7, 11 UTF-8, 12/13 UTF-16 LE/BE,
// 14/15 UTF-32 LE/BE, 100 ASCII, 101 Mac Roman, 102 Windows-1252,
// 103 ISO-8859-1. Every other number from 2 upwards converts like 2.
//
// What each encoding takes as valid:
// - UTF-8 is strict: no overlong forms, encoded surrogates, values above
//   U+10FFFF, stray or missing continuation bytes.
// - UTF-7 writes letters, digits, '(),-./:?, space, tab, CR and LF as they
//   are, "+" as "+-", everything else in base64, and ends every shift with
//   "-"; reading it, 8-bit bytes, an empty or unfinished shift, leftover
//   bits and lone surrogates are invalid.
// - ASCII refuses every byte from 0x80; Windows-1252 the five bytes it
//   leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
// - Mac Roman is Apple's table (0xC6 is U+2206, 0xF0 U+F8FF), which glibc's
//   MACINTOSH differs from at those two bytes.
// The vector paths (AVX2, else SSE4.1, else none) are chosen at run time
// and give the same answers as the scalar path; the environment variable
// ORVA_TEXT_SIMD, read once, narrows the choice: 0 none, sse at most SSE4.1,
// avx2 at most AVX2.
#pragma once

#include <cstddef>

namespace Platform {

// Encoding 2, the application's default 8-bit encoding, and 11, UTF-8: the
// two the host itself converts with.
enum : int { kDefaultTextEncoding = 2, kUTF8TextEncoding = 11 };

// The encoding that encoding 2 stands for: 103 (ISO-8859-1) unless
// configured to 101 (Mac Roman). Either way every byte is one character.
// The environment variable ORVA_TEXT_ENCODING=macroman (or 101), read once
// at first use, configures Mac Roman for the process.
int ApplicationTextEncoding();
// Accepts 101 or 103; any other value is refused (returns false).
bool SetApplicationTextEncoding(int encoding);

// The concrete encoding a kit number converts as (2 and unknown numbers
// resolve to ApplicationTextEncoding()); -1 for numbers below 2.
int ResolveTextEncoding(int encoding);

// Decodes srcBytes bytes into UTF-16 units in the machine's order. Decoding
// fails as a whole on any invalid input: the result is then -1 and nothing
// is promised about dst. Otherwise the result is the number of units the
// text has; with dst null only that number is computed, else at most
// dstUnits are written and a result above dstUnits means dst was too small.
// A byte-order mark in the input is decoded as the character U+FEFF.
// UTF-16 input is taken unit by unit, lone surrogates included; an odd byte
// count is invalid, as is UTF-32 that is not a multiple of four bytes or
// holds surrogates or values above U+10FFFF.
long DecodeToUTF16(int encoding, const void* src, std::size_t srcBytes, char16_t* dst, std::size_t dstUnits);

struct EncodeResult {
    std::size_t unitsConverted; // UTF-16 units of the source that were encoded
    std::size_t bytesUsed;      // bytes they took
};

// Encodes UTF-16 units into the encoding, never with a byte-order mark.
// Stops at the first character that does not fit in dstSize bytes or,
// with lossByte 0, cannot be represented; with a lossByte, characters that
// cannot be represented become that byte. With dst null nothing is written
// and dstSize is ignored (measuring). A lone surrogate is copied as it is
// into the UTF-16 encodings and cannot be represented in any other. A
// surrogate pair is one character: it gets one loss byte, and goes into a
// destination whole or not at all. In UTF-32 the loss byte is written as the
// character of that value.
EncodeResult EncodeFromUTF16(int encoding, const char16_t* src, std::size_t units, char lossByte, void* dst,
                             std::size_t dstSize);

// As EncodeFromUTF16, for a text that ends before its first zero unit (or
// after `units` units when it has none): unitsConverted counts from the
// start and never passes the zero unit. The single-byte encodings find the
// end while they encode, in one pass over the units.
EncodeResult EncodeFromUTF16ToZero(int encoding, const char16_t* src, std::size_t units, char lossByte,
                                   void* dst, std::size_t dstSize);

} // namespace Platform
