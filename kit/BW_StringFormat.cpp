// Numbers and printf-style formats written as strings. The C library's
// conversions run under the "C" locale, so that the decimal point is "."
// whatever locale the host process runs in (parsing reads "." and "," back).
#include "BW_String.hpp"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// The "C" locale, made once; (locale_t)0 when it cannot be made, and then
// the process's locale stays in force. It is freed with the module, which
// the host may unload and load again.
locale_t CLocale() {
    struct OwnedLocale {
        locale_t loc;
        ~OwnedLocale() {
            if (loc != static_cast<locale_t>(0))
                freelocale(loc);
        }
    };
    static const OwnedLocale sCLocale{newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))};
    return sCLocale.loc;
}

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : previous_(CLocale() != static_cast<locale_t>(0) ? uselocale(CLocale()) : nullptr) {}
    ~CLocaleScope() {
        if (previous_ != static_cast<locale_t>(0))
            uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

// One number printed with a format made at run time; the bytes are decoded
// in the default encoding. A format the C library refuses (a width beyond
// its range) gives the null string.
template <typename Number> BW_String PrintNumber(const std::string& format, Number value) {
    CLocaleScope cLocale;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int needed = std::snprintf(nullptr, 0, format.c_str(), value);
    if (needed < 0)
        return BW_String();
    std::vector<char> bytes(static_cast<std::size_t>(needed) + 1);
    std::snprintf(bytes.data(), bytes.size(), format.c_str(), value);
#pragma GCC diagnostic pop
    return BW_String(bytes.data(), BW_String::Encoding_Default);
}

} // namespace

BW_String BW_String::LongToString(const long& value, unsigned int width) {
    const std::string format = width == 0 ? "%ld" : "%" + std::to_string(width) + "ld";
    return PrintNumber(format, value);
}

BW_String BW_String::DoubleToString(double value, unsigned int width, unsigned int decimals) {
    std::string format = "%";
    if (width != 0)
        format += std::to_string(width);
    format += decimals != 0 ? "." + std::to_string(decimals) + "f" : "g";
    return PrintNumber(format, value);
}

BW_String BW_String::DoubleToString(double value, int decimals) {
    return PrintNumber(decimals < 0 ? std::string("%g") : "%." + std::to_string(decimals) + "f", value);
}

BW_String BW_String::Format(const char* format, ...) {
    if (format == nullptr)
        return BW_String();
    // Output beyond 2047 bytes is cut off.
    char buffer[2048];
    int written;
    {
        CLocaleScope cLocale;
        va_list args;
        va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        written = std::vsnprintf(buffer, sizeof buffer, format, args);
#pragma GCC diagnostic pop
        va_end(args);
    }
    if (written < 0)
        return BW_String();
    return BW_String(buffer, BW_String::Encoding_Default);
}
