#include "BW_AddonSettings.hpp"

#include "BW_AddonIdentity.hpp"
#include "BW_File.hpp"
#include "BW_SettingsFile.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"

#include <vector>

namespace {

// One change made to a store's records in memory, kept until the records
// are next read from the file or written to it, so that a save that reads
// the file afresh can make the same change there.
struct SettingChange {
    enum Kind { Set, Remove, Clear } kind;
    BW_String key;
    BW_String value;
    bool addIfMissing;
};

BW_List<BW_Setting> sAllAddonsSettings;
BW_List<BW_Setting> sAddonSettings;
bool sAllSettingsLoaded = false;
bool sSettingsLoaded = false;
// Whether the latest load of a store stopped short of the file's end (a read
// error or damage): its list then lacks records that the file has.
bool sAllSettingsIncomplete = false;
bool sSettingsIncomplete = false;
std::vector<SettingChange> sAllSettingsChanges;
std::vector<SettingChange> sSettingsChanges;

BW_List<BW_Setting>& StoreOf(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons ? sAllAddonsSettings : sAddonSettings;
}

bool& LoadedFlagOf(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons ? sAllSettingsLoaded : sSettingsLoaded;
}

bool& IncompleteFlagOf(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons ? sAllSettingsIncomplete : sSettingsIncomplete;
}

std::vector<SettingChange>& ChangesOf(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons ? sAllSettingsChanges : sSettingsChanges;
}

bool IsValidType(BW_AddonSettings_Type type) {
    return type == BW_AddonSettings_AllAddons || type == BW_AddonSettings_ThisAddon;
}

// Set's work on one list: the first record with the key, or a new one.
void SetIn(BW_List<BW_Setting>& records, const BW_String& key, const BW_String& value, bool addIfMissing) {
    const long index = BW_SettingsFile_FindKey(records, key);
    if (index >= 0)
        records[index].value = value;
    else if (addIfMissing)
        records.AddData(BW_Setting(key, value), BW_List_Append);
}

bool RemoveFrom(BW_List<BW_Setting>& records, const BW_String& key) {
    const long index = BW_SettingsFile_FindKey(records, key);
    if (index < 0)
        return false;
    records.DeleteData(index);
    return true;
}

void Apply(const SettingChange& change, BW_List<BW_Setting>& records) {
    switch (change.kind) {
    case SettingChange::Set:
        SetIn(records, change.key, change.value, change.addIfMissing);
        break;
    case SettingChange::Remove:
        RemoveFrom(records, change.key);
        break;
    case SettingChange::Clear:
        records.Reset();
        break;
    }
}

// Looks the key up, loading the store first when asked and needed; a load
// that fails reports the key as missing.
const BW_Setting* Lookup(BW_AddonSettings_Type type, const BW_String& key, bool loadIfNeeded) {
    if (!IsValidType(type))
        return nullptr;
    if (loadIfNeeded && !LoadedFlagOf(type) && !BW_AddonSettings_Load(type, true))
        return nullptr;
    BW_List<BW_Setting>& store = StoreOf(type);
    const long index = BW_SettingsFile_FindKey(store, key);
    return index < 0 ? nullptr : &store[index];
}

// The records of the file, read afresh into the store itself, get this
// process's changes: the store then holds what is written (or, when the
// write fails, what would have been), and never two copies of a large file.
bool ChangesEditProc(BW_List<BW_Setting>& records, void* userData) {
    const BW_AddonSettings_Type type = *static_cast<const BW_AddonSettings_Type*>(userData);
    for (const SettingChange& change : ChangesOf(type))
        Apply(change, records);
    return true;
}

// Every save goes through here, under the file's lock (see
// BW_SettingsFile): a file that cannot be read is left alone, and a damaged
// one is kept as a backup before it is replaced. onTheFile: this process's
// changes are made to the file's records as they are now; otherwise the
// store is written as it is.
bool Commit(BW_AddonSettings_Type type, bool onTheFile) {
    BW_Location location;
    if (BW_AddonSettings_GetLocation(type, location) != 0)
        return false;
    BW_AddonSettings_Type changed = type;
    const int result =
        onTheFile ? BW_SettingsFile_Update(location, ChangesEditProc, &changed, nullptr, &StoreOf(type))
                  : BW_SettingsFile_Replace(location, StoreOf(type), nullptr);
    if (result != BW_File::Result_Success)
        return false;
    ChangesOf(type).clear();
    IncompleteFlagOf(type) = false;
    // Read afresh and written back, the list is the file's content.
    if (onTheFile)
        LoadedFlagOf(type) = true;
    return true;
}

void Record(BW_AddonSettings_Type type, SettingChange::Kind kind, const BW_String& key,
            const BW_String& value, bool addIfMissing) {
    ChangesOf(type).push_back(SettingChange{kind, key, value, addIfMissing});
}

} // namespace

namespace {

// The store's file in the settings folder; makeFolder makes the folder
// when it is not there, which only writing needs: a read of a store whose
// folder is missing finds no file, and leaves no empty folder behind.
int StoreLocation(BW_AddonSettings_Type type, bool makeFolder, BW_Location& location) {
    if (!IsValidType(type))
        return IO::ErrorBadParameter;
    IO::Location folder;
    const GSErrCode err =
        makeFolder ? IO::FileSystem::GetSpecialLocation(IO::FileSystem::SuiteSettingsFolder, &folder)
                   : IO::FileSystem::GetSpecialLocationPath(IO::FileSystem::SuiteSettingsFolder, &folder);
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

} // namespace

int BW_AddonSettings_GetLocation(BW_AddonSettings_Type type, BW_Location& location) {
    return StoreLocation(type, true, location);
}

bool BW_AddonSettings_Load(BW_AddonSettings_Type type, bool onlyIfNotLoaded) {
    if (!IsValidType(type))
        return false;
    if (onlyIfNotLoaded && LoadedFlagOf(type))
        return true;
    BW_List<BW_Setting>& store = StoreOf(type);
    store.Reset();
    // The list is the file's again: changes made to the old one are gone.
    ChangesOf(type).clear();
    IncompleteFlagOf(type) = true;
    BW_Location location;
    if (StoreLocation(type, false, location) != 0)
        return false;
    BW_SettingsFile_Content content;
    if (BW_SettingsFile_Read(location, content) != BW_File::Result_Success)
        return false;
    BW_SettingsFile_MoveRecords(content.records, store);
    if (content.damaged)
        return false;
    LoadedFlagOf(type) = true;
    IncompleteFlagOf(type) = false;
    return true;
}

bool BW_AddonSettings_Save(BW_AddonSettings_Type type) {
    if (!IsValidType(type))
        return false;
    // After a load that stopped short the list lacks records of the file:
    // the file's own records, with the changes made since, are written.
    return Commit(type, IncompleteFlagOf(type));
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
    // What the file cannot give back as it was is not taken at all.
    if (!IsValidType(type) || !BW_SettingsFormat_CanHoldKey(key) || !BW_SettingsFormat_CanHoldValue(value))
        return false;
    SetIn(StoreOf(type), key, value, addIfMissing);
    Record(type, SettingChange::Set, key, value, addIfMissing);
    return true;
}

bool BW_AddonSettings_SetLong(BW_AddonSettings_Type type, BW_String key, long value, bool addIfMissing) {
    return BW_AddonSettings_Set(type, key, BW_String::LongToString(value, 0), addIfMissing);
}

bool BW_AddonSettings_SetDouble(BW_AddonSettings_Type type, BW_String key, double value, bool addIfMissing) {
    return BW_AddonSettings_Set(type, key, BW_String::DoubleToString(value, 0, 0), addIfMissing);
}

bool BW_AddonSettings_LoadSetSave(BW_AddonSettings_Type type, BW_String key, BW_String value,
                                  bool addIfMissing) {
    // The file is read afresh under its lock and the change made to what it
    // holds, so that another process's change saved meanwhile stays. A
    // store not loaded yet is loaded by that same read.
    if (!BW_AddonSettings_Set(type, key, value, addIfMissing))
        return false;
    return Commit(type, true);
}

bool BW_AddonSettings_Remove(BW_AddonSettings_Type type, BW_String key) {
    if (!IsValidType(type))
        return false;
    Record(type, SettingChange::Remove, key, BW_String(""), false);
    return RemoveFrom(StoreOf(type), key);
}

void BW_AddonSettings_Clear(BW_AddonSettings_Type type) {
    if (!IsValidType(type))
        return;
    StoreOf(type).Reset();
    Record(type, SettingChange::Clear, BW_String(""), BW_String(""), false);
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
