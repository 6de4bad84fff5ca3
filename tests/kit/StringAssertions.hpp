// Assertions on BW_String values for the kit's tests. An expected text of
// nullptr stands for the null string; any other expected text (ASCII or
// Latin-1 bytes, one unit each) stands for a string with data holding
// exactly those units, terminated, within its capacity.
#pragma once

#include "BW_List.hpp"
#include "BW_String.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// The units of s as one byte each, for messages; "<null>" for the null string.
inline std::string Describe(const BW_String& s) {
    if (s.data == nullptr)
        return "<null>";
    std::string out = "'";
    for (unsigned int i = 0; i < s.length; ++i) {
        const BW_Char u = s.data[i];
        if (u == '\r')
            out += "\\r";
        else if (u == '\n')
            out += "\\n";
        else if (u == '\t')
            out += "\\t";
        else if (u < 0x20 || u > 0xFF)
            out += "\\u" + std::to_string(u);
        else
            out += static_cast<char>(u);
    }
    return out + "'";
}

inline ::testing::AssertionResult IsString(const BW_String& s, const char* expected) {
    if (expected == nullptr) {
        if (s.data == nullptr && s.length == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "expected the null string, got " << Describe(s);
    }
    if (s.data == nullptr)
        return ::testing::AssertionFailure() << "expected '" << expected << "', got the null string";
    const std::size_t n = std::strlen(expected);
    bool same = s.length == n;
    for (std::size_t i = 0; same && i < n; ++i)
        same = s.data[i] == static_cast<unsigned char>(expected[i]);
    if (!same)
        return ::testing::AssertionFailure() << "expected '" << expected << "', got " << Describe(s);
    if (s.capacity < s.length + 1 || s.data[s.length] != 0)
        return ::testing::AssertionFailure() << Describe(s) << " is not terminated within its capacity";
    return ::testing::AssertionSuccess();
}

// The fields of a list of strings against expected texts (nullptr: null string).
inline ::testing::AssertionResult HoldsStrings(const BW_List<BW_String>& list,
                                               const std::vector<const char*>& expected) {
    if (list.count != static_cast<long>(expected.size())) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "expected " << expected.size() << " fields, got " << list.count << ":";
        for (long i = 0; i < list.count; ++i)
            failure << " " << Describe(list[i]);
        return failure;
    }
    for (long i = 0; i < list.count; ++i) {
        ::testing::AssertionResult one = IsString(list[i], expected[static_cast<std::size_t>(i)]);
        if (!one)
            return ::testing::AssertionFailure() << "field " << i << ": " << one.message();
    }
    return ::testing::AssertionSuccess();
}

// A string holding exactly the given units (zero units included).
inline BW_String Units(const std::vector<BW_Char>& units) {
    BW_String s;
    s.THIS_Append(units.data(), static_cast<unsigned int>(units.size()));
    return s;
}
