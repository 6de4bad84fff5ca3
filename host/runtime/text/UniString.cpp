/*
 * Holds text as UTF-16 units, built from unit arrays or encoded bytes, and turns it back into
 * UTF-8. Positions and counts are in units, not characters: a character above U+FFFF takes two.
 * Conversion in either direction runs the platform codec twice, first without a buffer to measure,
 * then into storage of that size.
 */
#include "GSRoot.hpp"
#include "Platform.hpp"

#include <cstring>
#include <vector>

namespace GS {

namespace {
std::size_t UnitCount(const UniChar* units) {
    std::size_t n = 0;
    while (units[n] != 0)
        ++n;
    return n;
}
} // namespace

UniString::UniString(const UniChar* units) {
    if (units != nullptr)
        units_.assign(units, UnitCount(units));
}

UniString::UniString(const UniChar* units, std::size_t count) {
    if (units != nullptr)
        units_.assign(units, count);
}

UniString::UniString(const char* text, CharCode charCode) {
    if (text == nullptr)
        return;
    const int encoding = charCode == CC_UTF8 ? Platform::kUTF8TextEncoding : Platform::kDefaultTextEncoding;
    const std::size_t bytes = std::strlen(text);
    // Zero or a negative result leaves the string empty, so the cast to an unsigned size below
    // never meets a negative number.
    const long n = Platform::DecodeToUTF16(encoding, text, bytes, nullptr, 0);
    if (n <= 0)
        return;
    std::vector<char16_t> buffer(static_cast<std::size_t>(n));
    Platform::DecodeToUTF16(encoding, text, bytes, buffer.data(), buffer.size());
    units_.assign(reinterpret_cast<const UniChar*>(buffer.data()), buffer.size());
}

std::string UniString::ToUTF8() const {
    const auto* src = reinterpret_cast<const char16_t*>(units_.data());
    const Platform::EncodeResult measured =
        Platform::EncodeFromUTF16(Platform::kUTF8TextEncoding, src, units_.size(), '?', nullptr, 0);
    std::string out(measured.bytesUsed, '\0');
    Platform::EncodeFromUTF16(Platform::kUTF8TextEncoding, src, units_.size(), '?', out.data(), out.size());
    return out;
}

bool UniString::EndsWith(const UniString& suffix) const {
    // The sizes are compared first because the subtraction would wrap around for a suffix longer
    // than the string.
    return suffix.units_.size() <= units_.size() &&
           units_.compare(units_.size() - suffix.units_.size(), suffix.units_.size(), suffix.units_) == 0;
}

bool UniString::EndsWith(UniChar unit) const {
    return !units_.empty() && units_.back() == unit;
}

bool UniString::BeginsWith(const UniString& prefix) const {
    // compare cuts the range to the string's own length, so a longer prefix is simply unequal.
    return units_.compare(0, prefix.units_.size(), prefix.units_) == 0;
}

UniString UniString::GetSubstring(std::size_t from, std::size_t count) const {
    UniString result;
    // substr throws for a start beyond the end; here that gives an empty string.
    if (from < units_.size())
        result.units_ = units_.substr(from, count);
    return result;
}

std::size_t UniString::FindFirst(UniChar unit, std::size_t from) const {
    return units_.find(unit, from);
}

std::size_t UniString::FindLast(UniChar unit) const {
    return units_.rfind(unit);
}

UniString& UniString::Append(const UniString& other) {
    units_ += other.units_;
    return *this;
}

} // namespace GS
