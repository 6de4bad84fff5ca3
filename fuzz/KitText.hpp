// BW_String as the targets compare and show it.
#pragma once

#include "BW_String.hpp"

#include <cstdio>
#include <string>

namespace OrvaFuzz {

// Same null-ness, same units.
inline bool SameText(const BW_String& a, const BW_String& b) {
    if ((a.data == nullptr) != (b.data == nullptr) || a.length != b.length)
        return false;
    for (unsigned int i = 0; i < a.length; ++i)
        if (a.data[i] != b.data[i])
            return false;
    return true;
}

// The units in hexadecimal, for a failure message.
inline std::string Units(const BW_String& s) {
    if (s.data == nullptr)
        return "<null>";
    std::string out = "[";
    char unit[8];
    for (unsigned int i = 0; i < s.length && i < 64; ++i) {
        std::snprintf(unit, sizeof unit, i == 0 ? "%04X" : " %04X", s.data[i]);
        out += unit;
    }
    return out + (s.length > 64 ? " …]" : "]");
}

} // namespace OrvaFuzz
