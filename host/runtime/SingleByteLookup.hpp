// The bytes from 0x80 of a single-byte encoding looked up in vector
// registers: the 128 units of the upper half, split into the low and the
// high byte of each and into eight rows of sixteen, are picked with a byte
// shuffle per row. SSE4.1 takes sixteen bytes at a time, AVX2 thirty-two.
#pragma once

#include <cstddef>

namespace Platform::Codec::SingleByteLookup {

struct HighTable {
    alignas(16) unsigned char low[8][16];  // byte 0x80 + 16 r + c: low byte of its unit at [r][c]
    alignas(16) unsigned char high[8][16]; // and its high byte
};

// From the units of bytes 0x80 to 0xFF, 0 where a byte is undefined.
HighTable MakeHighTable(const char16_t (&units)[128]);

// Decode n bytes, n a multiple of 16 (SSE4.1) or 32 (AVX2), into n units.
// With stream the units go to memory past the cache, and dst must be aligned
// to sixteen bytes. False when a byte is undefined; dst then holds anything.
// Only for a processor with SSE4.1, or AVX2.
bool DecodeSse(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst, bool stream);
bool DecodeAvx2(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst, bool stream);

} // namespace Platform::Codec::SingleByteLookup
