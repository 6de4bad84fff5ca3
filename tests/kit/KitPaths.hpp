// Locations from UTF-8 text and back, for the kit's tests of locations and
// files.
#pragma once

#include "BW_Location.hpp"
#include "BW_String.hpp"

#include <string>

inline BW_Location LocationOf(const std::string& utf8) {
    return BW_Location(BW_String(utf8.c_str(), BW_String::Encoding_UTF8));
}

// The text as UTF-8, "<null>" for the null string.
inline std::string Utf8(const BW_String& s) {
    if (s.data == nullptr)
        return "<null>";
    const BW_CString bytes = s.ToCStr(BW_String::Encoding_UTF8);
    return std::string(bytes.data, bytes.length - 1);
}
