// Byte-order marks, UTF-8 validation and the detection of the encoding of
// raw text files.
#include "BW_String.hpp"
#include "BW_TextDecoding.hpp"

#include "Platform.hpp"

#include <cstring>

namespace {

typedef unsigned char Byte;

// Decodes exactly count bytes in enc into dst; no bytes make the empty string
// (a count of 0 would mean "up to the terminator" to the decoder).
void BW_StringDetect_Decode(BW_String& dst, const Byte* bytes, unsigned int count, BW_String::Encoding enc) {
    if (count == 0) {
        dst = "";
        return;
    }
    BW_String::CStringToBW_String(dst, reinterpret_cast<const char*>(bytes), count, enc, false);
}

} // namespace

bool BW_String::IsUTF8(const char* text, bool needMultiByte) {
    if (text == nullptr)
        return false;
    // A zero byte inside a sequence ends the text there, which cuts the
    // sequence off: the counted form then rejects it.
    const std::size_t n = std::strlen(text);
    if (n > 0xFFFFFFFFu)
        return false;
    return IsUTF8(text, static_cast<unsigned int>(n), needMultiByte);
}

bool BW_String::IsUTF8(const char* bytes, unsigned int byteCount, bool needMultiByte) {
    if (bytes == nullptr)
        return false;
    // The UTF-8 decoder's measure is the strict validator of Table 3-7 of
    // the Unicode Standard (zero bytes are ASCII), on the machine's vector
    // paths. Every multi-byte sequence makes fewer units than bytes, so the
    // units differ from the bytes exactly when there is one.
    const long units = Platform::DecodeToUTF16(Encoding_UTF8, bytes, byteCount, nullptr, 0);
    if (units < 0)
        return false;
    return !needMultiByte || static_cast<unsigned long>(units) != byteCount;
}

unsigned int BW_String::DetectBOM(const void* bytes, unsigned int byteCount, Encoding& found) {
    const Byte* b = static_cast<const Byte*>(bytes);
    if (b == nullptr || byteCount < 2)
        return 0;
    if (b[0] == 0xFE && b[1] == 0xFF) {
        found = Encoding_UTF16BE;
        return 2;
    }
    if (b[0] == 0xFF && b[1] == 0xFE) {
        if (byteCount >= 4 && b[2] == 0 && b[3] == 0) {
            found = Encoding_UTF32LE;
            return 4;
        }
        found = Encoding_UTF16LE;
        return 2;
    }
    if (byteCount < 3)
        return 0;
    const struct {
        Byte mark[3];
        Encoding enc;
    } threeByteMarks[] = {
        {{0x0E, 0xFE, 0xFF}, Encoding_Unsupported}, // SCSU
        {{0xEF, 0xBB, 0xBF}, Encoding_UTF8},
        {{0xF7, 0x64, 0x4C}, Encoding_Unsupported}, // UTF-1
        {{0xFB, 0xEE, 0x28}, Encoding_Unsupported}, // BOCU-1
    };
    for (const auto& m : threeByteMarks) {
        if (std::memcmp(b, m.mark, 3) == 0) {
            found = m.enc;
            return 3;
        }
    }
    if (byteCount < 4)
        return 0;
    if (b[0] == 0x2B && b[1] == 0x2F && b[2] == 0x76 &&
        (b[3] == 0x38 || b[3] == 0x39 || b[3] == 0x2B || b[3] == 0x2F)) {
        found = Encoding_UTF7;
        return b[3] == 0x38 && byteCount >= 5 && b[4] == 0x2D ? 5 : 4;
    }
    const struct {
        Byte mark[4];
        Encoding enc;
    } fourByteMarks[] = {
        {{0x84, 0x31, 0x95, 0x33}, Encoding_Unsupported}, // GB 18030
        {{0xDD, 0x73, 0x66, 0x73}, Encoding_Unsupported}, // UTF-EBCDIC
        {{0x00, 0x00, 0xFE, 0xFF}, Encoding_UTF32BE},
    };
    for (const auto& m : fourByteMarks) {
        if (std::memcmp(b, m.mark, 4) == 0) {
            found = m.enc;
            return 4;
        }
    }
    return 0;
}

BW_CString BW_String::GetBOM(Encoding enc) {
    static const struct {
        Encoding enc;
        unsigned int length;
        char bytes[4];
    } marks[] = {
        {Encoding_UTF8, 3, {'\xEF', '\xBB', '\xBF', 0}}, {Encoding_UTF16LE, 2, {'\xFF', '\xFE', 0, 0}},
        {Encoding_UTF16BE, 2, {'\xFE', '\xFF', 0, 0}},   {Encoding_UTF32LE, 4, {'\xFF', '\xFE', 0, 0}},
        {Encoding_UTF32BE, 4, {0, 0, '\xFE', '\xFF'}},
    };
    BW_CString result;
    result.encoding = enc;
    for (const auto& m : marks) {
        if (m.enc == enc) {
            char* bytes = new char[m.length];
            std::memcpy(bytes, m.bytes, m.length);
            result.Adopt(bytes, m.length, enc);
        }
    }
    return result;
}

BW_TextDecoding BW_TextDecoding_Detect(const char* bytes, unsigned int byteCount, bool detect,
                                       BW_String::Encoding fallback) {
    typedef BW_String S;
    // No buffer reads as an empty one.
    if (bytes == nullptr)
        byteCount = 0;
    const Byte* b = reinterpret_cast<const Byte*>(bytes);

    S::Encoding found = S::Encoding_None;
    const unsigned int bomLength = S::DetectBOM(b, byteCount, found);
    if (bomLength > 0)
        return {bomLength, found < 3 ? S::Encoding_Default : found, found};
    if (!detect)
        return {0, fallback < 3 ? S::Encoding_Default : fallback, fallback};

    if (byteCount % 4 == 0) {
        if (byteCount == 0)
            return {0, S::Encoding_UTF32LE, S::Encoding_UTF32LE};
        // Text of any other kind fails both at once, nearly always in its
        // first four bytes.
        bool littleEndian = true, bigEndian = true;
        for (unsigned int i = 0; i < byteCount && (littleEndian || bigEndian); i += 4) {
            const unsigned long value = b[i] | (b[i + 1] << 8) |
                                        (static_cast<unsigned long>(b[i + 2]) << 16) |
                                        (static_cast<unsigned long>(b[i + 3]) << 24);
            littleEndian = littleEndian && value < 0x110000;
            bigEndian = bigEndian && b[i] == 0 && b[i + 1] <= 0x10;
        }
        if (littleEndian || bigEndian) {
            const S::Encoding enc = littleEndian ? S::Encoding_UTF32LE : S::Encoding_UTF32BE;
            return {0, enc, enc};
        }
    }

    // Zero bytes at even and at odd places; text of one byte a character
    // has few or none, so they are sought rather than every byte looked at.
    unsigned int evenZeros = 0, oddZeros = 0;
    for (const Byte* z = b; (z = static_cast<const Byte*>(std::memchr(z, 0, byteCount - (z - b)))) != nullptr;
         ++z)
        ++((z - b) % 2 == 0 ? evenZeros : oddZeros);
    const double e = 2.0 * evenZeros / byteCount;
    const double o = 2.0 * oddZeros / byteCount;
    S::Encoding enc = S::Encoding_None;
    if (e < 0.2 && o > 0.6)
        enc = S::Encoding_UTF16LE;
    else if (e > 0.6 && o < 0.2)
        enc = S::Encoding_UTF16BE;
    else if (S::IsUTF8(bytes, byteCount, false))
        enc = S::Encoding_UTF8;
    return {0, enc == S::Encoding_None ? S::Encoding_Default : enc, enc};
}

BW_String::Encoding BW_String::TextToString(BW_String& dst, const char* bytes, unsigned int byteCount,
                                            bool detect, Encoding fallback) {
    if (bytes == nullptr)
        byteCount = 0;
    const BW_TextDecoding how = BW_TextDecoding_Detect(bytes, byteCount, detect, fallback);
    BW_StringDetect_Decode(dst, reinterpret_cast<const Byte*>(bytes) + how.markBytes,
                           byteCount - how.markBytes, how.decodeAs);
    return how.found;
}
