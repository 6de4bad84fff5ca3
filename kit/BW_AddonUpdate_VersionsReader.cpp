// Reading a versions file: the lines in order, each entry with the text
// lines that follow it, into the lists of messages, add-ons and libraries.
#include "BW_AddonUpdate_Versions.hpp"

#include "BW_File.hpp"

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
    BW_String result("");
    for (++index; index < lines.count; ++index) {
        const BW_String& line = lines[index];
        if (!line.StartsWith(mark, 0)) {
            --index;
            return result;
        }
        BW_String piece = line.Substring(2);
        if (piece.data == nullptr)
            piece = ""; // a lone "#"
        if (result.length == 0)
            result = piece;
        else
            result += BW_String("\n") + piece;
    }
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
            messages.AddData(message, -1);
            VersionsReader_TellEntry(proc, userData, lines, entry, index, BW_AddonUpdate_LineMessage);
            continue;
        }

        switch (BW_AddonUpdate_CheckVersionFormat(fields)) {
        case BW_AddonUpdate_LibraryLine: {
            BW_AddonUpdate_Library library;
            BW_AddonUpdate_SplitLibVersion(lines[index], library);
            library.text = BW_AddonUpdate_ReadText(index, lines);
            libraries.AddData(library, -1);
            VersionsReader_TellEntry(proc, userData, lines, entry, index, BW_AddonUpdate_LineLibrary);
            break;
        }
        case BW_AddonUpdate_AddonLine: {
            BW_AddonUpdate_Addon addon;
            BW_AddonUpdate_SplitAddonVersion(lines[index], addon);
            addon.text = BW_AddonUpdate_ReadText(index, lines);
            addons.AddData(addon, -1);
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
    int result = file.Open(location, 0);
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
