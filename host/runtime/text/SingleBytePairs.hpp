// Large texts of a single-byte encoding decoded two bytes a lookup: a table
// of the two units of every pair of bytes (256 KiB), made at the first
// large text of the encoding. It costs the same for any mix of letters,
// punctuation and ASCII, with no branch on the bytes, where a vector lookup
// of the whole upper half would take more byte shuffles than the processor
// makes in the time (below AVX2, or for an encoding whose every byte from
// 0x80 is another character, such as Mac Roman).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Codec {

class SingleBytePairs {
public:
    // From every byte's unit, 0 for an undefined byte (byte 0 aside).
    explicit SingleBytePairs(const char16_t (&units)[256]);

    // Decodes n bytes into n units, n a multiple of 16; false when a byte
    // is undefined (dst then holds anything).
    bool Decode(const unsigned char* src, std::size_t n, char16_t* dst) const;

private:
    std::vector<std::uint32_t> pairs_; // bytes a, b (b << 8 | a): unit of a | unit of b << 16
    // The unit an undefined byte gets here: a bit no defined unit has, so
    // that one OR over the output finds it; 0 when every byte is defined.
    std::uint16_t poison_ = 0;
    bool checkFirst_ = false; // no such bit: the bytes are checked before
    std::vector<bool> undefined_;
};

} // namespace Platform::Codec
