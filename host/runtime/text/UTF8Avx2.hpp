// UTF-8 with AVX2: the same contracts as the UTF-8 codec's own functions,
// thirty-two bytes or sixteen units at a time. Only for a processor with
// AVX2 and POPCNT.
#pragma once

#include "platform/text/TextCodec.hpp"

#include <cstddef>

namespace Platform::Codec::Avx2 {

// Units of the text, or -1 when any of it is invalid.
long CountUTF8(const unsigned char* s, std::size_t n);
// As CountUTF8, writing at most dstUnits units.
long DecodeUTF8(const unsigned char* s, std::size_t n, char16_t* dst, std::size_t dstUnits);
EncodeResult EncodeUTF8(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                        std::size_t dstSize);

} // namespace Platform::Codec::Avx2
