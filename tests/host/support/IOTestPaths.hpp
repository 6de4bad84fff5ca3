// Locations and names from the file system's UTF-8 bytes, and back, for the
// tests of the IO layer.
#pragma once

#include "IO.hpp"
#include "io/IOPathCodec.hpp"

#include <string>

inline IO::Location LocationOf(const std::string& bytes) {
    return IO::Location(IO::PathCodec::Decode(bytes.data(), bytes.size()));
}

inline IO::Name NameOf(const std::string& bytes) {
    return IO::Name(IO::PathCodec::Decode(bytes.data(), bytes.size()));
}

// The location's POSIX path bytes, or "<error N>".
inline std::string BytesOf(const IO::Location& location) {
    IO::InlineText text;
    const GSErrCode err = location.ToUTF8POSIXPath(&text);
    if (err != NoError)
        return "<error " + std::to_string(err) + ">";
    return std::string(text.Get(), text.GetLength());
}

inline std::string BytesOf(const IO::Name& name) {
    std::string bytes;
    return IO::PathCodec::Encode(name.ToString(), &bytes) ? bytes : "<no bytes>";
}

inline GS::UniString Units(std::initializer_list<GS::UniChar> units) {
    return GS::UniString(units.begin(), units.size());
}
