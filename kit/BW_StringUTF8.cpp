// UTF-8 in and out of BW_String, for text that comes from and goes to
// standard C++ (literals of UTF-8 sources, std::string).
#include "BW_String.hpp"

#include <climits>
#include <new>

BW_String BW_String::FromUTF8(const char* text) {
    return BW_String(text, Encoding_UTF8);
}

BW_String BW_String::FromUTF8(const std::string& text) {
    // Sizes past 32 bits fail as the allocator does, like every other size
    // the string cannot hold.
    if (text.size() > UINT_MAX)
        throw std::bad_alloc();
    BW_String result;
    CStringToBW_String(result, text.data(), static_cast<unsigned int>(text.size()), Encoding_UTF8, false);
    return result;
}

std::string BW_String::ToUTF8() const {
    if (data == nullptr || length == 0)
        return std::string();
    const char* units = reinterpret_cast<const char*>(data);
    const long unitBytes = 2 * static_cast<long>(length);
    // Measured first, then written into exactly that much room.
    const long measured =
        ConvertChangeEncoding(Encoding_UTF16LE, units, unitBytes, Encoding_UTF8, nullptr, 0, false, true);
    if (measured <= 0)
        return std::string();
    std::string bytes(static_cast<std::size_t>(measured), '\0');
    const long written = ConvertChangeEncoding(Encoding_UTF16LE, units, unitBytes, Encoding_UTF8, &bytes[0],
                                               measured, false, true);
    bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return bytes;
}
