// The number parsers and writers on any text: the 8-bit and the string forms
// of the number tests agree, a text the integer test accepts reads as the C
// library reads it when it fits, and a long written as text reads back as
// itself.
#include "BW_String.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace OrvaFuzz {

int FuzzNumbers(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    long value = 0;
    for (int i = 0; i < 8; ++i)
        value = static_cast<long>((static_cast<unsigned long>(value) << 8) | in.Byte());
    const unsigned width = in.Choice(40);
    const unsigned decimals = in.Choice(20);
    const std::string rest = in.Rest();
    const std::string text = rest.substr(0, rest.find('\0'));
    const char* c = text.c_str();

    BW_String::ToLong(c);
    BW_String::ToULong(c);
    const double d = BW_String::ToDouble(c);
    const BW_String s(c, BW_String::Encoding_Default);
    ORVA_FUZZ_CHECK(BW_String::IsIntegerNumber(c) == BW_String::IsIntegerNumber(s));
    ORVA_FUZZ_CHECK(BW_String::IsNumber(c) == BW_String::IsNumber(s));
    const int kind = BW_String::IsNumber(c);
    ORVA_FUZZ_CHECK(kind >= 0 && kind <= 2);
    if (BW_String::IsIntegerNumber(c))
        ORVA_FUZZ_CHECK(kind == 1);

    // Plain decimal integers that fit read as strtol reads them.
    const bool plain = !text.empty() && text.size() <= 18 &&
                       text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) == std::string::npos &&
                       text != "-";
    if (plain)
        ORVA_FUZZ_CHECK_SAYS(BW_String::ToLong(c) == std::strtol(c, nullptr, 10), text);

    const BW_String written = BW_String::LongToString(value, width);
    const BW_CString bytes = written.ToCStr(BW_String::Encoding_Default);
    ORVA_FUZZ_CHECK(bytes.data != nullptr);
    if (bytes.data != nullptr) {
        ORVA_FUZZ_CHECK(written.length >= width);
        ORVA_FUZZ_CHECK_SAYS(BW_String::ToLong(bytes.data) == value, std::string(bytes.data));
    }
    if (std::isfinite(d)) {
        const BW_String formatted = BW_String::DoubleToString(d, width, decimals);
        ORVA_FUZZ_CHECK(formatted.data != nullptr);
        BW_String::DoubleToString(d, static_cast<int>(decimals) - 1);
    }
    return 0;
}

} // namespace OrvaFuzz
