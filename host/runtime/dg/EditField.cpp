/*
 * Holds and checks the content of an edit field. Number texts are split into digit strings,
 * rounded there and only then turned into a double; a value is written as text and read back, so
 * value_ and text_ agree. Code goes through the setters, which cut or clamp what does not fit,
 * while typed input goes through Type, which refuses it. Each path that changes value_ calls Show
 * afterwards. Text lengths are counted in characters, with a surrogate pair as one.
 */
#include "dg/EditField.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orva::dg {

namespace {

// A decimal number's parts as written.
struct Decimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
    // Tells "5." from "5", as the fraction is empty in both.
    bool mark = false;
};

// Accepts ASCII digits only, whatever the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [+-]digits[mark digits], with at least one digit.
bool SplitDecimal(const std::string& text, bool signPlus, bool comma, Decimal& d) {
    // Appends to d, so the caller passes a fresh Decimal.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || (signPlus && text[i] == '+'))) {
        d.negative = text[i] == '-';
        ++i;
    }
    while (i < text.size() && IsDigit(text[i]))
        d.whole += text[i++];
    if (i < text.size() && (text[i] == '.' || (comma && text[i] == ','))) {
        d.mark = true;
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            d.fraction += text[i++];
    }
    // The whole text must be used up: "12a" and "1,234.5" fail, ".5" and "5." pass, and a lone
    // sign or mark fails for want of a digit. With comma set, "1,234" is 1.234, not a thousand.
    return i == text.size() && !(d.whole.empty() && d.fraction.empty());
}

// Rounds half away from zero to `decimals` digits after the mark, on the
// digits themselves, so that 2.675 is 2.68 as the person wrote it.
void Round(Decimal& d, int decimals) {
    const std::size_t keep = static_cast<std::size_t>(decimals);
    if (d.fraction.size() <= keep)
        return;
    // The first dropped digit alone decides. The sign is kept apart, so rounding up moves away
    // from zero for negative numbers too.
    const bool up = d.fraction[keep] >= '5';
    d.fraction.resize(keep);
    if (!up)
        return;
    // Adds one to the kept digits by hand. For 2.675 at 2 decimals, "267" becomes "268", split
    // again into "2" and "68".
    std::string digits = (d.whole.empty() ? "0" : d.whole) + d.fraction;
    std::size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9')
        digits[--k] = '0';
    // All digits were nines and the number grows by one place: 9.996 gives "999", then "000", then
    // "1000", which is 10.00.
    if (k == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[k - 1];
    d.whole = digits.substr(0, digits.size() - keep);
    d.fraction = digits.substr(digits.size() - keep);
}

double ToDouble(const Decimal& d) {
    // The process's LC_NUMERIC is never changed: "." is the mark strtod reads.
    const std::string text = std::string(d.negative ? "-" : "") + (d.whole.empty() ? "0" : d.whole) +
                             (d.fraction.empty() ? "" : "." + d.fraction);
    const double value = std::strtod(text.c_str(), nullptr);
    return value == 0.0 ? 0.0 : value; // no "-0"
}

// Strips blanks and tabs only; a line break stays and makes the number unreadable.
std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

GS::UniString FromUtf8(const std::string& text) {
    return GS::UniString(text.c_str(), GS::CC_UTF8);
}

bool IsHighSurrogate(GS::UniChar unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(GS::UniChar unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The first `count` characters of text (a surrogate pair is not cut).
GS::UniString FirstCharacters(const GS::UniString& text, std::size_t count) {
    // An unpaired surrogate counts as one character, as in CharacterCount. For a letter, a pair
    // and a letter, a count of 2 keeps 3 units.
    std::size_t units = 0;
    for (std::size_t characters = 0; units < text.GetLength() && characters < count; ++characters)
        units +=
            IsHighSurrogate(text[units]) && units + 1 < text.GetLength() && IsLowSurrogate(text[units + 1])
                ? 2
                : 1;
    return text.GetSubstring(0, units);
}

} // namespace

// A text field keeps the member defaults: 255 characters, one line, both ends 0.
EditLimits EditLimits::For(Kind kind) {
    EditLimits limits;
    limits.kind = kind;
    if (kind == Kind::Integer) {
        limits.minimum = kLowestInteger;
        limits.maximum = kHighestInteger;
    } else if (kind == Kind::Real) {
        limits.minimum = -kLargestReal;
        limits.maximum = kLargestReal;
        limits.decimals = 2;
    }
    return limits;
}

std::size_t CharacterCount(const GS::UniString& text) {
    std::size_t count = 0;
    // Skips a low surrogate only when a high one stands before it. This has to match
    // FirstCharacters, since Type measures with one and SetText cuts with the other against the
    // same maximum.
    for (std::size_t i = 0; i < text.GetLength(); ++i)
        if (!(IsLowSurrogate(text[i]) && i > 0 && IsHighSurrogate(text[i - 1])))
            ++count;
    return count;
}

// Does not look at the range; Type and SetText deal with that in their own ways.
bool ReadTypedNumber(const std::string& utf8, const EditLimits& limits, double& value) {
    Decimal d;
    if (!SplitDecimal(Trimmed(utf8), true, true, d))
        return false;
    // Tests the mark and not the fraction, so a whole-number field refuses "3." as well as "3.0".
    if (limits.kind == EditLimits::Kind::Integer && d.mark)
        return false;
    Round(d, limits.kind == EditLimits::Kind::Integer ? 0 : limits.decimals);
    value = ToDouble(d);
    // A very long row of digits overflows to infinity in strtod and is refused here.
    return std::isfinite(value);
}

// Stricter than typed input: "+5", ".5", "5.", "1,5" and surrounding blanks are all refused.
bool ReadResourceDecimal(const std::string& text, int decimals, double& value) {
    Decimal d;
    if (!SplitDecimal(text, false, false, d) || d.whole.empty() ||
        (d.mark && (d.fraction.empty() || d.fraction.size() > static_cast<std::size_t>(decimals))))
        return false;
    value = ToDouble(d);
    return std::isfinite(value);
}

std::string EditField::WriteNumber(const EditLimits& limits, double value) {
    if (value == 0.0)
        value = 0.0; // no "-0"
    if (limits.kind == EditLimits::Kind::Integer)
        return std::to_string(static_cast<long long>(std::llround(value)));
    // Canonical limits a real to 10^15 before it calls this, so with six decimals the text has at
    // most 24 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", limits.decimals, value);
    std::string text = buffer;
    // A negative value that rounds to zero is written as zero.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

EditField::EditField() : EditField(EditLimits::For(EditLimits::Kind::Text)) {}

EditField::EditField(const EditLimits& limits) : limits_(limits) {
    if (limits_.IsNumber()) {
        // std::clamp needs its lower end not above its upper one, so a minimum beyond the maximum
        // is lowered to it.
        limits_.minimum = std::min(limits_.minimum, limits_.maximum);
        // Starts at 0 or at the end nearest to it: a range of 5 to 10 starts at 5.
        value_ = Canonical(std::clamp(0.0, limits_.minimum, limits_.maximum));
        Show();
    }
}

// Uses the kind and decimals of limits_ but not the field's range, so SetMinimum and SetMaximum
// can pass new ends through it. At 2 decimals, 0.126 is written "0.13" and comes back as 0.13.
double EditField::Canonical(double value) const {
    if (limits_.kind == EditLimits::Kind::Integer)
        value = std::clamp(std::round(value), EditLimits::kLowestInteger, EditLimits::kHighestInteger);
    else
        value = std::clamp(value, -EditLimits::kLargestReal, EditLimits::kLargestReal);
    // What the field writes, read back: the value and its text never differ.
    const double shown = std::strtod(WriteNumber(limits_, value).c_str(), nullptr);
    return shown == 0.0 ? 0.0 : shown;
}

void EditField::Show() {
    text_ = FromUtf8(WriteNumber(limits_, value_));
}

bool EditField::SetText(const GS::UniString& text) {
    if (limits_.IsNumber()) {
        double value = 0.0;
        // A number outside the range is clamped by SetValue: "250" in a range of 0 to 100 sets
        // 100, where Type would refuse it.
        return ReadTypedNumber(text.ToUTF8(), limits_, value) && SetValue(value);
    }
    const GS::UniString kept = FirstCharacters(text, static_cast<std::size_t>(limits_.maxLength));
    if (kept == text_)
        return false;
    text_ = kept;
    return true;
}

bool EditField::SetValue(double value) {
    // NaN and infinities have to stop here, before they reach the clamping and rounding.
    if (!limits_.IsNumber() || !std::isfinite(value))
        return false;
    // Rounds first, then applies the range, then makes the result a value the field can show. In a
    // range of 0 to 10 with 2 decimals, 9.999 becomes 10.
    const double kept = Canonical(std::clamp(Canonical(value), limits_.minimum, limits_.maximum));
    if (kept == value_)
        return false;
    value_ = kept;
    Show();
    return true;
}

bool EditField::SetMinimum(double minimum) {
    if (!limits_.IsNumber() || !std::isfinite(minimum))
        return false;
    limits_.minimum = Canonical(minimum);
    // Must precede the clamp below, which needs ordered ends. With 0 to 10 holding 3, a minimum of
    // 20 gives the range 20 to 20 and the value 20.
    limits_.maximum = std::max(limits_.maximum, limits_.minimum);
    const double before = value_;
    value_ = std::clamp(value_, limits_.minimum, limits_.maximum);
    Show();
    // Reports a change of the value only; a new range that still contains it gives false.
    return value_ != before;
}

bool EditField::SetMaximum(double maximum) {
    if (!limits_.IsNumber() || !std::isfinite(maximum))
        return false;
    limits_.maximum = Canonical(maximum);
    // The mirror case: with 0 to 10 holding 3, a maximum of -5 gives the range -5 to -5 and the
    // value -5.
    limits_.minimum = std::min(limits_.minimum, limits_.maximum);
    const double before = value_;
    value_ = std::clamp(value_, limits_.minimum, limits_.maximum);
    Show();
    return value_ != before;
}

EditVerdict EditField::Type(const GS::UniString& typed, bool& changed) {
    changed = false;
    if (!limits_.IsNumber()) {
        // Tested before the length, so a text that breaks both rules is reported as LineBreak.
        if (!limits_.multiline &&
            (typed.FindFirst('\n') != GS::UniString::npos || typed.FindFirst('\r') != GS::UniString::npos))
            return EditVerdict::LineBreak;
        if (CharacterCount(typed) > static_cast<std::size_t>(limits_.maxLength))
            return EditVerdict::TooLong;
        changed = typed != text_;
        text_ = typed;
        return EditVerdict::Accepted;
    }
    double value = 0.0;
    if (!ReadTypedNumber(typed.ToUTF8(), limits_, value))
        return EditVerdict::NotANumber;
    // Compares the rounded number. With 2 decimals and a maximum of 10, "10.004" reads as 10 and
    // is accepted, while "10.005" reads as 10.01 and is out of range.
    if (value < limits_.minimum || value > limits_.maximum)
        return EditVerdict::OutOfRange;
    // SetValue returns early, without calling Show, when the number equals the one held, so the
    // text is refreshed separately.
    changed = SetValue(value);
    Show(); // "05" reads 5, and shows so
    return EditVerdict::Accepted;
}

} // namespace orva::dg
