#include "HostileInput.hpp"

#include <cmath>

namespace orva::validate {

namespace {

// count characters, a wide Latin letter and a Cyrillic one in turn: one
// UTF-16 unit each, but not one byte each, so that a handler that counts
// bytes meets more than it expects.
std::string Repeated(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i % 2 == 0 ? "W" : "ж";
    return text;
}

} // namespace

std::vector<std::string> HostileInput(const dg::EditLimits& limits) {
    std::vector<std::string> values = {""};
    if (!limits.IsNumber()) {
        values.push_back(Repeated(limits.maxLength));
        values.push_back(Repeated(limits.maxLength + 1));
        values.push_back("two\nlines");
        values.push_back("Жёлтый 黄色");
        values.push_back("%s%n%d \"'`$(true);\\");
        return values;
    }
    using dg::EditField;
    const bool whole = limits.kind == dg::EditLimits::Kind::Integer;
    const double step = whole ? 1.0 : std::pow(10.0, -limits.decimals);
    values.push_back("abc");
    values.push_back(whole ? "1.5" : "1e3");
    for (const double end : {limits.minimum, limits.maximum})
        values.push_back(EditField::WriteNumber(limits, end));
    // One step past each end, written as a person would type it (past the
    // 32 bits of a whole-number field too).
    for (const double end : {limits.minimum, limits.maximum}) {
        const double direction = end == limits.minimum ? -1.0 : 1.0;
        double past = end + direction * step;
        // Where a step is below the precision of so large a number, a whole one.
        if (EditField::WriteNumber(limits, past) == EditField::WriteNumber(limits, end))
            past = end + direction;
        values.push_back(whole ? std::to_string(static_cast<long long>(past))
                               : EditField::WriteNumber(limits, past));
    }
    if (limits.minimum <= 0.0 && limits.maximum >= 0.0)
        values.push_back("0");
    if (!whole) // rounded to the field's decimals: half a step above the minimum
        values.push_back(EditField::WriteNumber(
            dg::EditLimits{dg::EditLimits::Kind::Real, 0, false, 0.0, 0.0, limits.decimals + 1},
            limits.minimum + step / 2.0));
    return values;
}

} // namespace orva::validate
