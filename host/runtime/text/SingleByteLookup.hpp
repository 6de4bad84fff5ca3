// The bytes from 0x80 of a single-byte encoding looked up in vector
// registers, thirty-two at a time with AVX2: the 128 units of the upper
// half, split into the low and the high byte of each and into eight rows of
// sixteen, are picked with a byte shuffle per row. (With SSE4.1, sixteen at
// a time, the same lookup costs more than a table read byte by byte.)
#pragma once

#include <cstddef>

namespace Platform::Codec::SingleByteLookup {

struct HighTable {
    alignas(16) unsigned char low[8][16];  // byte 0x80 + 16 r + c: low byte of its unit at [r][c]
    alignas(16) unsigned char high[8][16]; // and its high byte
};

// From the units of bytes 0x80 to 0xFF, 0 where a byte is undefined.
HighTable MakeHighTable(const char16_t (&units)[128]);

// Decodes n bytes, n a multiple of 32, into n units, with ordinary stores
// (streaming ones, which help a plain widening, slow this one down). False
// when a byte is undefined; dst then holds anything. Only for a processor
// with AVX2.
bool DecodeAvx2(const HighTable& table, const unsigned char* src, std::size_t n, char16_t* dst);

} // namespace Platform::Codec::SingleByteLookup
