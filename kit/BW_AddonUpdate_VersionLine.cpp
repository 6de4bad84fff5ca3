// One line of the versions file: its classification, and its decomposition
// into an add-on or library record.
#include "BW_AddonUpdate_Fields.hpp"
#include "BW_AddonUpdate_Versions.hpp"

#include "BW_Resource.hpp"

namespace {

// Field i of a line, as an empty string when the line has no such field or
// the field has no characters.
BW_String VersionLine_Field(const BW_List<BW_String>& fields, long i) {
    // Only the upper bound is tested, so i must not be negative.
    if (i >= fields.count || fields[i].data == nullptr)
        return BW_String("");
    return fields[i];
}

// The piece of s from start, count units as far as s reaches.
BW_String VersionLine_Piece(const BW_String& s, unsigned int start, unsigned int count) {
    // Keeps the start inside the text before Substring is called; a piece that begins beyond the
    // end is empty.
    if (s.data == nullptr || start >= s.length)
        return BW_String("");
    return s.Substring(start, count);
}

long VersionLine_Number(const BW_String& s) {
    if (s.data == nullptr || s.length == 0)
        return 0;
    // The converted text is a temporary that lasts until the end of this statement, so its data
    // must not be kept for later.
    return BW_String::ToLong(s.ToCStr(BW_String::Encoding_Default).data);
}

// Version numbers and the host release are 16-bit: the low bits are kept.
short VersionLine_Short(long value) {
    // 70000 becomes 4464, and 40000 comes out negative as -25536. The mask is applied to an
    // unsigned value, so negative input is well defined there too.
    return static_cast<short>(static_cast<unsigned short>(static_cast<unsigned long>(value) & 0xFFFFu));
}

bool VersionLine_Is(const BW_String& field, const char* token) {
    return BW_String::Compare(field, 0, BW_String(token), 0, 0) == 0;
}

} // namespace

BW_AddonUpdate_Addon::BW_AddonUpdate_Addon()
    : name(""), version(""), major(0), minor(0), release(0), build(0), hostVersion(0), date(""), dateText(""),
      isEdu(false), text(""), inSE(false), inSuite(true) {}

// Written out member by member, as is the assignment below: a field added to the struct must be
// added to both, or copies lose it.
BW_AddonUpdate_Addon::BW_AddonUpdate_Addon(const BW_AddonUpdate_Addon& other)
    : name(other.name), version(other.version), major(other.major), minor(other.minor),
      release(other.release), build(other.build), hostVersion(other.hostVersion), date(other.date),
      dateText(other.dateText), isEdu(other.isEdu), languages(other.languages), text(other.text),
      inSE(other.inSE), inSuite(other.inSuite) {}

BW_AddonUpdate_Addon& BW_AddonUpdate_Addon::operator=(const BW_AddonUpdate_Addon& other) {
    if (this == &other)
        return *this;
    name = other.name;
    version = other.version;
    major = other.major;
    minor = other.minor;
    release = other.release;
    build = other.build;
    hostVersion = other.hostVersion;
    date = other.date;
    dateText = other.dateText;
    isEdu = other.isEdu;
    languages.Reset();
    for (long i = 0; i < other.languages.count; ++i)
        languages.AddData(other.languages[i], BW_List_Append);
    text = other.text;
    inSE = other.inSE;
    inSuite = other.inSuite;
    return *this;
}

BW_AddonUpdate_Library::BW_AddonUpdate_Library()
    : name(""), date(""), dateText(""), text(""), inSuite(true) {}

BW_AddonUpdate_Message::BW_AddonUpdate_Message() : dateFrom(""), dateTo(""), text(""), link("") {}

int BW_AddonUpdate_CheckVersionFormat(BW_List<BW_String>& fields) {
    BW_AddonUpdate_Fields pieces;
    pieces.Take(fields);
    return BW_AddonUpdate_ClassifyFields(pieces);
}

// Putting the year first lets two dates be ordered by comparing them as text: 31/12/2017 gives
// "20171231", which sorts before "20180101". An empty date gives an empty result.
BW_String BW_AddonUpdate_FormatDate(BW_String& date) {
    return VersionLine_Piece(date, 6, 4) + VersionLine_Piece(date, 3, 2) + VersionLine_Piece(date, 0, 2);
}

void BW_AddonUpdate_SplitAddonVersion(BW_String line, BW_AddonUpdate_Addon& addon) {
    if (line.data == nullptr || line.length == 0) {
        addon = BW_AddonUpdate_Addon();
        return;
    }
    BW_List<BW_String> fields;
    line.SplitBySpaces(fields);
    addon.name = VersionLine_Field(fields, 0);
    addon.version = VersionLine_Field(fields, 1);

    BW_List<BW_String> parts;
    addon.version.Split(parts, '.');
    addon.major = VersionLine_Short(VersionLine_Number(VersionLine_Field(parts, 0)));
    addon.minor = VersionLine_Short(VersionLine_Number(VersionLine_Field(parts, 1)));
    addon.release = VersionLine_Short(VersionLine_Number(VersionLine_Field(parts, 2)));
    addon.build = VersionLine_Short(VersionLine_Number(VersionLine_Field(parts, 3)));

    // Between "(AC" and ")", without the last digit: "(AC220)" is release 22.
    const BW_String host = VersionLine_Field(fields, 2);
    addon.hostVersion =
        VersionLine_Short(host.length > 5 ? VersionLine_Number(host.Substring(3, host.length - 5)) : 0);

    addon.dateText = VersionLine_Field(fields, 3);
    addon.date = BW_AddonUpdate_FormatDate(addon.dateText);

    addon.isEdu = false;
    addon.languages.Reset();
    addon.inSE = true;
    addon.inSuite = true;
    for (long i = 4; i < fields.count; ++i) {
        const BW_String option = VersionLine_Field(fields, i);
        if (VersionLine_Is(option, "Edu")) {
            addon.isEdu = true;
        } else if (VersionLine_Is(option, "NoSE")) {
            addon.inSE = false;
        } else if (VersionLine_Is(option, "NoSuite")) {
            addon.inSuite = false;
        } else {
            for (short language = 0; language < BW_LanguageCount; ++language) {
                if (BW_String::CompareIgnoreCase(option, 0, gBW_Languages_Suffixes[language], 0, 0) == 0) {
                    addon.languages.AddData(language, BW_List_Append);
                    break;
                }
            }
        }
    }
}

// Options begin at the third field, as a library line has no version or host mark. "NoSuite" is
// the one option that counts; others are passed over, and text is left as it was.
void BW_AddonUpdate_SplitLibVersion(BW_String line, BW_AddonUpdate_Library& library) {
    BW_List<BW_String> fields;
    line.SplitBySpaces(fields);
    library.name = VersionLine_Field(fields, 0);
    library.dateText = VersionLine_Field(fields, 1);
    library.date = BW_AddonUpdate_FormatDate(library.dateText);
    library.inSuite = true;
    for (long i = 2; i < fields.count; ++i)
        if (VersionLine_Is(VersionLine_Field(fields, i), "NoSuite"))
            library.inSuite = false;
}
