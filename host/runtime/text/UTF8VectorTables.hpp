// What the UTF-8 vector paths (AVX2 and SSE4.1) share: the packing tables,
// built at compile time, and the error classes of the nibble-lookup
// validation.
#pragma once

namespace Platform::Codec::UTF8Vector {

struct Tables {
    // Left-packs the 16-bit lanes whose bit is set in the index.
    unsigned char packUnits[256][16];
    // Index: bit k set when unit k of four is at least 0x80, bit 4 + k when
    // at least 0x800. Left-packs the 1 to 3 bytes each unit's 32-bit lane
    // holds.
    unsigned char packBytes[256][16];
    // Index: bit k set when unit k of eight takes two bytes. Left-packs the
    // one or two bytes each unit's 16-bit lane holds.
    unsigned char packPairs[256][16];
};

constexpr Tables MakeTables() {
    Tables t{};
    for (int m = 0; m < 256; ++m) {
        for (int k = 0; k < 16; ++k) {
            t.packUnits[m][k] = 0x80;
            t.packBytes[m][k] = 0x80;
            t.packPairs[m][k] = 0x80;
        }
        int k = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if ((m & (1 << lane)) != 0) {
                t.packUnits[m][k++] = static_cast<unsigned char>(2 * lane);
                t.packUnits[m][k++] = static_cast<unsigned char>(2 * lane + 1);
            }
        }
        k = 0;
        for (int unit = 0; unit < 4; ++unit) {
            const int length = 1 + ((m >> unit) & 1) + ((m >> (4 + unit)) & 1);
            for (int b = 0; b < length; ++b)
                t.packBytes[m][k++] = static_cast<unsigned char>(4 * unit + b);
        }
        k = 0;
        for (int unit = 0; unit < 8; ++unit) {
            t.packPairs[m][k++] = static_cast<unsigned char>(2 * unit);
            if ((m & (1 << unit)) != 0)
                t.packPairs[m][k++] = static_cast<unsigned char>(2 * unit + 1);
        }
    }
    return t;
}

alignas(64) inline constexpr Tables kTables = MakeTables();

// Error classes of a byte pair (the byte before, this byte).
constexpr unsigned char kTooShort = 1 << 0;  // lead then no continuation
constexpr unsigned char kTooLong = 1 << 1;   // ASCII then continuation
constexpr unsigned char kOverlong3 = 1 << 2; // E0 80..9F
constexpr unsigned char kTooLarge = 1 << 3;  // F4 90..BF, F5..FF
constexpr unsigned char kSurrogate = 1 << 4; // ED A0..BF
constexpr unsigned char kOverlong2 = 1 << 5; // C0, C1
constexpr unsigned char kTooLarge1000 = 1 << 6;
constexpr unsigned char kOverlong4 = 1 << 6; // F0 80..8F
constexpr unsigned char kTwoConts = 1 << 7;  // continuation then continuation
constexpr unsigned char kCarry = kTooShort | kTooLong | kTwoConts;

// The three lookup tables, by nibble: the high and low nibbles of the byte
// before, the high nibble of this byte.
constexpr unsigned char kByte1High[16] = {
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTwoConts,
    kTwoConts,
    kTwoConts,
    kTwoConts,
    kTooShort | kOverlong2,
    kTooShort,
    kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4,
};
constexpr unsigned char kByte1Low[16] = {
    kCarry | kOverlong3 | kOverlong2 | kOverlong4,
    kCarry | kOverlong2,
    kCarry,
    kCarry,
    kCarry | kTooLarge,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
    kCarry | kTooLarge | kTooLarge1000,
    kCarry | kTooLarge | kTooLarge1000,
};
constexpr unsigned char kByte2High[16] = {
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
};

// Whether a block of ASCII goes to memory past the cache: only when the
// output is large, and only in a run of such blocks that began at the start
// of a cache line, so that a line is not written partly past the cache and
// partly through it, which costs more than either (in mixed text, where
// blocks of ASCII come and go, nothing is streamed).
class StreamRun {
public:
    explicit StreamRun(bool large) : large_(large) {}
    // For a block of ASCII written at p.
    bool Take(const void* p) {
        on_ = large_ && (on_ || (reinterpret_cast<unsigned long>(p) & 63) == 0);
        return on_;
    }
    // For any other block.
    void Break() { on_ = false; }
    bool Used() const { return large_; }

private:
    bool large_;
    bool on_ = false;
};

// Bytes a decoding window of sixteen reads past its end.
constexpr unsigned long kLookahead = 3;

} // namespace Platform::Codec::UTF8Vector
