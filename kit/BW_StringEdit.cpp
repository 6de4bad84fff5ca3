// Strings derived from a string: substrings, replacement, trimming and
// repetition.
#include "BW_String.hpp"
#include "BW_StringScan.hpp"

#include <cstring>
#include <limits>

namespace {

// One below the largest unsigned int, so that a length plus its terminating zero unit still fits
// the unsigned int passed to THIS_Alloc: 4294967294 + 1 = 4294967295.
constexpr unsigned long kMaxLength = std::numeric_limits<unsigned int>::max() - 1;

// A string with data holding n units copied from units (the empty string
// when n is 0), allocated to exactly n + 1 units. Results are handed back
// with the transferring constructor, so that no copy of the units is made.
BW_String CopyOfUnits(const BW_Char* units, unsigned int n) {
    BW_String out;
    out.THIS_Alloc(n + 1, false);
    if (n != 0)
        std::memcpy(out.data, units, n * sizeof(BW_Char));
    out.length = n;
    out.data[n] = 0;
    return BW_String(&out);
}

inline bool IsTrimmed(BW_Char unit, bool tabs) {
    return unit == ' ' || (tabs && unit == '\t');
}

// Non-overlapping matches of the m units of what in s, left to right, up to
// the first zero unit of s. Calls found(p) for each match at p.
template <typename Found>
void ForEachMatch(const BW_String& s, const BW_String& what, unsigned int m, Found found) {
    // Stepping by m past each match keeps matches from overlapping: "aa" in "aaa" is found at 0
    // only, as the search resumes at 2. A result at or beyond s.length means no further match.
    for (unsigned int p = 0;; p += m) {
        p = BW_StringScan_FindUnits(s.data, p, s.length, what.data, m);
        if (p >= s.length)
            return;
        found(p);
    }
}

} // namespace

// A start equal to length gives the empty string; only a start beyond it gives the null string.
BW_String BW_String::Substring(unsigned int start) const {
    if (data == nullptr || start > length)
        return BW_String();
    return CopyOfUnits(data + start, length - start);
}

BW_String BW_String::Substring(unsigned int start, unsigned int count) const {
    if (data == nullptr || start > length)
        return BW_String();
    // Comparing count with the rest, instead of adding it to start, cannot wrap. With length 5,
    // start 3 and count 10, the 2 remaining units are copied.
    const unsigned int rest = length - start;
    return CopyOfUnits(data + start, count < rest ? count : rest);
}

// Counts back from the end: for "abcdef", count 2 and skip 1 start at 6 - 2 - 1 = 3 and give "de".
// Unlike Substring, a count that reaches too far gives the null string instead of being shortened.
BW_String BW_String::EndSubstring(unsigned int count, unsigned int skip) const {
    if (data == nullptr || skip > length || static_cast<unsigned long>(count) + skip > length)
        return BW_String();
    return CopyOfUnits(data + (length - count - skip), count);
}

BW_String BW_String::Replace(char from, char to) const {
    if (data == nullptr)
        return BW_String();
    BW_String out = CopyOfUnits(data, length);
    const BW_Char fromUnit = CharToBW_Char(from);
    const BW_Char toUnit = CharToBW_Char(to);
    // A zero unit is no search target, so zero units inside the data stay and the copy goes back
    // unchanged.
    if (fromUnit == 0)
        return BW_String(&out);
    for (unsigned int i = 0; i < out.length; ++i) {
        if (out.data[i] == fromUnit)
            out.data[i] = toUnit;
    }
    return BW_String(&out);
}

BW_String BW_String::Replace(const BW_String& what, const BW_String& with) const {
    if (data == nullptr || what.data == nullptr || with.data == nullptr)
        return BW_String();
    // The pattern ends at the first zero unit of what, whereas with is inserted at its full
    // length.
    unsigned int m = 0;
    while (m < what.length && what.data[m] != 0)
        ++m;
    if (m == 0)
        return CopyOfUnits(data, length);

    // Count first, so that the result is allocated once at its final size.
    unsigned long matches = 0;
    ForEachMatch(*this, what, m, [&matches](unsigned int) { ++matches; });
    // Signed, because a shorter replacement makes the difference negative: length 10 with 3
    // matches of 3 units replaced by 1 gives 10 + 3 * (1 - 3) = 4.
    const long long grown = static_cast<long long>(length) +
                            static_cast<long long>(matches) * (static_cast<long long>(with.length) - m);
    if (grown < 0 || static_cast<unsigned long long>(grown) > kMaxLength)
        return BW_String();
    if (matches == 0)
        return CopyOfUnits(data, length);

    BW_String out;
    out.THIS_Alloc(static_cast<unsigned int>(grown) + 1, false);
    BW_Char* w = out.data;
    unsigned int copied = 0;
    // This pass must find the same matches as the counting pass, since the buffer is sized from
    // that count. Each step copies the gap since the previous match, then the replacement.
    ForEachMatch(*this, what, m, [&](unsigned int p) {
        std::memcpy(w, data + copied, (p - copied) * sizeof(BW_Char));
        w += p - copied;
        if (with.length != 0)
            std::memcpy(w, with.data, with.length * sizeof(BW_Char));
        w += with.length;
        copied = p + m;
    });
    // Also carries over whatever follows a zero unit, where the search stopped.
    std::memcpy(w, data + copied, (length - copied) * sizeof(BW_Char));
    w += length - copied;
    *w = 0;
    out.length = static_cast<unsigned int>(grown);
    return BW_String(&out);
}

BW_String BW_String::Replace(const char* what, const char* with) const {
    return Replace(BW_String(what), BW_String(with));
}

// Edits in place; first and last are 1-based and inclusive. A last beyond the end is cut to
// length, but a first beyond it is refused, so this cannot append.
bool BW_String::Replace(unsigned int first, unsigned int last, const BW_String& with) {
    if (first < 1 || first > last || first > length)
        return false;
    if (&with == this) {
        // The replacement would move under its own feet: replace with a copy.
        const BW_String copy(with);
        return Replace(first, last, copy);
    }
    const unsigned int end = last > length ? length : last; // 1-based, inclusive
    // Replacing 2 to 4 of "abcdef" by 5 units keeps head 1 and tail 2, so the new length is 1 + 5
    // + 2 = 8.
    const unsigned int head = first - 1;
    const unsigned int tail = length - end;
    const unsigned long newLength = static_cast<unsigned long>(head) + with.length + tail;
    if (newLength > kMaxLength)
        return false;
    if (newLength + 1 > capacity)
        THIS_Alloc(static_cast<unsigned int>(newLength) + 1, true);
    // The tail moves first, as a longer replacement would overwrite it; its old and new places may
    // overlap, hence memmove.
    std::memmove(data + head + with.length, data + end, tail * sizeof(BW_Char));
    if (with.length != 0)
        std::memcpy(data + head, with.data, with.length * sizeof(BW_Char));
    length = static_cast<unsigned int>(newLength);
    data[length] = 0;
    return true;
}

BW_String BW_String::THIS_Trim(bool start, bool end, bool tabs) const {
    if (data == nullptr)
        return BW_String();
    unsigned int from = 0;
    unsigned int to = length;
    if (start) {
        while (from < to && IsTrimmed(data[from], tabs))
            ++from;
    }
    // Stopping at from leaves an empty range, and so the empty string, when everything was
    // trimmed.
    if (end) {
        while (to > from && IsTrimmed(data[to - 1], tabs))
            --to;
    }
    return CopyOfUnits(data + from, to - from);
}

BW_String BW_String::RepeatedSequence(const BW_String& s, long times) {
    if (times < 0 || s.data == nullptr)
        return BW_String();
    const unsigned long long total =
        static_cast<unsigned long long>(s.length) * static_cast<unsigned long>(times);
    // Dividing back exposes a product that wrapped; testing s.length first avoids dividing by
    // zero.
    if (s.length != 0 && (total / s.length != static_cast<unsigned long>(times) || total > kMaxLength))
        return BW_String();
    BW_String out;
    out.THIS_Alloc(static_cast<unsigned int>(total) + 1, false);
    BW_Char* w = out.data;
    // An empty s skips the loop, which could otherwise spin through a huge times for nothing.
    if (s.length != 0) {
        for (long i = 0; i < times; ++i, w += s.length)
            std::memcpy(w, s.data, s.length * sizeof(BW_Char));
    }
    *w = 0;
    out.length = static_cast<unsigned int>(total);
    return BW_String(&out);
}
