// Splitting a string into a list of fields: at a separator, into lines, and
// at runs of spaces and tabs. A field without characters is the null string.
#include "BW_List.hpp"
#include "BW_String.hpp"
#include "BW_StringScan.hpp"

namespace {

// The units of the text that splitting walks: up to the first zero unit.
unsigned int TextEnd(const BW_String& s) {
    return BW_StringScan_FindUnitOrZero(s.data, 0, s.length, 0);
}

inline void AddField(BW_List<BW_String>& out, const BW_Char* units, unsigned int count) {
    // A count of 0 makes the null string.
    out.AddData(BW_String(units, count), -1);
}

inline bool IsSpaceOrTab(BW_Char unit) {
    return unit == ' ' || unit == '\t';
}

} // namespace

void BW_String::Split(BW_List<BW_String>& out, char separator) const {
    out.Reset();
    if (data == nullptr) {
        out.AddData(BW_String(), -1);
        return;
    }
    const unsigned int end = TextEnd(*this);
    const BW_Char unit = CharToBW_Char(separator);
    unsigned int from = 0;
    if (unit != 0) {
        for (;;) {
            const unsigned int at = BW_StringScan_FindUnitOrZero(data, from, end, unit);
            if (at >= end)
                break;
            AddField(out, data + from, at - from);
            from = at + 1;
        }
    }
    AddField(out, data + from, end - from);
}

void BW_String::SplitLines(BW_List<BW_String>& out, bool dropLineEnds, bool resetList) const {
    if (resetList)
        out.Reset();
    if (data == nullptr) {
        out.AddData(BW_String(), -1);
        return;
    }
    const unsigned int end = TextEnd(*this);
    unsigned int from = 0;
    for (;;) {
        const unsigned int at = BW_StringScan_FindEitherOrZero(data, from, end, '\n', '\r');
        if (at >= end)
            break;
        const unsigned int endingLength = data[at] == '\r' && at + 1 < end && data[at + 1] == '\n' ? 2 : 1;
        AddField(out, data + from, (dropLineEnds ? at : at + endingLength) - from);
        from = at + endingLength;
    }
    AddField(out, data + from, end - from);
}

void BW_String::SplitBySpaces(BW_List<BW_String>& out) const {
    out.Reset();
    if (data == nullptr) {
        out.AddData(BW_String(), -1);
        return;
    }
    const unsigned int end = TextEnd(*this);
    unsigned int from = 0;
    bool inRun = false;
    for (unsigned int i = 0; i < end; ++i) {
        if (!IsSpaceOrTab(data[i])) {
            inRun = false;
            continue;
        }
        // Only the first separator of a run ends a field; the run is skipped.
        if (!inRun)
            AddField(out, data + from, i - from);
        inRun = true;
        from = i + 1;
    }
    AddField(out, data + from, end - from);
}
