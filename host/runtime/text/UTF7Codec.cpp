// UTF-7: the directly encoded characters of the mail-safe set as they are,
// "+" as "+-", everything else as modified base64 of big-endian UTF-16
// between "+" and "-". Decoding also accepts every other ASCII byte as a
// direct character; bytes from 0x80, an empty or unfinished shift, leftover
// non-zero bits and lone surrogates are invalid.
#include "text/TextCodecFamilies.hpp"

#include <cstdint>

namespace Platform::Codec {

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kBase64. The -1 for any other byte is what ends a shift sequence in DecodeUTF7.
inline int Base64Value(unsigned char b) {
    if (b >= 'A' && b <= 'Z')
        return b - 'A';
    if (b >= 'a' && b <= 'z')
        return b - 'a' + 26;
    if (b >= '0' && b <= '9')
        return b - '0' + 52;
    if (b == '+')
        return 62;
    if (b == '/')
        return 63;
    return -1;
}

// Letters, digits, ' ( ) , - . / : ? and space, tab, CR, LF.
inline bool IsDirect(char32_t u) {
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '\'':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case '?':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
        return true;
    default:
        return false;
    }
}

// Bytes of a shift sequence holding k units: "+", the base64 digits, "-".
inline std::size_t ShiftBytes(std::size_t k) {
    // Sixteen bits per unit, rounded up to whole six-bit digits, plus the two marks: one unit
    // takes 3 digits and 5 bytes, three units take 8 digits and 10 bytes.
    return 2 + (16 * k + 5) / 6;
}

// Counts every unit but stores just those that fit, so DecodeUTF7 runs the same way with a null
// dst, a short one or one that is large enough.
class UnitSink {
public:
    UnitSink(char16_t* dst, std::size_t dstUnits) : dst_(dst), dstUnits_(dstUnits) {}
    void Put(char16_t u) {
        if (dst_ != nullptr && count_ < dstUnits_)
            dst_[count_] = u;
        ++count_;
    }
    std::size_t Count() const { return count_; }

private:
    char16_t* dst_;
    std::size_t dstUnits_;
    std::size_t count_ = 0;
};

} // namespace

long DecodeUTF7(const unsigned char* s, std::size_t n, char16_t* dst, std::size_t dstUnits) {
    UnitSink sink(dst, dstUnits);
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b >= 0x80)
            return -1;
        ++i;
        if (b != '+') {
            sink.Put(b);
            continue;
        }
        // Has to come before the digit loop: "-" is no base64 digit, so "+-" would otherwise be
        // rejected as an empty shift.
        if (i < n && s[i] == '-') {
            sink.Put('+');
            ++i;
            continue;
        }
        // bits holds the nbits bits not yet turned into a unit; high holds a high surrogate
        // waiting for its partner, with 0 meaning none.
        std::uint32_t bits = 0;
        int nbits = 0;
        std::size_t digits = 0;
        char16_t high = 0;
        for (int v; i < n && (v = Base64Value(s[i])) >= 0; ++i, ++digits) {
            bits = (bits << 6) | static_cast<std::uint32_t>(v);
            nbits += 6;
            if (nbits < 16)
                continue;
            nbits -= 16;
            // For "+AGE-" the digits 0, 6 and 4 make 18 bits of value 388; dropping the lowest two
            // gives 0x61, the letter a, and two zero bits stay behind.
            const auto u = static_cast<char16_t>(bits >> nbits);
            bits &= (1u << nbits) - 1;
            if (high != 0) {
                if (!IsLowSurrogate(u))
                    return -1;
                sink.Put(high);
                sink.Put(u);
                high = 0;
            } else if (IsHighSurrogate(u)) {
                high = u;
            } else if (IsLowSurrogate(u)) {
                return -1;
            } else {
                sink.Put(u);
            }
        }
        // Whole units leave 0, 2 or 4 padding bits, so six or more mean a surplus digit or a unit
        // cut short. A high surrogate still waiting here has lost its partner.
        if (digits == 0 || high != 0 || nbits >= 6 || bits != 0)
            return -1;
        // The "-" belongs to the shift and is swallowed. Any other byte also ends the shift but is
        // left for the outer loop, so "+AGE." decodes to "a.".
        if (i < n && s[i] == '-')
            ++i;
    }
    return static_cast<long>(sink.Count());
}

EncodeResult EncodeUTF7(const char16_t* src, std::size_t units, char lossByte, unsigned char* dst,
                        std::size_t dstSize) {
    const bool measuring = dst == nullptr;
    auto fits = [&](std::size_t out, std::size_t bytes) { return measuring || out + bytes <= dstSize; };
    std::size_t i = 0, out = 0;
    while (i < units) {
        const char32_t u = src[i];
        if (IsDirect(u)) {
            if (!fits(out, 1))
                break;
            if (!measuring)
                dst[out] = static_cast<unsigned char>(u);
            ++out;
            ++i;
            continue;
        }
        if (u == '+') {
            if (!fits(out, 2))
                break;
            if (!measuring) {
                dst[out] = '+';
                dst[out + 1] = '-';
            }
            out += 2;
            ++i;
            continue;
        }
        // The run of characters that go into one shift sequence.
        std::size_t k = 0;
        // Tells a run stopped by lack of room from one stopped by a character that does not belong
        // in it; with k still 0 the two would look alike below.
        bool full = false;
        while (i + k < units) {
            const char32_t v = src[i + k];
            if (IsDirect(v) || v == '+')
                break;
            std::size_t w = 1;
            if (IsHighSurrogate(v) && i + k + 1 < units && IsLowSurrogate(src[i + k + 1]))
                w = 2;
            else if (IsSurrogate(v))
                break;
            // Prices the whole sequence with its closing "-" before taking the character, so a
            // started shift can always be finished. With 8 bytes left, two units fit exactly and a
            // third, needing 10 in all, is refused.
            if (!fits(out, ShiftBytes(k + w))) {
                full = true;
                break;
            }
            k += w;
        }
        if (k > 0) {
            if (!measuring) {
                unsigned char* p = dst + out;
                *p++ = '+';
                std::uint32_t bits = 0;
                int nbits = 0;
                for (std::size_t j = 0; j < k; ++j) {
                    // At most 4 bits are carried over from the unit before, so bits never holds
                    // more than 20.
                    bits = (bits << 16) | src[i + j];
                    nbits += 16;
                    while (nbits >= 6) {
                        nbits -= 6;
                        *p++ = static_cast<unsigned char>(kBase64[(bits >> nbits) & 0x3F]);
                    }
                    bits &= (1u << nbits) - 1;
                }
                // The last digit is filled up with zero bits, which DecodeUTF7 insists on. For
                // 0x0061 the digits A and G leave the bits 0001, which become 000100, the digit E.
                if (nbits > 0)
                    *p++ = static_cast<unsigned char>(kBase64[(bits << (6 - nbits)) & 0x3F]);
                *p++ = '-';
            }
            out += ShiftBytes(k);
            i += k;
        }
        // Must precede the test for k == 0, or a character that merely lacks room would be
        // replaced by the loss byte. What was written so far is a closed sequence, and i marks the
        // first unit not encoded.
        if (full)
            break;
        if (k == 0) {
            // A lone surrogate: not a character UTF-7 can hold.
            if (lossByte == 0 || !fits(out, 1))
                break;
            if (!measuring)
                dst[out] = static_cast<unsigned char>(lossByte);
            ++out;
            ++i;
        }
    }
    return {i, out};
}

} // namespace Platform::Codec
