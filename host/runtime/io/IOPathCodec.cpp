/*
 * Converts between UTF-16 path text and file-system bytes in both directions. Decode walks the
 * bytes with SequenceLength and turns a byte that starts no well-formed sequence into the unit
 * 0xDC00 plus its value; Encode turns such units back into single bytes and passes other
 * characters to PutUTF8. Both sides must agree on EscapeBase, or a file name would not survive the
 * round trip.
 */
#include "io/IOPathCodec.hpp"

#include <vector>

namespace IO {
namespace PathCodec {

namespace {

constexpr unsigned EscapeBase = 0xDC00;

bool IsTrail(unsigned char b, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return b >= lo && b <= hi;
}

// Length of the well-formed sequence at p (at most n bytes), 0 when none.
std::size_t SequenceLength(const unsigned char* p, std::size_t n, char32_t* cp) {
    const unsigned char b = p[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    std::size_t len;
    // The second byte's range is narrowed for four lead bytes: 0xE0 and 0xF0 would otherwise allow
    // overlong forms, 0xED surrogates, and 0xF4 values above U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        len = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else
        return 0;
    if (n < len || !IsTrail(p[1], lo, hi))
        return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (!IsTrail(p[i]))
            return 0;
    // The mask keeps the lead byte's payload: for C3 A9, 0x7F >> 2 is 0x1F, leaving 3, and (3 <<
    // 6) | 0x29 gives U+00E9.
    char32_t v = b & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i)
        v = (v << 6) | (p[i] & 0x3F);
    *cp = v;
    return len;
}

void PutUTF8(char32_t cp, std::string* out) {
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool Encode(const GS::UniString& text, std::string* bytes) {
    // Built aside and swapped in at the end, so a failing call leaves bytes untouched.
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
            // ++i consumes the low half as well: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200,
            // that is U+1F600.
            const unsigned low = text[++i];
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
    units.reserve(count);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < count) {
        char32_t cp = 0;
        const std::size_t len = SequenceLength(p + i, count - i, &cp);
        if (len == 0) {
            // One byte is escaped at a time and decoding resumes at the next: FF 41 becomes DCFF
            // 0041. The byte is at least 0x80 here, since lower ones are sequences of length 1.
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
