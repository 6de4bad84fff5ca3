/*
 * Converts path text between UTF-16 units and bytes, one character at a time. Decode turns each
 * byte it cannot read as UTF-8 into a lone low surrogate, and Encode turns that unit back into the
 * byte, so a file name in another encoding survives the round trip.
 */
#include "io/IOPathCodec.hpp"

#include "text/UTF8Sequence.hpp"

#include <vector>

namespace IO {
namespace PathCodec {

namespace {

// Byte 0xE9 travels as U+DCE9, which is this base plus the byte.
constexpr unsigned EscapeBase = 0xDC00;

void PutUTF8(char32_t cp, std::string* out) {
    unsigned char bytes[4];
    out->append(reinterpret_cast<const char*>(bytes), Platform::Codec::EncodeScalar(cp, bytes));
}

} // namespace

// On false, bytes keeps its old content, as the result is swapped in only at the end.
bool Encode(const GS::UniString& text, std::string* bytes) {
    std::string out;
    out.reserve(text.GetLength());
    const std::size_t n = text.GetLength();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned u = text[i];
        if (u == 0)
            return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= n || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            const unsigned low = text[++i];
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            PutUTF8(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00), &out);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            if (u < EscapeBase + 0x80 || u > EscapeBase + 0xFF)
                return false;
            out.push_back(static_cast<char>(u - EscapeBase));
        } else {
            PutUTF8(u, &out);
        }
    }
    bytes->swap(out);
    return true;
}

GS::UniString Decode(const char* bytes, std::size_t count) {
    std::vector<GS::UniChar> units;
    // Enough for any input: a character never takes more units than bytes.
    units.reserve(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < count) {
        char32_t cp = 0;
        const std::size_t len = Platform::Codec::DecodeCharacter(p + i, count - i, cp);
        if (len == 0) {
            // Only one byte is consumed, so decoding resumes at the next: 41 FF 42 becomes U+0041
            // U+DCFF U+0042.
            units.push_back(static_cast<GS::UniChar>(EscapeBase + p[i]));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            units.push_back(static_cast<GS::UniChar>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<GS::UniChar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<GS::UniChar>(cp));
        }
        i += len;
    }
    return GS::UniString(units.data(), units.size());
}

} // namespace PathCodec
} // namespace IO
