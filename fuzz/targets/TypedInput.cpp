// What a person types into a field, on any text and any field: a number
// field never holds a value outside its range and always shows the value it
// hands out; a text field never holds more than its maximum length nor, on
// one line, a line break; whatever is refused leaves the field as it was.
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"
#include "dg/EditField.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace OrvaFuzz {

namespace {

using orva::dg::EditField;
using orva::dg::EditLimits;

// A signed number of a few digits from two bytes, with the field's decimals.
double Number(FuzzInput& in, int decimals) {
    const int whole = static_cast<std::int16_t>(in.Byte() << 8 | in.Byte());
    return whole / std::pow(10.0, decimals);
}

void CheckNumberField(const EditField& field) {
    const EditLimits& limits = field.Limits();
    ORVA_FUZZ_CHECK(field.Value() >= limits.minimum && field.Value() <= limits.maximum);
    ORVA_FUZZ_CHECK(field.Text().ToUTF8() == EditField::WriteNumber(limits, field.Value()));
    ORVA_FUZZ_CHECK(std::strtod(field.Text().ToUTF8().c_str(), nullptr) == field.Value());
}

void CheckTextField(const EditField& field) {
    const EditLimits& limits = field.Limits();
    ORVA_FUZZ_CHECK(orva::dg::CharacterCount(field.Text()) <= static_cast<std::size_t>(limits.maxLength));
}

} // namespace

int FuzzTypedInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const EditLimits::Kind kind = static_cast<EditLimits::Kind>(in.Choice(3));
    EditLimits limits = EditLimits::For(kind);
    if (kind == EditLimits::Kind::Real)
        limits.decimals = static_cast<int>(in.Choice(EditLimits::kMostDecimals + 1));
    if (kind != EditLimits::Kind::Text && in.Flag()) {
        const int decimals = kind == EditLimits::Kind::Real ? limits.decimals : 0;
        limits.minimum = Number(in, decimals);
        limits.maximum = Number(in, decimals);
        if (limits.minimum > limits.maximum)
            std::swap(limits.minimum, limits.maximum);
    }
    limits.maxLength = 1 + static_cast<int>(in.Choice(64));
    limits.multiline = in.Flag();
    EditField field(limits);
    const double fromCode = Number(in, 2) * (in.Flag() ? 1e12 : 1.0);
    field.SetValue(fromCode);
    const GS::UniString typed(in.Rest().c_str(), GS::CC_UTF8);

    if (limits.IsNumber())
        CheckNumberField(field);
    const GS::UniString before = field.Text();
    bool changed = false;
    const orva::dg::EditVerdict verdict = field.Type(typed, changed);
    if (verdict != orva::dg::EditVerdict::Accepted) {
        ORVA_FUZZ_CHECK(field.Text() == before);
        ORVA_FUZZ_CHECK(!changed);
    }
    if (limits.IsNumber()) {
        CheckNumberField(field);
    } else {
        CheckTextField(field);
        if (!limits.multiline)
            ORVA_FUZZ_CHECK(field.Text().FindFirst('\n') == GS::UniString::npos);
    }
    // From code: a text is cut to the length, a number kept in the range.
    field.SetText(typed);
    if (limits.IsNumber())
        CheckNumberField(field);
    else
        CheckTextField(field);
    return 0;
}

} // namespace OrvaFuzz
