/*
 * Builds the texts of the alert for a refused entry and shows it. DescribeRefusedInput takes the
 * message from the verdict and the note from the field's limits, so each can vary without the
 * other. TellRefusedInput turns the UTF-8 results into UniStrings for DGAlert. The item is only
 * read: its text and limits stay as they are.
 */
#include "dg/InputRefusal.hpp"

#include "DG.hpp"
#include "resources/HostTexts.hpp"
#include "screen/WindowNames.hpp"

namespace orva::dg {

namespace {

// What was typed, cut to a length an alert can show.
std::string Shown(const GS::UniString& typed) {
    constexpr std::size_t kShownCharacters = 40;
    if (CharacterCount(typed) <= kShownCharacters)
        return typed.ToUTF8();
    // The cut counts UTF-16 units. If unit 40 is the first half of a pair, only 39 units are kept,
    // as half a pair is not a character.
    std::size_t units = kShownCharacters;
    if (typed[units - 1] >= 0xD800 && typed[units - 1] <= 0xDBFF)
        --units; // not half of a surrogate pair
    return typed.GetSubstring(0, units).ToUTF8() + "…";
}

GS::UniString FromUtf8(const std::string& text) {
    return GS::UniString(text.c_str(), GS::CC_UTF8);
}

} // namespace

RefusalTexts DescribeRefusedInput(const DialogItem& item, EditVerdict verdict, const GS::UniString& typed) {
    const EditLimits& limits = item.field.Limits();
    const bool whole = limits.kind == EditLimits::Kind::Integer;
    RefusalTexts texts;
    texts.title = Text(HostText::InputRefusedTitle);
    const std::string quoted = screen::Quoted(Shown(typed));
    switch (verdict) {
    // Leaves the message empty; the title and the note are still filled in.
    case EditVerdict::Accepted:
        break;
    case EditVerdict::NotANumber:
        // Blank input gets a message without a quotation, since quoting nothing or mere spaces
        // would tell the user little.
        texts.message =
            typed.ToUTF8().find_first_not_of(" \t") == std::string::npos
                ? Text(whole ? HostText::InputNoWholeNumber : HostText::InputNoNumber)
                : Format(whole ? HostText::InputNotAWholeNumber : HostText::InputNotANumber, {quoted});
        break;
    case EditVerdict::OutOfRange:
        texts.message = Format(HostText::InputOutOfRange, {quoted});
        break;
    case EditVerdict::TooLong:
        texts.message = Format(HostText::InputTooLong,
                               {std::to_string(CharacterCount(typed)), std::to_string(limits.maxLength)});
        break;
    case EditVerdict::LineBreak:
        texts.message = Text(HostText::InputOneLine);
        break;
    }
    // Does not depend on the verdict. A number field states its range and quotes item.text, the
    // value it still holds.
    if (limits.IsNumber())
        texts.note =
            Format(whole ? HostText::InputTakesWhole : HostText::InputTakesReal,
                   {EditField::WriteNumber(limits, limits.minimum),
                    EditField::WriteNumber(limits, limits.maximum), screen::Quoted(item.text.ToUTF8())});
    else
        texts.note = Text(HostText::InputKeepsText);
    return texts;
}

void TellRefusedInput(const DialogItem& item, EditVerdict verdict, const GS::UniString& typed) {
    const RefusalTexts texts = DescribeRefusedInput(item, verdict, typed);
    DGAlert(DG_ERROR, FromUtf8(texts.title), FromUtf8(texts.message), FromUtf8(texts.note));
}

} // namespace orva::dg
