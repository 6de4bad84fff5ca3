// UTF-16 in either byte order. Units pass as they are, lone surrogates
// included; only an odd byte count is invalid.
#include "text/TextCodecFamilies.hpp"

#include <cstring>

namespace Platform::Codec {

namespace {
inline char16_t Swap(char16_t u) {
    return static_cast<char16_t>((u >> 8) | (u << 8));
}
} // namespace

long DecodeUTF16(bool bigEndian, const unsigned char* src, std::size_t n, char16_t* dst,
                 std::size_t dstUnits) {
    if (n % 2 != 0)
        return -1;
    const std::size_t units = n / 2;
    if (dst != nullptr) {
        const std::size_t k = units < dstUnits ? units : dstUnits;
        std::memcpy(dst, src, k * 2);
        if (bigEndian)
            for (std::size_t i = 0; i < k; ++i)
                dst[i] = Swap(dst[i]);
    }
    return static_cast<long>(units);
}

EncodeResult EncodeUTF16(bool bigEndian, const char16_t* src, std::size_t units, char /*lossByte*/,
                         unsigned char* dst, std::size_t dstSize) {
    if (dst == nullptr)
        return {units, units * 2};
    std::size_t k = units < dstSize / 2 ? units : dstSize / 2;
    // A surrogate pair is one character: it goes whole or not at all.
    if (k < units && k > 0 && IsHighSurrogate(src[k - 1]) && IsLowSurrogate(src[k]))
        --k;
    if (bigEndian) {
        for (std::size_t i = 0; i < k; ++i) {
            dst[2 * i] = static_cast<unsigned char>(src[i] >> 8);
            dst[2 * i + 1] = static_cast<unsigned char>(src[i]);
        }
    } else {
        std::memcpy(dst, src, k * 2);
    }
    return {k, k * 2};
}

} // namespace Platform::Codec
