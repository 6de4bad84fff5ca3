// Whether a versions file offers an update to an installed add-on: the one
// rule that the update check and the publishers' checker both apply.
#include "BW_AddonUpdate_Versions.hpp"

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

int BW_AddonUpdate_Evaluate(const BW_String& installedVersion, BW_List<BW_String>& lines, long* firstOffer) {
    if (firstOffer != nullptr)
        *firstOffer = -1;
    BW_List<BW_String> installed;
    installedVersion.SplitBySpaces(installed);
    if (BW_AddonUpdate_CheckVersionFormat(installed) != BW_AddonUpdate_AddonLine)
        return BW_AddonUpdate_InstalledMalformed;
    int result = BW_AddonUpdate_UpToDate;
    BW_List<BW_String> fields;
    for (long i = 0; i < lines.count; ++i) {
        if (lines[i].data == nullptr || lines[i].length == 0)
            continue;
        lines[i].SplitBySpaces(fields);
        if (BW_AddonUpdate_CheckVersionFormat(fields) != BW_AddonUpdate_AddonLine ||
            !BW_AddonUpdate_OffersUpdate(installed, fields))
            continue;
        // Later lines cannot turn an update back into none.
        if (result != BW_AddonUpdate_UpdateAvailable && firstOffer != nullptr)
            *firstOffer = i;
        result = BW_AddonUpdate_UpdateAvailable;
    }
    return result;
}
