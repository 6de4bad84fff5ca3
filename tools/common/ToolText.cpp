/*
 * Converts between the kit's strings and UTF-8, and escapes text byte by byte after converting it.
 * Going by bytes works because an ASCII byte never occurs inside a longer UTF-8 character.
 */
#include "ToolText.hpp"

std::string ToUTF8(const BW_String& s) {
    if (s.data == nullptr || s.length == 0)
        return std::string();
    const BW_CString bytes = s.ToCStr(BW_String::Encoding_UTF8);
    if (bytes.data == nullptr || bytes.length == 0)
        return std::string();
    // The length counts the closing zero byte, which must not end up in the result: a length of 4
    // gives three characters.
    return std::string(bytes.data, bytes.length - 1);
}

BW_String FromUTF8(const std::string& s) {
    BW_String result("");
    // An empty string skips the conversion and stays the empty text set above.
    if (!s.empty() && !BW_String::CStringToBW_String(result, s.data(), static_cast<unsigned int>(s.size()),
                                                     BW_String::Encoding_UTF8, false))
        result = BW_String(s.c_str(), static_cast<unsigned int>(s.size()), BW_String::Encoding_ISOLatin1);
    return result;
}

namespace {

// Only Quoted sets quotes, because there a bare quote would look like the end of the text.
std::string EscapedUTF8(const BW_String& s, bool quotes) {
    std::string out;
    for (char c : ToUTF8(s)) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += quotes ? "\\\"" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string Escaped(const BW_String& s) {
    return EscapedUTF8(s, false);
}

std::string Quoted(const BW_String& s) {
    return "\"" + EscapedUTF8(s, true) + "\"";
}
