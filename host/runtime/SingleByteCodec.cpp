// ASCII, Mac Roman, Windows-1252 and ISO-8859-1: one byte is one character.
// Bytes below 0x80 are ASCII in all four; the tables give the upper half.
#include "AsciiRuns.hpp"
#include "TextCodecFamilies.hpp"

#include <array>

namespace Platform::Codec {

namespace {

// 0 marks a byte the encoding does not define.
const char16_t kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // F8
};

// 81, 8D, 8F, 90 and 9D are undefined; A0 to FF are ISO-8859-1.
const char16_t kWindowsLatin1C1[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98
};

// Both directions of one encoding. Decoding indexes high with the byte less 0x80, while encoding
// indexes encode directly with the UTF-16 unit, so neither direction has to search.
struct SingleByteTable {
    char16_t high[128];                      // byte 0x80 + i decodes to high[i]; 0: undefined
    std::array<unsigned char, 65536> encode; // unit to byte; 0: not representable (unit 0 aside)
};

// Fills high first and then derives encode from it, so the two directions cannot disagree. For
// Windows-1252, byte 0x80 gives i = 0 and unit 0x20AC, and the last loop then stores 0x80 at
// encode[0x20AC].
SingleByteTable MakeTable(int encoding) {
    SingleByteTable t{};
    for (int i = 0; i < 128; ++i) {
        char16_t u = 0;
        // ASCII matches none of these cases, so its upper half stays 0 and bytes from 0x80 up are
        // refused on decoding. Windows-1252 takes its own table for i below 32 (bytes 80 to 9F)
        // and the Latin-1 formula from i = 32 (byte A0) on.
        if (encoding == kMacRoman)
            u = kMacRomanHigh[i];
        else if (encoding == kISOLatin1 || (encoding == kWindowsLatin1 && i >= 32))
            u = static_cast<char16_t>(0x80 + i);
        else if (encoding == kWindowsLatin1)
            u = kWindowsLatin1C1[i];
        t.high[i] = u;
    }
    // Starts at 1 because the value-initialised table already maps unit 0 to byte 0.
    for (int b = 1; b < 0x80; ++b)
        t.encode[b] = static_cast<unsigned char>(b);
    // Undefined bytes are skipped; otherwise they would overwrite the entry of unit 0.
    for (int i = 0; i < 128; ++i)
        if (t.high[i] != 0)
            t.encode[t.high[i]] = static_cast<unsigned char>(0x80 + i);
    return t;
}

// All four tables are built on the first call, whichever encoding it asks for, and are kept for
// the rest of the process, so the returned reference stays valid. The default case serves
// ISO-8859-1 and whatever other number is passed.
const SingleByteTable& TableFor(int encoding) {
    static const SingleByteTable ascii = MakeTable(kASCII);
    static const SingleByteTable macRoman = MakeTable(kMacRoman);
    static const SingleByteTable windows = MakeTable(kWindowsLatin1);
    static const SingleByteTable latin1 = MakeTable(kISOLatin1);
    switch (encoding) {
    case kASCII:
        return ascii;
    case kMacRoman:
        return macRoman;
    case kWindowsLatin1:
        return windows;
    default:
        return latin1;
    }
}

} // namespace

// Returns the number of units the whole input needs, which is n since one byte gives one unit, or
// -1 at an undefined byte. A null or short dst does not stop the scan: the bytes beyond it are
// still checked, and the result still tells the full size. After -1, dst may already hold the
// units decoded before the bad byte.
long DecodeSingleByte(int encoding, const unsigned char* src, std::size_t n, char16_t* dst,
                      std::size_t dstUnits) {
    const SingleByteTable& table = TableFor(encoding);
    std::size_t i = 0;
    while (i < n) {
        if (dst != nullptr && i < dstUnits) {
            // The run is limited by both the input left and the space left. The same index i
            // serves src and dst because the two advance in step.
            const std::size_t limit = (n < dstUnits ? n : dstUnits) - i;
            i += WidenAsciiRun(src + i, limit, dst + i);
        } else {
            i += AsciiByteRun(src + i, n - i);
        }
        if (i >= n)
            break;
        const unsigned char b = src[i];
        // With ten ASCII bytes and dstUnits 4, the widening stops at i = 4 on a byte that is still
        // ASCII. Going round again takes the counting branch for the other six; without this test
        // the index b - 0x80 below would be out of range.
        if (b < 0x80) // only when dst ran out mid-run
            continue;
        const char16_t u = table.high[b - 0x80];
        if (u == 0)
            return -1;
        if (dst != nullptr && i < dstUnits)
            dst[i] = u;
        ++i;
    }
    return static_cast<long>(n);
}

// Stops at the first unit it cannot place, either because dst is full or because the encoding
// lacks the character and lossByte is 0. A null dst only measures, and dstSize is then ignored.
EncodeResult EncodeSingleByte(int encoding, const char16_t* src, std::size_t units, char lossByte,
                              unsigned char* dst, std::size_t dstSize) {
    const SingleByteTable& table = TableFor(encoding);
    const bool measuring = dst == nullptr;
    std::size_t i = 0, out = 0;
    while (i < units) {
        if (measuring) {
            const std::size_t run = AsciiUnitRun(src + i, units - i);
            i += run;
            out += run;
        } else {
            // Cannot wrap below zero: out grows by at most room here, and by one below only after
            // the check that space is left.
            const std::size_t room = dstSize - out;
            const std::size_t run = NarrowAsciiRun(src + i, units - i < room ? units - i : room, dst + out);
            i += run;
            out += run;
        }
        if (i >= units)
            break;
        const char16_t u = src[i];
        if (!measuring && out >= dstSize)
            break;
        unsigned char b = table.encode[u];
        std::size_t taken = 1;
        // A table value of 0 means not representable, except for unit 0, whose byte really is 0.
        if (b == 0 && u != 0) {
            if (lossByte == 0)
                break;
            b = static_cast<unsigned char>(lossByte);
            // A surrogate pair is one character and gets one loss byte.
            if (IsHighSurrogate(u) && i + 1 < units && IsLowSurrogate(src[i + 1]))
                taken = 2;
        }
        if (!measuring)
            dst[out] = b;
        ++out;
        i += taken;
    }
    // Units consumed and bytes produced, or needed when measuring. A first value below units tells
    // the caller where encoding stopped.
    return {i, out};
}

} // namespace Platform::Codec
