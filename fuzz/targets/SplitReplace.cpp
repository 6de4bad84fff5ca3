// Splitting and replacement on any text, against a plain model of each: the
// fields of a split joined with the separator give the text back, lines
// with their ends give it back, no field split by spaces holds a space or a
// tab, and a replacement replaces exactly the non-overlapping matches, left
// to right, that a search finds.
#include "BW_List.hpp"
#include "BW_String.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"
#include "KitText.hpp"

#include <string>

namespace OrvaFuzz {

namespace {

std::u16string Model(const BW_String& s) {
    return s.data == nullptr ? std::u16string()
                             : std::u16string(reinterpret_cast<const char16_t*>(s.data), s.length);
}

BW_String FromModel(const std::u16string& units) {
    BW_String s("");
    s.THIS_Append(reinterpret_cast<const BW_Char*>(units.data()), static_cast<unsigned int>(units.size()));
    return s;
}

// Text pieces as UTF-8 or, when that does not decode, one byte a character.
BW_String Text(const std::string& bytes) {
    BW_String s(bytes.data(), static_cast<unsigned int>(bytes.size()), BW_String::Encoding_UTF8);
    if (s.data == nullptr)
        s = BW_String(bytes.data(), static_cast<unsigned int>(bytes.size()), BW_String::Encoding_Default);
    return bytes.empty() ? BW_String("") : s;
}

std::u16string Joined(const BW_List<BW_String>& fields, const std::u16string& separator) {
    std::u16string out;
    for (long i = 0; i < fields.count; ++i)
        out += (i == 0 ? u"" : separator) + Model(fields[i]);
    return out;
}

} // namespace

int FuzzSplitReplace(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const char separator = static_cast<char>(in.Byte());
    const std::string whatBytes = in.Piece(0);
    const std::string withBytes = in.Piece(0);
    const BW_String what = Text(whatBytes);
    const BW_String with = Text(withBytes);
    const unsigned first = in.Byte();
    const unsigned last = first + in.Byte();
    const BW_String text = Text(in.Rest());
    const std::u16string model = Model(text);
    // The models read the text as a whole; up to a zero unit the kit's
    // operations read it so too.
    const bool noZero = model.find(u'\0') == std::u16string::npos;

    BW_List<BW_String> fields;
    text.Split(fields, separator);
    ORVA_FUZZ_CHECK(fields.count >= 1);
    const BW_Char unit = BW_String::CharToBW_Char(separator);
    if (noZero && unit != 0)
        ORVA_FUZZ_CHECK(Joined(fields, std::u16string(1, static_cast<char16_t>(unit))) == model);

    BW_List<BW_String> withEnds, withoutEnds;
    text.SplitLines(withEnds, false, true);
    text.SplitLines(withoutEnds, true, true);
    ORVA_FUZZ_CHECK(withEnds.count == withoutEnds.count);
    if (noZero)
        ORVA_FUZZ_CHECK(Joined(withEnds, u"") == model);
    for (long i = 0; i < withoutEnds.count; ++i)
        ORVA_FUZZ_CHECK(withoutEnds[i].IndexOf('\n', 0) < 0 && withoutEnds[i].IndexOf('\r', 0) < 0);

    text.SplitBySpaces(fields);
    for (long i = 0; i < fields.count; ++i)
        ORVA_FUZZ_CHECK(fields[i].IndexOf(' ', 0) < 0 && fields[i].IndexOf('\t', 0) < 0);

    const BW_String replaced = text.Replace(what, with);
    const std::u16string m = Model(what);
    if (noZero && !m.empty() && m.find(u'\0') == std::u16string::npos) {
        std::u16string expected;
        std::size_t from = 0;
        int searched = text.IndexOf(what, 0);
        for (std::size_t at = model.find(m); at != std::u16string::npos; at = model.find(m, from)) {
            ORVA_FUZZ_CHECK_SAYS(searched == static_cast<int>(at), "found at " + std::to_string(searched) +
                                                                       ", expected at " + std::to_string(at));
            expected += model.substr(from, at - from) + Model(with);
            from = at + m.size();
            searched = text.IndexOf(what, static_cast<unsigned int>(from));
        }
        ORVA_FUZZ_CHECK(searched == -1);
        expected += model.substr(from);
        ORVA_FUZZ_CHECK_SAYS(SameText(replaced, FromModel(expected)), Units(replaced));
        const std::size_t lastAt = model.rfind(m);
        ORVA_FUZZ_CHECK(text.LastIndexOf(what) ==
                        (lastAt == std::u16string::npos ? -1 : static_cast<int>(lastAt)));
    }

    // A range of the text replaced in place.
    BW_String edited(text);
    const bool done = edited.Replace(first, last, with);
    ORVA_FUZZ_CHECK(done == (first >= 1 && first <= text.length));
    if (done) {
        const std::size_t end = last < text.length ? last : text.length;
        const std::u16string expected = model.substr(0, first - 1) + Model(with) + model.substr(end);
        ORVA_FUZZ_CHECK_SAYS(SameText(edited, FromModel(expected)), Units(edited));
    }
    const BW_String swapped = text.Replace(separator, 'x');
    ORVA_FUZZ_CHECK(swapped.length == text.length);
    return 0;
}

} // namespace OrvaFuzz
