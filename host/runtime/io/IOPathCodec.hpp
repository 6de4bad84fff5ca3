// Path text (UTF-16) to the file system's bytes (UTF-8) and back, lossless for
// every byte string: bytes that do not begin a well-formed UTF-8 sequence
// travel as the lone units U+DC80..U+DCFF.
#pragma once

#include "GSRoot.hpp"

#include <cstddef>
#include <string>

namespace IO {
namespace PathCodec {

// False when a unit has no byte form: the zero unit, or a lone surrogate
// outside U+DC80..U+DCFF.
bool Encode(const GS::UniString& text, std::string* bytes);
GS::UniString Decode(const char* bytes, std::size_t count);

} // namespace PathCodec
} // namespace IO
