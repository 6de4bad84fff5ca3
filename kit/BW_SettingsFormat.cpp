#include "BW_SettingsFormat.hpp"

#include "platform/text/TextCodec.hpp"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

// The stored bytes are read where they lie, their halves exchanged back one
// byte at a time, and written straight into the buffer of the result, so
// that a large store costs its records and one copy of its bytes, never a
// plain copy beside the stored one.

namespace {

constexpr unsigned char Swapped(unsigned char c) {
    return static_cast<unsigned char>((c << 4) | (c >> 4));
}

// The marks of the format as they are stored.
constexpr unsigned char kStoredDollar = Swapped('$');
constexpr unsigned char kStoredColon = Swapped(':');
constexpr unsigned char kStoredLineFeed = Swapped('\n');
constexpr unsigned char kStoredReturn = Swapped('\r');
constexpr unsigned char kStoredHash = Swapped('#');

void SwapNibbles(unsigned char* bytes, unsigned long size) {
    for (unsigned long i = 0; i < size; ++i)
        bytes[i] = Swapped(bytes[i]);
}

// Length of the stored line end at i (LF, CR LF or CR), 0 when there is none.
unsigned long LineEndAt(const unsigned char* data, unsigned long end, unsigned long i) {
    if (data[i] == kStoredLineFeed)
        return 1;
    if (data[i] == kStoredReturn)
        return (i + 1 < end && data[i + 1] == kStoredLineFeed) ? 2 : 1;
    return 0;
}

// Appends count stored bytes, plain, to text.
void AppendPlain(std::string& text, const unsigned char* stored, unsigned long count) {
    const std::size_t at = text.size();
    text.resize(at + count);
    for (unsigned long i = 0; i < count; ++i)
        text[at + i] = static_cast<char>(Swapped(stored[i]));
}

void Append8Bit(BW_String& s, const std::string& bytes) {
    if (!bytes.empty())
        s.THIS_Append(bytes.data(), static_cast<unsigned int>(bytes.size()), BW_String::Encoding_Default);
}

// A zero byte is stored as a zero byte.
bool HoldsZero(const unsigned char* bytes, unsigned long count) {
    return std::memchr(bytes, 0, count) != nullptr;
}

bool HoldsUnit(const BW_String& text, BW_Char unit) {
    for (unsigned int i = 0; i < text.length; ++i)
        if (text.data[i] == unit)
            return true;
    return false;
}

// The line ends of a value, after each of which the file has a "#".
unsigned long LineEndsIn(const BW_String& value) {
    unsigned long ends = 0;
    for (unsigned int i = 0; i < value.length; ++i)
        if (value.data[i] == '\n' ||
            (value.data[i] == '\r' && (i + 1 == value.length || value.data[i + 1] != '\n')))
            ++ends;
    return ends;
}

// The text in the default 8-bit encoding at dst (at most one byte a unit,
// "?" for what it lacks), up to a zero unit; the bytes written.
unsigned long Encode8Bit(const BW_String& text, char* dst) {
    if (text.data == nullptr || text.length == 0)
        return 0;
    return static_cast<unsigned long>(
        Platform::EncodeFromUTF16ToZero(BW_String::Encoding_Default,
                                        reinterpret_cast<const char16_t*>(text.data), text.length, '?', dst,
                                        text.length)
            .bytesUsed);
}

// The one reading of the stored form, which Decode keeps the records of
// and Check only counts.
bool ReadStored(const unsigned char* data, unsigned long end, BW_List<BW_Setting>* out,
                unsigned long* damageOffset, long* count) {
    long records = 0;
    unsigned long pos = 0;
    std::string key;
    std::string value;
    bool whole = true;
    while (pos < end) {
        const unsigned long recordStart = pos;
        auto damaged = [&]() {
            if (damageOffset != nullptr)
                *damageOffset = recordStart;
            return false;
        };
        if (data[pos] != kStoredDollar) {
            whole = damaged();
            break;
        }
        unsigned long colon = pos + 1;
        while (colon < end && data[colon] != kStoredColon)
            ++colon;
        if (colon >= end || colon == pos + 1 || HoldsZero(data + pos + 1, colon - pos - 1)) {
            whole = damaged();
            break;
        }

        // The byte after ":" is the separating blank, whatever it holds.
        unsigned long segment = colon + 2;
        unsigned long scan = segment;
        value.clear();
        bool zero = false; // in a segment before the last one
        bool taken = false;
        bool stop = false;
        for (;;) {
            while (scan < end && LineEndAt(data, end, scan) == 0)
                ++scan;
            if (scan >= end) {
                stop = true; // a last record without its line end is not taken
                break;
            }
            const unsigned long eol = LineEndAt(data, end, scan);
            const unsigned long next = scan + eol;
            if (next < end && data[next] == kStoredHash) {
                zero = zero || HoldsZero(data + segment, next - segment);
                if (out != nullptr)
                    AppendPlain(value, data + segment, next - segment);
                segment = next + 1;
                scan = segment;
                continue;
            }
            if ((next < end && data[next] != kStoredDollar) || zero ||
                HoldsZero(data + segment, scan - segment)) {
                whole = damaged();
                stop = true;
                break;
            }
            if (out != nullptr) {
                AppendPlain(value, data + segment, scan - segment);
                key.clear();
                AppendPlain(key, data + pos + 1, colon - pos - 1);
                // Decoded into the list's own new record: a long value is
                // not copied on its way there.
                const long index = out->count;
                out->SetSize(index + 1, true);
                if (out->count == index + 1) {
                    Append8Bit((*out)[index].key, key);
                    Append8Bit((*out)[index].value, value);
                }
            }
            ++records;
            taken = true;
            pos = next;
            break;
        }
        if (stop || !taken)
            break;
    }
    if (count != nullptr)
        *count = records;
    return whole;
}

} // namespace
bool BW_SettingsFormat_FitsEncoding(const BW_String& text) {
    if (text.data == nullptr || text.length == 0)
        return true;
    // Without a loss byte the conversion stops at the first character that
    // does not fit, one byte short per unit at least.
    const long bytes = BW_String::ConvertChangeEncoding(
        BW_String::Encoding_UTF16LE, reinterpret_cast<const char*>(text.data),
        static_cast<long>(text.length) * 2, BW_String::Encoding_Default, nullptr, 0, false, false);
    // Each unit must give exactly one byte, so a text of 5 units fits only when the result is 5.
    return bytes == static_cast<long>(text.length);
}

// An empty key or one with a zero reads back as damage, and a colon would end the key early: "a:b"
// would come back as "a".
bool BW_SettingsFormat_CanHoldKey(const BW_String& key) {
    if (key.data == nullptr || key.length == 0)
        return false;
    for (const BW_Char unit : {BW_Char(0), BW_Char(':'), BW_Char('\n'), BW_Char('\r')})
        if (HoldsUnit(key, unit))
            return false;
    return BW_SettingsFormat_FitsEncoding(key);
}

// Only a zero is refused, because Decode takes it for damage. Line ends are allowed, as Encode
// marks them; whether the characters fit the encoding is a separate question for FitsEncoding.
bool BW_SettingsFormat_CanHoldValue(const BW_String& value) {
    return value.data == nullptr || !HoldsUnit(value, 0);
}

void BW_SettingsFormat_SwapNibbles(char* bytes, unsigned long size) {
    SwapNibbles(reinterpret_cast<unsigned char*>(bytes), size);
}

bool BW_SettingsFormat_Encode(const BW_List<BW_Setting>& records, BW_CString& out) {
    out.Release();
    // At most a byte a unit, and the marks: "$", ": ", a "#" after every
    // line end of a value, the line feed.
    unsigned long long bound = 0;
    for (long i = 0; i < records.count; ++i)
        bound += 4ull + records[i].key.length + records[i].value.length + LineEndsIn(records[i].value);
    if (bound == 0)
        return true;
    if (bound > UINT_MAX)
        return false; // no store this large could be read back
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[static_cast<std::size_t>(bound)]);
    if (!bytes)
        return false;
    char* at = bytes.get();
    for (long i = 0; i < records.count; ++i) {
        const BW_Setting& record = records[i];
        *at++ = '$';
        at += Encode8Bit(record.key, at);
        *at++ = ':';
        *at++ = ' ';
        // The value goes behind room for its "#" marks, then moves forward
        // into place with them; what is written never passes what is read.
        const unsigned long marks = LineEndsIn(record.value);
        char* from = at + marks;
        char* const valueEnd = from + Encode8Bit(record.value, from);
        for (; from < valueEnd; ++from) {
            *at++ = *from;
            if (*from == '\n' || (*from == '\r' && (from + 1 == valueEnd || from[1] != '\n')))
                *at++ = '#';
        }
        *at++ = '\n';
    }
    const unsigned long size = static_cast<unsigned long>(at - bytes.get());
    SwapNibbles(reinterpret_cast<unsigned char*>(bytes.get()), size);
    out.Adopt(bytes.release(), static_cast<unsigned int>(size), BW_String::Encoding_Default);
    return true;
}

bool BW_SettingsFormat_Decode(const char* bytes, unsigned long size, BW_List<BW_Setting>& out,
                              unsigned long* damageOffset) {
    return ReadStored(reinterpret_cast<const unsigned char*>(bytes), size, &out, damageOffset, nullptr);
}

bool BW_SettingsFormat_Check(const char* bytes, unsigned long size, unsigned long* damageOffset,
                             long* records) {
    return ReadStored(reinterpret_cast<const unsigned char*>(bytes), size, nullptr, damageOffset, records);
}
