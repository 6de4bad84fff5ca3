/*
 * Decodes single-byte text through a table indexed by two adjacent bytes, so one load yields two
 * UTF-16 units. The constructor fills the table and picks a marker for undefined bytes; Decode
 * only reads them, ORs together all it writes and tests for the marker once at the end.
 */
#include "text/SingleBytePairs.hpp"

#include "text/TextCodecFamilies.hpp"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Platform::Codec {

SingleBytePairs::SingleBytePairs(const char16_t (&units)[256]) : pairs_(65536), undefined_(256) {
    std::uint16_t used = 0;
    bool anyUndefined = false;
    for (int b = 0; b < 256; ++b) {
        undefined_[b] = units[b] == 0 && b != 0;
        anyUndefined = anyUndefined || undefined_[b];
        used |= units[b];
    }
    if (anyUndefined) {
        // The highest free bit wins: if the largest unit is 0x2122, bit 15 is free and poison_
        // becomes 0x8000.
        for (int bit = 15; bit >= 0 && poison_ == 0; --bit)
            if ((used & (1u << bit)) == 0)
                poison_ = static_cast<std::uint16_t>(1u << bit);
        checkFirst_ = poison_ == 0;
    }
    auto unit = [&](int b) -> std::uint32_t { return undefined_[b] ? poison_ : units[b]; };
    // The first byte in memory is the low half of a little-endian load: 0x41 0x42 gives p = 0x4241
    // and, with ASCII units, the entry 0x00420041.
    for (int p = 0; p < 65536; ++p)
        pairs_[p] = unit(p & 0xFF) | unit(p >> 8) << 16;
}

bool SingleBytePairs::Decode(const unsigned char* src, std::size_t n, char16_t* dst) const {
    // Without a marker an undefined byte decodes to 0, which the final test cannot see.
    if (checkFirst_)
        for (std::size_t i = 0; i < n; ++i)
            if (undefined_[src[i]])
                return false;
    const std::uint32_t* pairs = pairs_.data();
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < n; i += 16) {
#ifdef __SSE2__
        _mm_prefetch(reinterpret_cast<const char*>(src + i) + kPrefetchBytes, _MM_HINT_T0);
#endif
        std::uint64_t a, b;
        std::memcpy(&a, src + i, 8);
        std::memcpy(&b, src + i + 8, 8);
        const std::uint64_t w0 = pairs[a & 0xFFFF] | static_cast<std::uint64_t>(pairs[(a >> 16) & 0xFFFF])
                                                         << 32;
        const std::uint64_t w1 = pairs[(a >> 32) & 0xFFFF] | static_cast<std::uint64_t>(pairs[a >> 48]) << 32;
        const std::uint64_t w2 = pairs[b & 0xFFFF] | static_cast<std::uint64_t>(pairs[(b >> 16) & 0xFFFF])
                                                         << 32;
        const std::uint64_t w3 = pairs[(b >> 32) & 0xFFFF] | static_cast<std::uint64_t>(pairs[b >> 48]) << 32;
        seen |= w0 | w1 | w2 | w3;
        // One store each: gathered in a block first, they would reach the
        // destination through a load that waits for all four.
        std::memcpy(dst + i, &w0, 8);
        std::memcpy(dst + i + 4, &w1, 8);
        std::memcpy(dst + i + 8, &w2, 8);
        std::memcpy(dst + i + 12, &w3, 8);
    }
    // The product repeats the marker in all four units of a word; a zero poison_ makes the test
    // pass.
    return (seen & (poison_ * 0x0001000100010001ULL)) == 0;
}

} // namespace Platform::Codec
