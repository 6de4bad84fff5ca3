// Reading a versions file: the lines in order, each entry with the text
// lines that follow it, into the lists of messages, add-ons and libraries;
// and a file's text as the publisher's checker and the update check read it.
#include "BW_AddonUpdate_Judge.hpp"
#include "BW_AddonUpdate_Versions.hpp"

#include "BW_File.hpp"

#include <climits>
#include <memory>
#include <new>

namespace {

void VersionsReader_Tell(BW_AddonUpdate_LineProc proc, void* userData, long index,
                         BW_AddonUpdate_LineKind kind) {
    if (proc != nullptr)
        proc(index, kind, userData);
}

// The entry's line, then the text lines taken with it: up to index, which
// ReadText leaves on the last line taken or past the end of the list.
void VersionsReader_TellEntry(BW_AddonUpdate_LineProc proc, void* userData, const BW_List<BW_String>& lines,
                              long entry, long index, BW_AddonUpdate_LineKind kind) {
    VersionsReader_Tell(proc, userData, entry, kind);
    for (long i = entry + 1; i <= index && i < lines.count; ++i)
        VersionsReader_Tell(proc, userData, i, BW_AddonUpdate_LineText);
}

BW_String VersionsReader_DateField(BW_List<BW_String>& fields, long i) {
    if (i >= fields.count || fields[i].data == nullptr)
        return BW_String("");
    return BW_AddonUpdate_FormatDate(fields[i]);
}

} // namespace

BW_String BW_AddonUpdate_ReadText(long& index, BW_List<BW_String>& lines) {
    const BW_String mark("#");
    const BW_Char lineBreak = '\n';
    // Measured first, then gathered in one reservation: appending line by
    // line to storage of the exact size would copy the text once per line.
    long last = index;
    unsigned long long units = 0;
    for (long i = index + 1; i < lines.count && lines[i].StartsWith(mark, 0); ++i) {
        const unsigned int piece = lines[i].length > 2 ? lines[i].length - 2 : 0;
        // An empty piece is dropped while the text is still empty.
        units += units == 0 ? piece : piece + 1ULL;
        last = i;
    }
    BW_String result("");
    if (units > 0 && units < UINT_MAX)
        result.SetSize(static_cast<unsigned int>(units + 1), true);
    for (long i = index + 1; i <= last; ++i) {
        const BW_String& line = lines[i];
        if (result.length > 0)
            result.THIS_Append(&lineBreak, 1);
        if (line.length > 2)
            result.THIS_Append(line.data + 2, line.length - 2);
    }
    // Left on the last line taken; past the end when the text runs to it.
    index = last + 1 < lines.count ? last : lines.count;
    return result;
}

void BW_AddonUpdate_ReadVersionsLines(BW_List<BW_String>& lines, BW_List<BW_AddonUpdate_Message>& messages,
                                      BW_List<BW_AddonUpdate_Addon>& addons,
                                      BW_List<BW_AddonUpdate_Library>& libraries,
                                      BW_AddonUpdate_LineProc proc, void* userData) {
    const BW_String commentMark("*");
    const BW_String messageMark("MESSAGE");
    const BW_String linkMark("http://");
    BW_List<BW_String> fields;
    for (long index = 0; index < lines.count; ++index) {
        const long entry = index;
        if (lines[index].StartsWith(commentMark, 0)) {
            VersionsReader_Tell(proc, userData, index, BW_AddonUpdate_LineComment);
            continue;
        }
        lines[index].SplitBySpaces(fields);

        if (fields[0].IndexOf(messageMark, 0) >= 0) {
            BW_AddonUpdate_Message message;
            message.dateFrom = VersionsReader_DateField(fields, 1);
            message.dateTo = VersionsReader_DateField(fields, 2);
            const BW_String text = BW_AddonUpdate_ReadText(index, lines);
            const int link = text.IndexOf(linkMark, 0);
            if (link >= 0) {
                message.text = text.Substring(0, static_cast<unsigned int>(link));
                message.link = text.Substring(static_cast<unsigned int>(link));
            } else {
                message.text = text;
            }
            messages.AddData(message, BW_List_Append);
            VersionsReader_TellEntry(proc, userData, lines, entry, index, BW_AddonUpdate_LineMessage);
            continue;
        }

        switch (BW_AddonUpdate_CheckVersionFormat(fields)) {
        case BW_AddonUpdate_LibraryLine: {
            BW_AddonUpdate_Library library;
            BW_AddonUpdate_SplitLibVersion(lines[index], library);
            library.text = BW_AddonUpdate_ReadText(index, lines);
            libraries.AddData(library, BW_List_Append);
            VersionsReader_TellEntry(proc, userData, lines, entry, index, BW_AddonUpdate_LineLibrary);
            break;
        }
        case BW_AddonUpdate_AddonLine: {
            BW_AddonUpdate_Addon addon;
            BW_AddonUpdate_SplitAddonVersion(lines[index], addon);
            addon.text = BW_AddonUpdate_ReadText(index, lines);
            addons.AddData(addon, BW_List_Append);
            VersionsReader_TellEntry(proc, userData, lines, entry, index, BW_AddonUpdate_LineAddon);
            break;
        }
        default:
            VersionsReader_Tell(proc, userData, index, BW_AddonUpdate_LineIgnored);
            break;
        }
    }
}

int BW_AddonUpdate_ReadVersionsText(const BW_Location& location, BW_List<BW_String>& lines) {
    BW_File file;
    int result = file.Open(location, BW_File_OpenRead);
    if (result != BW_File::Result_Success)
        return result;
    BW_String text;
    // No guessing: a published file is UTF-8 unless it carries a mark.
    result = file.ReadFullText(text, false, BW_String::Encoding_UTF8);
    file.Close();
    if (result != BW_File::Result_Success)
        return result;
    text.SplitLines(lines, true, true);
    return BW_File::Result_Success;
}

int BW_AddonUpdate_ReadCheckedBytes(const BW_Location& location, std::unique_ptr<char[]>& bytes,
                                    unsigned long& size) {
    size = 0;
    bool exists = false;
    int result = BW_File::ReadBin(location, nullptr, &size, &exists, 0);
    if (result != BW_File::Result_Success)
        return result;
    if (!exists)
        return BW_File::Result_NotFound;
    if (size > BW_AddonUpdate_MaxVersionsFileBytes)
        return BW_AddonUpdate_TextTooLarge;
    bytes.reset(new (std::nothrow) char[size > 0 ? size : 1]);
    if (!bytes)
        return BW_AddonUpdate_TextNoMemory;
    unsigned long read = size;
    result = size > 0 ? BW_File::ReadBin(location, bytes.get(), &read, nullptr, 0) : BW_File::Result_Success;
    // A file that grew meanwhile is read no further than the limit allows.
    if (result == BW_File::Result_Success && read > size)
        result = BW_AddonUpdate_TextTooLarge;
    size = read;
    return result;
}

int BW_AddonUpdate_ReadCheckedText(const BW_Location& location, BW_String& text) {
    // Decoded straight from this buffer into text: one copy of the text in
    // memory besides the bytes, not two.
    std::unique_ptr<char[]> bytes;
    unsigned long size = 0;
    int result = BW_AddonUpdate_ReadCheckedBytes(location, bytes, size);
    text.SetToNullString();
    if (result == BW_File::Result_Success) {
        BW_String::TextToString(text, bytes.get(), static_cast<unsigned int>(size), true,
                                BW_String::Encoding_Default);
        if (text.data == nullptr)
            result = BW_AddonUpdate_TextNotDecoded;
    }
    return result;
}
