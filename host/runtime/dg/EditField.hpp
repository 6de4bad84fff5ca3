// The content of an edit item: a text field of one line or several with a
// maximum length, or a number field (whole or real) with its range and, for
// a real, its decimals. The dialog manager keeps one per edit item; the
// add-on sets it from code, and what the user types goes through Type,
// which says why the field cannot take it and then leaves it as it was.
//
// A number field never holds a value outside its range: values from code
// are rounded to the field's decimals and brought into the range, and the
// value is always the number the field shows, as it reads back.
#pragma once

#include "GSRoot.hpp"

#include <cstddef>
#include <string>

namespace orva::dg {

struct EditLimits {
    enum class Kind { Text, Integer, Real };
    static constexpr int kDefaultMaxLength = 255;
    static constexpr int kLongestMaxLength = 32767;
    static constexpr int kMostDecimals = 6;
    static constexpr double kLowestInteger = -2147483648.0;
    static constexpr double kHighestInteger = 2147483647.0;
    // A real field without a range takes numbers up to this size.
    static constexpr double kLargestReal = 1e15;

    Kind kind = Kind::Text;
    int maxLength = kDefaultMaxLength; // text: characters, a surrogate pair one
    bool multiline = false;            // text
    double minimum = 0.0;              // numbers
    double maximum = 0.0;
    int decimals = 0; // real: the digits after the decimal mark

    // The limits a field of that kind has when its resource gives none.
    static EditLimits For(Kind kind);
    bool IsNumber() const { return kind != Kind::Text; }
};

// What became of a text the user typed into a field.
enum class EditVerdict {
    Accepted,
    NotANumber, // a number field: blanks, letters, a fraction in a whole-number field
    OutOfRange, // a number field: a number outside the range
    TooLong,    // a text field: more characters than its maximum length
    LineBreak,  // a one-line text field: a line break
};

class EditField {
public:
    EditField();
    explicit EditField(const EditLimits& limits);

    const EditLimits& Limits() const { return limits_; }
    // What the field shows: its text, or its number as the field writes it.
    const GS::UniString& Text() const { return text_; }
    // A number field's value; 0 for a text field.
    double Value() const { return value_; }

    // From code; each answers whether the field changed. A text field keeps
    // at most its maximum length of a text; a number field reads a text as
    // a number and ignores one that is none.
    bool SetText(const GS::UniString& text);
    // A number field: rounded to its decimals, brought into its range; a
    // value that is not finite changes nothing.
    bool SetValue(double value);
    // The range's ends; the value follows into the range, and the other end
    // moves along when the new one passes it.
    bool SetMinimum(double minimum);
    bool SetMaximum(double maximum);

    // What the user typed, replacing the field's content. Accepted changes
    // the field (changed tells whether it now differs); any other verdict
    // leaves it as it was.
    EditVerdict Type(const GS::UniString& typed, bool& changed);

    // A number as a field with these limits writes it: whole, or with the
    // field's decimals, "." as the decimal mark.
    static std::string WriteNumber(const EditLimits& limits, double value);

private:
    // The value the field would show for value, as it reads back.
    double Canonical(double value) const;
    void Show();

    EditLimits limits_;
    GS::UniString text_;
    double value_ = 0.0;
};

// A text's characters: its UTF-16 units, with a surrogate pair counted once.
std::size_t CharacterCount(const GS::UniString& text);

// A number as a person types it: an optional sign, digits, and (for a real
// field) a decimal mark, "." or ",", with digits after it; blanks around it
// are allowed. Digits beyond the field's decimals are rounded (half away
// from zero). False when the text is no such number.
bool ReadTypedNumber(const std::string& utf8, const EditLimits& limits, double& value);
// A number as the resource writes it: [-]digits[.digits], with at most
// `decimals` digits after the mark.
bool ReadResourceDecimal(const std::string& text, int decimals, double& value);

} // namespace orva::dg
