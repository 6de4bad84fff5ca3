// The single-byte codecs' AVX2 and SSSE3 paths: ISO-8859-1 widened, and
// the bytes from 0x80 of another encoding looked up in vector registers:
// the 128 units of the upper half, split into the low and the high byte of
// each and into eight rows of sixteen, are picked with a byte shuffle per
// row, thirty-two bytes at a time (sixteen with SSSE3). Only the rows whose
// bytes are not their own units are looked in (Windows-1252's first two,
// 0x80 to 0x9F); the bytes of the rows after them are widened, and every
// block is handled the same way, whatever mix of letters and punctuation it
// holds. A table that needs all eight rows (Mac Roman) takes more shuffles
// than the lookup by pairs (SingleBytePairs.hpp) takes time. The undefined
// bytes are sought with two shuffles, by each half of a byte.
#pragma once

#include <cstddef>

namespace Platform::Codec::SingleByteLookup {

struct HighTable {
    alignas(16) unsigned char low[8][16];  // byte 0x80 + 16 r + c: low byte of its unit at [r][c]
    alignas(16) unsigned char high[8][16]; // and its high byte
    // The undefined bytes by their two halves: byte 0xHL is undefined when
    // undefinedByLow[L] and undefinedByHigh[H] share a bit (one bit for
    // each H from 8 up).
    alignas(16) unsigned char undefinedByLow[16];
    alignas(16) unsigned char undefinedByHigh[16];
    // Rows 0 to rows - 1 are looked in; the bytes from 0x80 + 16 rows are
    // their own units.
    int rows;
};

// From the units of bytes 0x80 to 0xFF, 0 where a byte is undefined.
HighTable MakeHighTable(const char16_t (&units)[128]);

// Decode n bytes into n units for a table of at most two looked-up rows, n
// a multiple of 32 (AVX2; with stream, past the cache, dst aligned to
// sixteen bytes) or of 16 (SSSE3). False when a byte is undefined; dst then
// holds anything. Each only for a processor that has it.
bool DecodeAvx2(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst, bool stream);
bool DecodeSsse3(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst);

// Widens n bytes into n units (ISO-8859-1's decoding), n a multiple of 32;
// with stream, past the cache (dst aligned to thirty-two bytes). Only for a
// processor with AVX2.
void WidenAvx2(const unsigned char* src, std::size_t n, char16_t* dst, bool stream);

// Whether one of src[0..n) is undefined, n a multiple of 32 (AVX2) or 16
// (SSSE3); each only for a processor that has it.
bool AnyUndefinedAvx2(const HighTable& table, const unsigned char* src, std::size_t n);
bool AnyUndefinedSsse3(const HighTable& table, const unsigned char* src, std::size_t n);

} // namespace Platform::Codec::SingleByteLookup
