// URL text on any bytes: the percent-escape normaliser gives only bytes that
// may stand raw in a URL and well-formed escapes, and gives its own result
// back unchanged; the IRI-to-URI mapping of the kit gives only ASCII, keeps
// an ASCII address byte for byte, cuts only between characters, and means
// the same address as the UTF-8 text it came from.
#include "platform/net/UrlEscape.hpp"
#include "BW_String.hpp"
#include "BW_URI.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"
#include "KitText.hpp"

#include <cstring>
#include <string>

namespace OrvaFuzz {

namespace {

bool IsHexUpper(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool MayStandRaw(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::strchr("-._~!*'();:@&=+$,/?#[]", c) != nullptr;
}

std::string Bytes(const BW_String& s, BW_String::Encoding enc) {
    const BW_CString c = s.ToCStr(enc);
    return c.data == nullptr || c.length == 0 ? std::string() : std::string(c.data, c.length - 1);
}

} // namespace

int FuzzUrlEscape(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::string leaveEscaped = in.Piece(0);
    const unsigned int maxBytes = in.Byte();
    const std::string text = in.Rest();

    const std::string normal = Platform::UrlNormalizePercentEscapes(text, leaveEscaped.c_str());
    for (std::size_t i = 0; i < normal.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(normal[i]);
        if (c == '%') {
            ORVA_FUZZ_CHECK_SAYS(
                i + 2 < normal.size() && IsHexUpper(normal[i + 1]) && IsHexUpper(normal[i + 2]), normal);
            i += 2;
        } else {
            ORVA_FUZZ_CHECK_SAYS(MayStandRaw(c), normal);
        }
    }
    ORVA_FUZZ_CHECK_SAYS(Platform::UrlNormalizePercentEscapes(normal, leaveEscaped.c_str()) == normal,
                         normal);

    // The address as a person might have written it: UTF-8, else one byte a
    // character.
    BW_String address(text.data(), static_cast<unsigned int>(text.size()), BW_String::Encoding_UTF8);
    if (address.data == nullptr)
        address = BW_String(text.data(), static_cast<unsigned int>(text.size()), BW_String::Encoding_Default);
    if (text.empty())
        address = "";
    const BW_String uri = BW_URI_FromIRI(address);
    ORVA_FUZZ_CHECK(uri.data != nullptr);
    if (uri.data == nullptr)
        return 0;
    bool ascii = true;
    for (unsigned int i = 0; i < address.length; ++i)
        ascii = ascii && address.data[i] < 0x80;
    for (unsigned int i = 0; i < uri.length; ++i)
        ORVA_FUZZ_CHECK(uri.data[i] < 0x80);
    if (ascii)
        ORVA_FUZZ_CHECK_SAYS(SameText(uri, address), Units(uri));
    bool zero = false, escapes = false;
    for (unsigned int i = 0; i < address.length; ++i) {
        zero = zero || address.data[i] == 0;
        escapes = escapes || address.data[i] == '%';
    }
    // Escaped or raw, the same bytes reach a server.
    if (!zero)
        ORVA_FUZZ_CHECK(Platform::UrlNormalizePercentEscapes(Bytes(uri, BW_String::Encoding_ASCII), "") ==
                        Platform::UrlNormalizePercentEscapes(Bytes(address, BW_String::Encoding_UTF8), ""));

    if (maxBytes > 0) {
        const BW_String cut = BW_URI_FromIRI(address, maxBytes);
        ORVA_FUZZ_CHECK(cut.data != nullptr && cut.length <= maxBytes);
        if (cut.data == nullptr)
            return 0;
        ORVA_FUZZ_CHECK(cut.length <= uri.length && SameText(cut, uri.Substring(0, cut.length)));
        ORVA_FUZZ_CHECK(uri.length <= maxBytes ? cut.length == uri.length : cut.length + 12 > maxBytes);
        // Where every escape is the mapping's own, the cut is not inside an
        // escape, nor between the escapes of one character.
        const unsigned int k = cut.length;
        if (!escapes && k < uri.length) {
            ORVA_FUZZ_CHECK(!(k >= 1 && uri.data[k - 1] == '%') && !(k >= 2 && uri.data[k - 2] == '%'));
            if (uri.data[k] == '%' && k + 1 < uri.length)
                ORVA_FUZZ_CHECK_SAYS(uri.data[k + 1] != '8' && uri.data[k + 1] != '9' &&
                                         uri.data[k + 1] != 'A' && uri.data[k + 1] != 'B',
                                     Units(cut));
        }
    }
    return 0;
}

} // namespace OrvaFuzz
