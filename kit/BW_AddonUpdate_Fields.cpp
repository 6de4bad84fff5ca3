// A versions-file line's fields in place, and the rules on them.
#include "BW_AddonUpdate_Fields.hpp"

#include "BW_AddonUpdate_Versions.hpp"

#include <cstring>

namespace {

typedef BW_AddonUpdate_Piece Piece;

inline bool Fields_IsSpaceOrTab(BW_Char unit) {
    return unit == ' ' || unit == '\t';
}

inline bool Fields_IsDigit(BW_Char unit) {
    return unit >= '0' && unit <= '9';
}

// The units before the first zero unit.
unsigned int Fields_TextLength(const BW_Char* units, unsigned int length) {
    unsigned int end = 0;
    while (end < length && units[end] != 0)
        ++end;
    return end;
}

// Every unit of s from start, count of them as far as s reaches, is a
// digit; an empty run passes.
bool Fields_AllDigits(Piece s, unsigned int start, unsigned int count) {
    for (unsigned int i = start; i < s.length && i - start < count; ++i)
        if (!Fields_IsDigit(s.data[i]))
            return false;
    return true;
}

// The unit at position i is '-' or '/'; a position beyond the end holds none.
bool Fields_IsDateSeparator(Piece s, unsigned int i) {
    return i < s.length && (s.data[i] == '-' || s.data[i] == '/');
}

// DD/MM/YYYY or DD-MM-YYYY, without looking at the length.
bool Fields_LooksLikeDate(Piece s) {
    return Fields_IsDateSeparator(s, 2) && Fields_IsDateSeparator(s, 5) && Fields_AllDigits(s, 0, 2) &&
           Fields_AllDigits(s, 3, 2) && Fields_AllDigits(s, 6, 4);
}

bool Fields_StartsWith(Piece s, const char* prefix) {
    const unsigned int n = static_cast<unsigned int>(std::strlen(prefix));
    if (n > s.length)
        return false;
    for (unsigned int i = 0; i < n; ++i)
        if (s.data[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

bool Fields_Is(Piece s, const char* token) {
    const unsigned int n = static_cast<unsigned int>(std::strlen(token));
    BW_Char units[8];
    for (unsigned int i = 0; i < n && i < 8; ++i)
        units[i] = static_cast<unsigned char>(token[i]);
    return BW_AddonUpdate_ComparePieces(s, Piece{units, n}) == 0;
}

// The version's text before its first "." (the whole text when a zero unit
// or the end comes first).
Piece Fields_FirstVersionPart(Piece version) {
    for (unsigned int i = 0; i < version.length && version.data[i] != 0; ++i)
        if (version.data[i] == '.')
            return Piece{version.data, i};
    return version;
}

// The options may come in any order, so the edition mark is looked for
// among all of them.
bool Fields_IsEdu(const BW_AddonUpdate_Fields& fields) {
    for (long i = 4; i < fields.Count(); ++i)
        if (Fields_Is(fields[i], "Edu"))
            return true;
    return false;
}

// BW_AddonUpdate_FormatDate of field 3 into units (at most eight).
Piece Fields_Date(const BW_AddonUpdate_Fields& fields, BW_Char (&units)[8]) {
    const Piece date = fields[3];
    unsigned int n = 0;
    const struct { unsigned int start, count; } pieces[] = {{6, 4}, {3, 2}, {0, 2}};
    for (const auto& p : pieces)
        for (unsigned int i = p.start; i < date.length && i - p.start < p.count; ++i)
            units[n++] = date.data[i];
    return Piece{units, n};
}

} // namespace

void BW_AddonUpdate_Fields::Split(const BW_Char* units, unsigned int length) {
    pieces_.clear();
    const unsigned int end = units == nullptr ? 0 : Fields_TextLength(units, length);
    // Only the first separator of a run ends a field; the run is skipped.
    unsigned int from = 0;
    bool inRun = false;
    for (unsigned int i = 0; i < end; ++i) {
        if (!Fields_IsSpaceOrTab(units[i])) {
            inRun = false;
            continue;
        }
        if (!inRun)
            pieces_.push_back(Piece{units + from, i - from});
        inRun = true;
        from = i + 1;
    }
    pieces_.push_back(Piece{units == nullptr ? nullptr : units + from, end - from});
}

void BW_AddonUpdate_Fields::SplitFirst(const BW_Char* units, unsigned int length) {
    pieces_.clear();
    // Up to the first separator, or the zero unit that ends the text.
    unsigned int i = 0;
    while (units != nullptr && i < length && units[i] != 0 && !Fields_IsSpaceOrTab(units[i]))
        ++i;
    pieces_.push_back(Piece{units, i});
}

void BW_AddonUpdate_Fields::Take(const BW_List<BW_String>& fields) {
    pieces_.clear();
    for (long i = 0; i < fields.count; ++i)
        pieces_.push_back(Piece{fields[i].data, fields[i].data == nullptr ? 0 : fields[i].length});
}

int BW_AddonUpdate_ComparePieces(Piece a, Piece b) {
    const unsigned int n = a.length < b.length ? a.length : b.length;
    for (unsigned int i = 0; i < n; ++i) {
        if (a.data[i] != b.data[i])
            return a.data[i] < b.data[i] ? -1 : 1;
        if (a.data[i] == 0)
            return 0;
    }
    const BW_Char ua = n < a.length ? a.data[n] : 0;
    const BW_Char ub = n < b.length ? b.data[n] : 0;
    return ua == ub ? 0 : ua < ub ? -1 : 1;
}

int BW_AddonUpdate_ClassifyFields(const BW_AddonUpdate_Fields& fields) {
    if (fields.Count() < 2)
        return BW_AddonUpdate_NotVersionLine;
    // A date in the second field makes a library line, whatever follows.
    const Piece second = fields[1];
    if (second.length == 10 && Fields_LooksLikeDate(second))
        return BW_AddonUpdate_LibraryLine;
    if (fields.Count() < 4)
        return BW_AddonUpdate_NotVersionLine;

    // Four numbers separated by dots (empty ones pass), and maybe more.
    const unsigned int end = Fields_TextLength(second.data, second.length);
    int parts = 0;
    unsigned int from = 0;
    for (unsigned int i = 0; i <= end && parts < 4; ++i) {
        if (i < end && second.data[i] != '.')
            continue;
        if (!Fields_AllDigits(Piece{second.data + from, i - from}, 0, ~0u))
            return BW_AddonUpdate_NotVersionLine;
        ++parts;
        from = i + 1;
    }
    if (parts < 4)
        return BW_AddonUpdate_NotVersionLine;

    const Piece host = fields[2];
    if (!Fields_StartsWith(host, "(AC") || host.data[host.length - 1] != ')' ||
        !Fields_AllDigits(host, 3, host.length - 4))
        return BW_AddonUpdate_NotVersionLine;

    if (!Fields_LooksLikeDate(fields[3]))
        return BW_AddonUpdate_NotVersionLine;
    return BW_AddonUpdate_AddonLine;
}

bool BW_AddonUpdate_SameProductFields(const BW_AddonUpdate_Fields& installed,
                                      const BW_AddonUpdate_Fields& line) {
    return BW_AddonUpdate_ComparePieces(installed[0], line[0]) == 0 &&
           BW_AddonUpdate_ComparePieces(installed[2], line[2]) == 0 &&
           Fields_IsEdu(installed) == Fields_IsEdu(line) &&
           BW_AddonUpdate_ComparePieces(Fields_FirstVersionPart(installed[1]),
                                        Fields_FirstVersionPart(line[1])) == 0;
}

bool BW_AddonUpdate_OffersUpdateFields(const BW_AddonUpdate_Fields& installed,
                                       const BW_AddonUpdate_Fields& line) {
    BW_Char lineDate[8], installedDate[8];
    return BW_AddonUpdate_SameProductFields(installed, line) &&
           BW_AddonUpdate_ComparePieces(Fields_Date(line, lineDate), Fields_Date(installed, installedDate)) >
               0;
}
