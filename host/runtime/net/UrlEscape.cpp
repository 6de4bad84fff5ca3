/*
 * Brings the percent escapes of a URL into one form: escapes of legal characters are decoded, and
 * other bytes are written as "%" and two upper-case digits. A single pass takes each byte from a
 * valid escape or straight from the text. A byte in leaveEscaped stays escaped if it came so, but
 * is not escaped if it came plain.
 */
#include "platform/net/UrlEscape.hpp"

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

// The byte of the escape at text[i] ("%" and two hexadecimal digits), or -1.
int EscapeAt(const std::string& text, std::size_t i) {
    if (text[i] != '%' || i + 2 >= text.size())
        return -1;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool IsLegalUrlCharacter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the string's ending zero, hence the test of c. "%" is not in the set, so a
    // stray one comes out as "%25".
    return c != 0 && std::strchr("-._~!*'();:@&=+$,/?#[]", c) != nullptr;
}

bool IsIn(const char* set, unsigned char c) {
    return c != 0 && set != nullptr && std::strchr(set, c) != nullptr;
}

void AppendEscape(std::string& out, unsigned char c) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(kHexDigits[c >> 4]);
    out.push_back(kHexDigits[c & 0x0F]);
}

} // namespace

std::string UrlNormalizePercentEscapes(const std::string& text, const char* leaveEscaped) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        const int escaped = EscapeAt(text, i);
        if (escaped >= 0) {
            c = static_cast<unsigned char>(escaped);
            // Steps over the two digits, so that a decoded byte is not read again: "%2541" stays
            // "%2541" and does not become "A".
            i += 2;
            if (IsIn(leaveEscaped, c)) {
                AppendEscape(result, c);
                continue;
            }
        }
        if (IsLegalUrlCharacter(c))
            result.push_back(static_cast<char>(c));
        else
            AppendEscape(result, c);
    }
    return result;
}

} // namespace Platform
