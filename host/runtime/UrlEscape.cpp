/*
 * Converts between percent-escaped and plain UTF-8 strings, working byte by byte. Removing escapes
 * builds the result aside and hands it over only if the decoded bytes form valid UTF-8; adding
 * them cannot fail and needs no such check.
 */
#include "platform/UrlEscape.hpp"

#include "platform/TextCodec.hpp"

#include <cstring>

namespace Platform {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsLegalUrlCharacter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also matches the terminating zero, so a zero byte has to be excluded first.
    return c != 0 && std::strchr("-._~!*'();:@&=+$,/?#[]", c) != nullptr;
}

bool IsUTF8(const std::string& bytes) {
    // Decoding with a null destination only validates and measures; a negative result means
    // invalid bytes.
    return bytes.empty() || DecodeToUTF16(11, bytes.data(), bytes.size(), nullptr, 0) >= 0;
}

} // namespace

bool UrlRemovePercentEscapes(const std::string& utf8, std::string& out) {
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // An escape needs two characters after the sign; an incomplete or non-hex one such as "%4"
        // or "%zz" is copied literally.
        if (utf8[i] == '%' && i + 2 < utf8.size()) {
            const int high = HexValue(utf8[i + 1]);
            const int low = HexValue(utf8[i + 2]);
            if (high >= 0 && low >= 0) {
                result.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        result.push_back(utf8[i]);
    }
    // Checked after the whole string because one character may span several escapes, as in
    // "%C3%A9". On failure out keeps its old value.
    if (!IsUTF8(result))
        return false;
    out.swap(result);
    return true;
}

// The percent sign is not among the legal characters, so "%41" becomes "%2541" and an already
// escaped string is escaped twice.
std::string UrlAddPercentEscapes(const std::string& utf8) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(utf8.size());
    for (const char byte : utf8) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (IsLegalUrlCharacter(c)) {
            result.push_back(byte);
        } else {
            result.push_back('%');
            result.push_back(kHex[c >> 4]);
            result.push_back(kHex[c & 0x0F]);
        }
    }
    return result;
}

} // namespace Platform
