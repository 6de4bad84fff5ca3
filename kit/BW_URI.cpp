/*
 * Builds the ASCII form of an address in one pass over its UTF-16 units. Each character becomes a
 * piece, either the ASCII unit itself or the escapes of its UTF-8 bytes. A piece is added whole or
 * not at all, which keeps the byte limit from splitting a character's escapes.
 */
#include "BW_URI.hpp"

#include <string>

namespace {

void BW_URI_AppendEscaped(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// The escapes of one character beyond ASCII: its UTF-8 bytes, escaped.
std::string BW_URI_Escapes(unsigned long c) {
    // The lead byte takes the top bits and each later byte six more: 0x20AC gives E2, 82 and AC,
    // so "%E2%82%AC".
    std::string out;
    if (c < 0x800) {
        BW_URI_AppendEscaped(out, static_cast<unsigned char>(0xC0 | (c >> 6)));
    } else if (c < 0x10000) {
        BW_URI_AppendEscaped(out, static_cast<unsigned char>(0xE0 | (c >> 12)));
        BW_URI_AppendEscaped(out, static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
    } else {
        BW_URI_AppendEscaped(out, static_cast<unsigned char>(0xF0 | (c >> 18)));
        BW_URI_AppendEscaped(out, static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
        BW_URI_AppendEscaped(out, static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
    }
    BW_URI_AppendEscaped(out, static_cast<unsigned char>(0x80 | (c & 0x3F)));
    return out;
}

} // namespace

BW_String BW_URI_FromIRI(const BW_String& address, unsigned int maxBytes) {
    if (address.data == nullptr)
        return BW_String();
    std::string uri;
    // Once set it stays set: otherwise a short character after one that did not fit could still be
    // added, leaving a gap in the address.
    bool cut = false;
    for (unsigned int i = 0; i < address.length; ++i) {
        const BW_Char unit = address.data[i];
        std::string piece;
        if (unit < 0x80) {
            piece = static_cast<char>(unit);
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < address.length &&
                   address.data[i + 1] >= 0xDC00 && address.data[i + 1] <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which
            // is 0x1F600. The extra step of i passes over the second one.
            piece = BW_URI_Escapes(0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10) +
                                   (address.data[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            return BW_String();
        } else {
            piece = BW_URI_Escapes(unit);
        }
        // Past the cut the rest is only looked at for lone surrogates.
        cut = cut || (maxBytes != 0 && uri.size() + piece.size() > maxBytes);
        if (!cut)
            uri += piece;
    }
    BW_String result("");
    if (!uri.empty())
        result.THIS_Append(uri.data(), static_cast<unsigned int>(uri.size()), BW_String::Encoding_ASCII);
    return result;
}
