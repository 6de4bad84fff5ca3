#include "BW_AddonSettings.hpp"

#include "BW_AddonIdentity.hpp"
#include "BW_File.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"

#include <vector>

namespace {

BW_List<BW_Setting> sAllAddonsSettings;
BW_List<BW_Setting> sAddonSettings;
bool sAllSettingsLoaded = false;
bool sSettingsLoaded = false;
// Whether the latest load of a store stopped short of the file's end (a read
// error or damage): its list then lacks records that the file has.
bool sAllSettingsIncomplete = false;
bool sSettingsIncomplete = false;

const short kSettingsFolder = 14;

BW_List<BW_Setting>& StoreOf(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons ? sAllAddonsSettings : sAddonSettings;
}

bool& LoadedFlagOf(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons ? sAllSettingsLoaded : sSettingsLoaded;
}

bool& IncompleteFlagOf(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons ? sAllSettingsIncomplete : sSettingsIncomplete;
}

bool IsValidType(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons || type == BW_AddonSettings_ThisAddon;
}

long FindKey(const BW_List<BW_Setting>& store, const BW_String& key) {
    for (long i = 0; i < store.count; ++i)
        if (BW_String::Compare(store[i].key, 0, key, 0, 0) == 0)
            return i;
    return -1;
}

// Looks the key up, loading the store first when asked and needed; a load
// that fails reports the key as missing.
const BW_Setting* Lookup(BW_AddonSettings_Type type, const BW_String& key, bool loadIfNeeded) {
    if (!IsValidType(type))
        return nullptr;
    if (loadIfNeeded && !LoadedFlagOf(type) && !BW_AddonSettings_Load(type, true))
        return nullptr;
    BW_List<BW_Setting>& store = StoreOf(type);
    const long index = FindKey(store, key);
    return index < 0 ? nullptr : &store[index];
}

} // namespace

int BW_AddonSettings_GetLocation(BW_AddonSettings_Type type, BW_Location& location) {
    if (!IsValidType(type))
        return IO::ErrorBadParameter;
    IO::Location folder;
    const GSErrCode err = IO::FileSystem::GetSpecialLocation(kSettingsFolder, &folder);
    if (err != NoError)
        return err;
    BW_Location path;
    path.Set(folder);
    path += "/";
    path += type == BW_AddonSettings_AllAddons ? "OrvaPlugins" : sett_ADDON_SETTINGS_FILE_NAME;
    path += ".cfg";
    location = path;
    return 0;
}

bool BW_AddonSettings_Load(BW_AddonSettings_Type type, bool onlyIfNotLoaded) {
    if (!IsValidType(type))
        return false;
    if (onlyIfNotLoaded && LoadedFlagOf(type))
        return true;
    BW_List<BW_Setting>& store = StoreOf(type);
    store.Reset();
    IncompleteFlagOf(type) = true;
    BW_Location location;
    if (BW_AddonSettings_GetLocation(type, location) != 0)
        return false;

    // The buffer is sized to the file: a store is read whole, whatever its size.
    bool exists = false;
    unsigned long size = 0;
    if (BW_File::ReadBin(location, nullptr, &size, &exists, 0) != 0)
        return false;
    if (!exists || size == 0) {
        LoadedFlagOf(type) = true;
        IncompleteFlagOf(type) = false;
        return true;
    }
    std::vector<char> buffer(size);
    unsigned long read = size;
    if (BW_File::ReadBin(location, buffer.data(), &read, &exists, 0) != 0 || read != size)
        return false;
    if (!BW_SettingsFormat_Decode(buffer.data(), size, store, nullptr))
        return false;
    LoadedFlagOf(type) = true;
    IncompleteFlagOf(type) = false;
    return true;
}

bool BW_AddonSettings_Save(BW_AddonSettings_Type type) {
    if (!IsValidType(type))
        return false;
    BW_CString bytes;
    BW_SettingsFormat_Encode(StoreOf(type), bytes);
    BW_Location location;
    if (BW_AddonSettings_GetLocation(type, location) != 0)
        return false;
    return BW_File::ReplaceBin(location, bytes.data, static_cast<long>(bytes.length)) == 0;
}

bool BW_AddonSettings_Get(BW_AddonSettings_Type type, BW_String key, BW_String* value, bool loadIfNeeded) {
    const BW_Setting* record = Lookup(type, key, loadIfNeeded);
    if (record == nullptr)
        return false;
    if (value != nullptr)
        *value = record->value;
    return true;
}

BW_String BW_AddonSettings_Get(BW_AddonSettings_Type type, BW_String key, bool loadIfNeeded) {
    BW_String value("");
    BW_AddonSettings_Get(type, key, &value, loadIfNeeded);
    return value;
}

bool BW_AddonSettings_GetLong(BW_AddonSettings_Type type, BW_String key, long* value, bool loadIfNeeded) {
    BW_String text;
    if (!BW_AddonSettings_Get(type, key, &text, loadIfNeeded))
        return false;
    if (value != nullptr)
        *value = BW_String::ToLong(text.ToCStr(BW_String::Encoding_Default).data);
    return true;
}

long BW_AddonSettings_GetLong(BW_AddonSettings_Type type, BW_String key, bool loadIfNeeded) {
    const BW_String text = BW_AddonSettings_Get(type, key, loadIfNeeded);
    return BW_String::ToLong(text.ToCStr(BW_String::Encoding_Default).data);
}

bool BW_AddonSettings_GetDouble(BW_AddonSettings_Type type, BW_String key, double* value, bool loadIfNeeded) {
    BW_String text;
    if (!BW_AddonSettings_Get(type, key, &text, loadIfNeeded))
        return false;
    if (value != nullptr)
        *value = BW_String::ToDouble(text.ToCStr(BW_String::Encoding_Default).data);
    return true;
}

double BW_AddonSettings_GetDouble(BW_AddonSettings_Type type, BW_String key, bool loadIfNeeded) {
    const BW_String text = BW_AddonSettings_Get(type, key, loadIfNeeded);
    return BW_String::ToDouble(text.ToCStr(BW_String::Encoding_Default).data);
}

bool BW_AddonSettings_Set(BW_AddonSettings_Type type, BW_String key, BW_String value, bool addIfMissing) {
    if (!IsValidType(type))
        return true;
    BW_List<BW_Setting>& store = StoreOf(type);
    const long index = FindKey(store, key);
    if (index >= 0)
        store[index].value = value;
    else if (addIfMissing)
        store.AddData(BW_Setting(key, value), -1);
    return true;
}

bool BW_AddonSettings_SetLong(BW_AddonSettings_Type type, BW_String key, long value, bool addIfMissing) {
    return BW_AddonSettings_Set(type, key, BW_String::LongToString(value, 0), addIfMissing);
}

bool BW_AddonSettings_SetDouble(BW_AddonSettings_Type type, BW_String key, double value, bool addIfMissing) {
    return BW_AddonSettings_Set(type, key, BW_String::DoubleToString(value, 0, 0), addIfMissing);
}

void BW_AddonSettings_LoadSetSave(BW_AddonSettings_Type type, BW_String key, BW_String value,
                                  bool addIfMissing) {
    // Saving a store whose file was not read whole would replace the records
    // after the damage (or every record, after a read error) with what little
    // is in memory; the new value then stays in memory only.
    BW_AddonSettings_Load(type, true);
    BW_AddonSettings_Set(type, key, value, addIfMissing);
    if (IsValidType(type) && !IncompleteFlagOf(type))
        BW_AddonSettings_Save(type);
}

bool BW_AddonSettings_Remove(BW_AddonSettings_Type type, BW_String key) {
    if (!IsValidType(type))
        return false;
    BW_List<BW_Setting>& store = StoreOf(type);
    const long index = FindKey(store, key);
    if (index < 0)
        return false;
    store.DeleteData(index);
    return true;
}

void BW_AddonSettings_Clear(BW_AddonSettings_Type type) {
    if (IsValidType(type))
        StoreOf(type).Reset();
}

long BW_AddonSettings_GetCount(BW_AddonSettings_Type type) {
    return IsValidType(type) ? StoreOf(type).count : 0;
}

bool BW_AddonSettings_Get(BW_AddonSettings_Type type, long index, BW_String* key, BW_String* value) {
    if (!IsValidType(type))
        return false;
    BW_List<BW_Setting>& store = StoreOf(type);
    if (index < 0 || index >= store.count)
        return false;
    if (key != nullptr)
        *key = store[index].key;
    if (value != nullptr)
        *value = store[index].value;
    return true;
}
