// Reading a BW_String's state in tests: null or the units it holds, with the
// storage invariants checked on the way.
#pragma once

#include "BW_String.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// nullopt for the null string, else the units before the terminator.
inline std::optional<std::u16string> Content(const BW_String& s) {
    if (s.data == nullptr) {
        EXPECT_EQ(s.length, 0u);
        EXPECT_EQ(s.capacity, 0u);
        return std::nullopt;
    }
    EXPECT_GE(s.capacity, s.length + 1);
    EXPECT_EQ(s.data[s.length], 0) << "terminator";
    return std::u16string(reinterpret_cast<const char16_t*>(s.data), s.length);
}

inline std::optional<std::u16string> Text(const char16_t* units) {
    return std::u16string(units);
}
inline std::optional<std::u16string> Text(const char16_t* units, std::size_t n) {
    return std::u16string(units, n);
}

inline const BW_Char* Units(const char16_t* text) {
    return reinterpret_cast<const BW_Char*>(text);
}
