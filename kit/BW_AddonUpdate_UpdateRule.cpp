// Whether a versions file offers an update to an installed add-on: the one
// rule, with its three verdicts, that the update check and the publishers'
// checker both apply.
#include "BW_AddonUpdate_Versions.hpp"

#include "BW_File.hpp"
#include "BW_StringScan.hpp"

#include <new>

namespace {

BW_String UpdateRule_Field(const BW_List<BW_String>& fields, long i) {
    if (i >= fields.count || fields[i].data == nullptr)
        return BW_String("");
    return fields[i];
}

bool UpdateRule_Same(const BW_String& a, const BW_String& b) {
    return BW_String::Compare(a, 0, b, 0, 0) == 0;
}

// The options may come in any order, so the edition mark is looked for
// among all of them.
bool UpdateRule_IsEdu(const BW_List<BW_String>& fields) {
    const BW_String edu("Edu");
    for (long i = 4; i < fields.count; ++i)
        if (UpdateRule_Same(UpdateRule_Field(fields, i), edu))
            return true;
    return false;
}

// The text of the version before its first ".".
BW_String UpdateRule_FirstVersionPart(const BW_List<BW_String>& fields) {
    const BW_String version = UpdateRule_Field(fields, 1);
    const int dot = version.IndexOf('.', 0);
    return dot < 0 ? version : version.Substring(0, static_cast<unsigned int>(dot));
}

BW_String UpdateRule_Date(const BW_List<BW_String>& fields) {
    BW_String date = UpdateRule_Field(fields, 3);
    return BW_AddonUpdate_FormatDate(date);
}

} // namespace

bool BW_AddonUpdate_IsSameProduct(const BW_List<BW_String>& installed, const BW_List<BW_String>& line) {
    return UpdateRule_Same(UpdateRule_Field(installed, 0), UpdateRule_Field(line, 0)) &&
           UpdateRule_Same(UpdateRule_Field(installed, 2), UpdateRule_Field(line, 2)) &&
           UpdateRule_IsEdu(installed) == UpdateRule_IsEdu(line) &&
           UpdateRule_Same(UpdateRule_FirstVersionPart(installed), UpdateRule_FirstVersionPart(line));
}

bool BW_AddonUpdate_OffersUpdate(const BW_List<BW_String>& installed, const BW_List<BW_String>& line) {
    return BW_AddonUpdate_IsSameProduct(installed, line) &&
           BW_String::Compare(UpdateRule_Date(line), 0, UpdateRule_Date(installed), 0, 0) > 0;
}

int BW_AddonUpdate_Evaluate(const BW_String& installedVersion, const BW_String& text, long* firstOffer) {
    if (firstOffer != nullptr)
        *firstOffer = -1;
    BW_List<BW_String> installed;
    installedVersion.SplitBySpaces(installed);
    if (BW_AddonUpdate_CheckVersionFormat(installed) != BW_AddonUpdate_AddonLine)
        return BW_AddonUpdate_InstalledMalformed;
    int result = BW_AddonUpdate_UpToDate;
    bool anyAddonLine = false;
    const BW_String commentMark("*");
    const BW_String messageMark("MESSAGE");
    BW_List<BW_String> fields;
    // Line by line in place, as SplitLines cuts them, so that a large text
    // costs no list of its lines.
    const unsigned int end =
        text.data == nullptr ? 0 : BW_StringScan_FindUnitOrZero(text.data, 0, text.length, 0);
    unsigned int from = 0;
    for (long index = 0; text.data != nullptr; ++index) { // a null text has no line
        const unsigned int at = BW_StringScan_FindEitherOrZero(text.data, from, end, '\n', '\r');
        if (at > from) {
            const BW_String line(text.data + from, at - from);
            line.SplitBySpaces(fields);
            // The reader's order: comments and message headers are no entries.
            if (fields.count > 0 && !line.StartsWith(commentMark, 0) &&
                fields[0].IndexOf(messageMark, 0) < 0 &&
                BW_AddonUpdate_CheckVersionFormat(fields) == BW_AddonUpdate_AddonLine) {
                anyAddonLine = true;
                // Later lines cannot turn an update back into none.
                if (BW_AddonUpdate_OffersUpdate(installed, fields)) {
                    if (result != BW_AddonUpdate_UpdateAvailable && firstOffer != nullptr)
                        *firstOffer = index;
                    result = BW_AddonUpdate_UpdateAvailable;
                }
            }
        }
        if (at >= end)
            break;
        from = at + (text.data[at] == '\r' && at + 1 < end && text.data[at + 1] == '\n' ? 2 : 1);
    }
    return anyAddonLine ? result : BW_AddonUpdate_NotVersionsFile;
}

int BW_AddonUpdate_JudgeFile(const BW_Location& location, const BW_String& installedVersion, BW_String& text,
                             long* firstOffer, int* readResult) {
    if (firstOffer != nullptr)
        *firstOffer = -1;
    int read = BW_AddonUpdate_TextNoMemory;
    try {
        read = BW_AddonUpdate_ReadCheckedText(location, text);
        if (readResult != nullptr)
            *readResult = read;
        if (read == BW_AddonUpdate_TextNotDecoded)
            return BW_AddonUpdate_NotVersionsFile;
        if (read != BW_File::Result_Success)
            return BW_AddonUpdate_FileUnreadable;
        return BW_AddonUpdate_Evaluate(installedVersion, text, firstOffer);
    } catch (const std::bad_alloc&) {
        // Whatever the server sent, a check it defeats is a failed check, not
        // the end of the host.
        text.SetToNullString();
        if (firstOffer != nullptr)
            *firstOffer = -1;
        if (readResult != nullptr)
            *readResult = BW_AddonUpdate_TextNoMemory;
        return BW_AddonUpdate_FileUnreadable;
    }
}
