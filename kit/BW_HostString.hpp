// Texts handed to the host: a BW_String becomes a GS::UniString of the same
// UTF-16 units; the null string and the empty string both become the empty
// host string.
#pragma once

#include "BW_String.hpp"
#include "GSRoot.hpp"

inline GS::UniString BW_HostString(const BW_String& text) {
    if (text.data == nullptr || text.length == 0)
        return GS::UniString();
    return GS::UniString(text.data, text.length);
}
