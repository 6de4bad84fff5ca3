// Whether a versions file offers an update to an installed add-on: the one
// rule, with its three verdicts, that the update check and the publishers'
// checker both apply.
#include "BW_AddonUpdate_Fields.hpp"
#include "BW_AddonUpdate_Judge.hpp"
#include "BW_AddonUpdate_Versions.hpp"
#include "BW_File.hpp"
#include "BW_StringScan.hpp"

#include <memory>
#include <new>

bool BW_AddonUpdate_IsSameProduct(const BW_List<BW_String>& installed, const BW_List<BW_String>& line) {
    BW_AddonUpdate_Fields a, b;
    a.Take(installed);
    b.Take(line);
    return BW_AddonUpdate_SameProductFields(a, b);
}

bool BW_AddonUpdate_OffersUpdate(const BW_List<BW_String>& installed, const BW_List<BW_String>& line) {
    BW_AddonUpdate_Fields a, b;
    a.Take(installed);
    b.Take(line);
    return BW_AddonUpdate_OffersUpdateFields(a, b);
}

int BW_AddonUpdate_Evaluate(const BW_String& installedVersion, const BW_String& text, long* firstOffer) {
    if (firstOffer != nullptr)
        *firstOffer = -1;
    BW_AddonUpdate_Judge judge(installedVersion);
    if (!judge.InstalledIsAddonLine())
        return BW_AddonUpdate_InstalledMalformed;
    // A null text has no line; a text ends at its first zero unit.
    if (text.data != nullptr)
        judge.Lines(text.data, BW_StringScan_FindUnitOrZero(text.data, 0, text.length, 0), true);
    if (firstOffer != nullptr)
        *firstOffer = judge.FirstOffer();
    return judge.Verdict();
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

int BW_AddonUpdate_JudgeFile(const BW_Location& location, const BW_String& installedVersion, long* firstOffer,
                             int* readResult) {
    if (firstOffer != nullptr)
        *firstOffer = -1;
    try {
        std::unique_ptr<char[]> bytes;
        unsigned long size = 0;
        int read = BW_AddonUpdate_ReadCheckedBytes(location, bytes, size);
        int verdict = BW_AddonUpdate_FileUnreadable;
        if (read == BW_File::Result_Success) {
            bool decoded = true;
            verdict = BW_AddonUpdate_JudgeBytes(bytes.get(), static_cast<unsigned int>(size),
                                                installedVersion, firstOffer, &decoded);
            if (!decoded)
                read = BW_AddonUpdate_TextNotDecoded;
        }
        if (readResult != nullptr)
            *readResult = read;
        return verdict;
    } catch (const std::bad_alloc&) {
        if (firstOffer != nullptr)
            *firstOffer = -1;
        if (readResult != nullptr)
            *readResult = BW_AddonUpdate_TextNoMemory;
        return BW_AddonUpdate_FileUnreadable;
    }
}
