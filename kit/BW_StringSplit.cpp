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

// The fields of a split, put in place in a list grown once: a list grown a
// field at a time moves its whole block each time (always so under the
// sanitizers' allocator), which makes splitting a long text quadratic.
class FieldSink {
public:
    FieldSink(BW_List<BW_String>& out, long fields) : out_(out), next_(out.count) {
        out.SetSize(next_ + fields, true);
        // A block that cannot grow keeps the list as it was: nothing is added.
        end_ = out.count == next_ + fields ? out.count : next_;
    }
    void Add(const BW_Char* units, unsigned int count) {
        // A count of 0 leaves the null string.
        if (next_ < end_)
            out_[next_++].THIS_Append(units, count);
    }

private:
    BW_List<BW_String>& out_;
    long next_;
    long end_;
};

// Where the line that starts at from ends (its terminator, or end), and the
// length of that terminator: LF, CR LF or a lone CR.
inline unsigned int LineEnd(const BW_Char* data, unsigned int from, unsigned int end,
                            unsigned int& endingLength) {
    const unsigned int at = BW_StringScan_FindEitherOrZero(data, from, end, '\n', '\r');
    endingLength = at >= end ? 0 : data[at] == '\r' && at + 1 < end && data[at + 1] == '\n' ? 2 : 1;
    return at;
}

inline bool IsSpaceOrTab(BW_Char unit) {
    return unit == ' ' || unit == '\t';
}

} // namespace

void BW_String::Split(BW_List<BW_String>& out, char separator) const {
    out.Reset();
    if (data == nullptr) {
        out.AddData(BW_String(), BW_List_Append);
        return;
    }
    const unsigned int end = TextEnd(*this);
    const BW_Char unit = CharToBW_Char(separator);
    long fields = 1;
    if (unit != 0)
        for (unsigned int at = BW_StringScan_FindUnitOrZero(data, 0, end, unit); at < end;
             at = BW_StringScan_FindUnitOrZero(data, at + 1, end, unit))
            ++fields;
    FieldSink sink(out, fields);
    unsigned int from = 0;
    for (long i = 1; i < fields; ++i) {
        const unsigned int at = BW_StringScan_FindUnitOrZero(data, from, end, unit);
        sink.Add(data + from, at - from);
        from = at + 1;
    }
    sink.Add(data + from, end - from);
}

void BW_String::SplitLines(BW_List<BW_String>& out, bool dropLineEnds, bool resetList) const {
    if (resetList)
        out.Reset();
    if (data == nullptr) {
        out.AddData(BW_String(), BW_List_Append);
        return;
    }
    const unsigned int end = TextEnd(*this);
    unsigned int endingLength = 0;
    long lines = 1;
    for (unsigned int from = 0;; ++lines) {
        const unsigned int at = LineEnd(data, from, end, endingLength);
        if (at >= end)
            break;
        from = at + endingLength;
    }
    FieldSink sink(out, lines);
    unsigned int from = 0;
    for (long i = 1; i < lines; ++i) {
        const unsigned int at = LineEnd(data, from, end, endingLength);
        sink.Add(data + from, (dropLineEnds ? at : at + endingLength) - from);
        from = at + endingLength;
    }
    sink.Add(data + from, end - from);
}

void BW_String::SplitBySpaces(BW_List<BW_String>& out) const {
    out.Reset();
    if (data == nullptr) {
        out.AddData(BW_String(), BW_List_Append);
        return;
    }
    const unsigned int end = TextEnd(*this);
    // Only the first separator of a run ends a field; the run is skipped.
    long fields = 1;
    for (unsigned int i = 0; i < end; ++i)
        if (IsSpaceOrTab(data[i]) && (i == 0 || !IsSpaceOrTab(data[i - 1])))
            ++fields;
    FieldSink sink(out, fields);
    unsigned int from = 0;
    bool inRun = false;
    for (unsigned int i = 0; i < end; ++i) {
        if (!IsSpaceOrTab(data[i])) {
            inRun = false;
            continue;
        }
        if (!inRun)
            sink.Add(data + from, i - from);
        inRun = true;
        from = i + 1;
    }
    sink.Add(data + from, end - from);
}
