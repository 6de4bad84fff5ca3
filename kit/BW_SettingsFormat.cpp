/*
 * Converts settings records to the bytes of a settings file and back. A record is "$", the key, ":
 * ", the value and a line end, and the whole text has the two halves of each byte swapped. A "#"
 * after a line end marks it as part of the value, so Encode and Decode must agree on what a line
 * end is. The CanHold checks are for callers to use beforehand, as Encode writes keys and values
 * unchecked.
 */
#include "BW_SettingsFormat.hpp"

#include <cstring>
#include <string>

namespace {

// Swapping twice restores the byte, so one routine serves both directions: "$" is 0x24 and becomes
// 0x42, and 0x42 becomes 0x24 again. The cast drops the bits shifted above the low eight.
void SwapNibbles(unsigned char* bytes, unsigned long size) {
    for (unsigned long i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((bytes[i] << 4) | (bytes[i] >> 4));
}

// The text of s in the default 8-bit encoding, without its terminator.
void AppendDefault8Bit(std::string& out, const BW_String& s) {
    if (s.data == nullptr || s.length == 0)
        return;
    // The length of the converted text counts its terminator, hence the one byte less below.
    BW_CString bytes = s.ToCStr(BW_String::Encoding_Default);
    if (bytes.data != nullptr && bytes.length > 0)
        out.append(bytes.data, bytes.length - 1);
}

// Length of the line end at i (LF, CR LF or CR), 0 when there is none.
unsigned long LineEndAt(const unsigned char* data, unsigned long end, unsigned long i) {
    if (data[i] == '\n')
        return 1;
    // CR LF has to count as one line end. Taken as two, the CR would be followed by LF, which is
    // neither "#" nor "$", and Decode would report damage.
    if (data[i] == '\r')
        return (i + 1 < end && data[i + 1] == '\n') ? 2 : 1;
    return 0;
}

BW_String Decode8Bit(const unsigned char* bytes, unsigned long count) {
    BW_String s("");
    if (count > 0)
        s.THIS_Append(reinterpret_cast<const char*>(bytes), static_cast<unsigned int>(count),
                      BW_String::Encoding_Default);
    return s;
}

bool HoldsZero(const unsigned char* bytes, unsigned long count) {
    return std::memchr(bytes, 0, count) != nullptr;
}

bool HoldsUnit(const BW_String& text, BW_Char unit) {
    for (unsigned int i = 0; i < text.length; ++i)
        if (text.data[i] == unit)
            return true;
    return false;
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

void BW_SettingsFormat_Encode(const BW_List<BW_Setting>& records, BW_CString& out) {
    std::string text;
    for (long i = 0; i < records.count; ++i) {
        const BW_Setting& record = records[i];
        text += '$';
        AppendDefault8Bit(text, record.key);
        text += ": ";
        std::string value;
        AppendDefault8Bit(value, record.value);
        for (std::size_t k = 0; k < value.size(); ++k) {
            text += value[k];
            // The mark goes after a complete line end, so a CR followed by LF waits for the LF. A
            // CR that ends the value needs its own mark, or it would merge with the record's line
            // end: "a" CR is written as "a" CR "#" LF.
            if (value[k] == '\n' || (value[k] == '\r' && (k + 1 == value.size() || value[k + 1] != '\n')))
                text += '#';
        }
        text += '\n';
    }
    if (text.empty()) {
        out.Release();
        return;
    }
    char* bytes = new char[text.size()];
    text.copy(bytes, text.size());
    SwapNibbles(reinterpret_cast<unsigned char*>(bytes), text.size());
    // The block holds exactly the text without a terminator, so readers must go by the length.
    out.Adopt(bytes, static_cast<unsigned int>(text.size()), BW_String::Encoding_Default);
}

// Records are appended to out, which is not emptied first. On damage it returns false, and the
// records completed before it stay in out.
bool BW_SettingsFormat_Decode(const char* bytes, unsigned long size, BW_List<BW_Setting>& out,
                              unsigned long* damageOffset) {
    // The swap works on a copy. The caller's bytes stay as they were read, which the backup of a
    // damaged file relies on.
    std::string plain(bytes, size);
    unsigned char* data = reinterpret_cast<unsigned char*>(plain.data());
    SwapNibbles(data, size);
    const unsigned long end = size;

    unsigned long pos = 0;
    while (pos < end) {
        // Swapping moves no byte, so this position is also the record's offset in the file.
        const unsigned long recordStart = pos;
        auto damaged = [&]() {
            if (damageOffset != nullptr)
                *damageOffset = recordStart;
            return false;
        };
        if (data[pos] != '$')
            return damaged();
        unsigned long colon = pos + 1;
        while (colon < end && data[colon] != ':')
            ++colon;
        // The search for the colon does not stop at line ends. No colon, an empty key or a zero in
        // the key makes the record damaged.
        if (colon >= end || colon == pos + 1 || HoldsZero(data + pos + 1, colon - pos - 1))
            return damaged();
        BW_Setting record(Decode8Bit(data + pos + 1, colon - pos - 1), BW_String(""));

        // The byte after ":" is the separating blank, whatever it holds.
        unsigned long segment = colon + 2;
        unsigned long scan = segment;
        std::string value;
        // Joins the pieces of a value. In "$k: a", LF, "#b", LF the first piece starts at 4 and
        // its line end at 5 is followed by "#" at 6, so "a" and LF are kept and the next piece
        // starts at 7. The LF at 8 ends the data, "b" is added without it, and the value is "a",
        // LF, "b".
        for (;;) {
            while (scan < end && LineEndAt(data, end, scan) == 0)
                ++scan;
            if (scan >= end)
                return true; // a last record without its line end is not taken
            const unsigned long eol = LineEndAt(data, end, scan);
            const unsigned long next = scan + eol;
            if (next < end && data[next] == '#') {
                value.append(reinterpret_cast<const char*>(data + segment), next - segment);
                segment = next + 1;
                scan = segment;
                continue;
            }
            // A line end without a mark closes the record, so only a new record or the end of the
            // data may follow it.
            if (next < end && data[next] != '$')
                return damaged();
            value.append(reinterpret_cast<const char*>(data + segment), scan - segment);
            if (value.find('\0') != std::string::npos)
                return damaged();
            record.value = Decode8Bit(reinterpret_cast<const unsigned char*>(value.data()), value.size());
            out.AddData(record, -1);
            // next is either the end of the data or the "$" of the following record, where the
            // outer loop goes on.
            pos = next;
            break;
        }
    }
    return true;
}
