#include "GreetingSettings.hpp"

#include "BW_AddonSettings.hpp"

namespace {

const char kNameKey[] = "Greeting_Name";
const char kWordKey[] = "Greeting_Word";
const char kShowCountKey[] = "Greeting_ShowCount";
const char kCountEveryKey[] = "Greeting_CountEvery";
const char kSignOffKey[] = "Greeting_SignOff";

// A stored number within [lowest, highest], else the default.
long ReadNumber(const char* key, long lowest, long highest, long fallback) {
    long value = 0;
    if (!BW_AddonSettings_GetLong(BW_AddonSettings_ThisAddon, BW_String(key), &value, true))
        return fallback;
    return value >= lowest && value <= highest ? value : fallback;
}

} // namespace

// A settings file holds its values in the default 8-bit encoding, in which a
// name in Cyrillic or Japanese would turn into "?". The name is kept as its
// UTF-8 bytes, one character of that encoding each, so that any name comes
// back as it was typed.
GreetingSettings GreetingSettings_Read() {
    GreetingSettings settings;
    BW_String stored;
    if (BW_AddonSettings_Get(BW_AddonSettings_ThisAddon, BW_String(kNameKey), &stored, true) &&
        stored.length > 0) {
        const BW_CString bytes = stored.ToCStr(BW_String::Encoding_Default);
        const unsigned int count = bytes.length > 0 ? bytes.length - 1 : 0;
        // A name stored in the file's own encoding (with orva-settings set,
        // say) reads as it is.
        settings.name = BW_String::IsUTF8(bytes.data, count, false)
                            ? BW_String(bytes.data, count, BW_String::Encoding_UTF8)
                            : stored;
    }
    settings.word = ReadNumber(kWordKey, 1, GreetingSettings::kWordCount, 1);
    settings.showCount = ReadNumber(kShowCountKey, 0, 1, 1) == 1;
    settings.countEvery = ReadNumber(kCountEveryKey, 1, GreetingSettings::kMostCountEvery, 1);
    settings.signOff = ReadNumber(kSignOffKey, 1, GreetingSettings::kSignOffCount, 1);
    return settings;
}

bool GreetingSettings_Store(const GreetingSettings& settings) {
    BW_String name("");
    if (settings.name.length > 0) {
        const BW_CString bytes = settings.name.ToCStr(BW_String::Encoding_UTF8);
        name = BW_String(bytes.data, bytes.length - 1, BW_String::Encoding_Default);
    }
    const BW_AddonSettings_Type store = BW_AddonSettings_ThisAddon;
    BW_AddonSettings_Load(store, true);
    bool stored = BW_AddonSettings_Set(store, BW_String(kNameKey), name, true);
    stored = BW_AddonSettings_SetLong(store, BW_String(kWordKey), settings.word, true) && stored;
    stored =
        BW_AddonSettings_SetLong(store, BW_String(kShowCountKey), settings.showCount ? 1 : 0, true) && stored;
    stored = BW_AddonSettings_SetLong(store, BW_String(kCountEveryKey), settings.countEvery, true) && stored;
    stored = BW_AddonSettings_SetLong(store, BW_String(kSignOffKey), settings.signOff, true) && stored;
    return BW_AddonSettings_Save(store) && stored;
}
