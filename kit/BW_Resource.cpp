#include "BW_Resource.hpp"

#include "ACAPI.hpp"

#include <cstdint>

short gBW_Language = BW_Language_International;
BW_String gBW_Languages_Suffixes[BW_LanguageCount] = {"ita", "int", "fra", "ger", "spa", "jap", "rus"};

namespace {

// One request to the host; text is set only when the entry exists.
bool BW_Resource_Fetch(short listNumber, Int32 entry, BW_String& text) {
    BW_Char buffer[API_ResourceStringMaxUnits + 1];
    if (!ACAPI_Resource_GetLocUStr(buffer, listNumber, entry, ACAPI_GetOwnResModule(),
                                   API_ResourceStringMaxUnits + 1))
        return false;
    text = BW_String(buffer);
    return true;
}

} // namespace

BW_String BW_Resource_GetString(short listNumber, long entry) {
    BW_String text;
    // An entry number the host cannot be asked for exists in no list; cutting
    // it down to 32 bits would fetch some other entry instead.
    if (entry < INT32_MIN || entry > INT32_MAX)
        return BW_String("_ERR_NO_");
    const Int32 hostEntry = static_cast<Int32>(entry);
    if (BW_Resource_Fetch(listNumber, hostEntry, text))
        return text;
    if (gBW_Language != BW_Language_International) {
        const short international = static_cast<short>(listNumber - gBW_Language + BW_Language_International);
        if (BW_Resource_Fetch(international, hostEntry, text))
            return text;
    }
    return BW_String("_ERR_NO_");
}

BW_String BW_Resource_GetOwnString(long entry) {
    return BW_Resource_GetString(static_cast<short>(BW_ResID_OwnStrings + gBW_Language), entry);
}

BW_String BW_Resource_GetCommonString(long entry) {
    return BW_Resource_GetString(static_cast<short>(BW_ResID_CommonStrings + gBW_Language), entry);
}
