// The settings stores: this add-on's own and the one shared by every add-on
// of the suite. Each lives in memory as a list of records, is loaded from
// its file when first needed (or on request) and written back only when a
// caller saves it. Every save follows the one policy of BW_SettingsFile: no
// record of the file is ever lost, and a change that cannot be stored is
// reported to the caller.
#pragma once

#include "BW_List.hpp"
#include "BW_Location.hpp"
#include "BW_Setting.hpp"

enum BW_AddonSettings_Type { BW_AddonSettings_AllAddons = 0, BW_AddonSettings_ThisAddon = 1 };

// The file of a store: special location 14, "/", the store's file name. The
// settings folder is made when it is missing, for the file to be written
// (loading a store reads without making it).
// 0, or the host's error code (location left untouched).
int BW_AddonSettings_GetLocation(BW_AddonSettings_Type type, BW_Location& location);
bool BW_AddonSettings_Load(BW_AddonSettings_Type type, bool onlyIfNotLoaded);
// Writes the list as it is; after a load that stopped at damage or a read
// error, the file's records with the changes made since. Either way a file
// that cannot be read is never replaced and a damaged one is kept as a
// backup first (BW_SettingsFile).
bool BW_AddonSettings_Save(BW_AddonSettings_Type type);

bool BW_AddonSettings_Get(BW_AddonSettings_Type type, BW_String key, BW_String* value, bool loadIfNeeded);
BW_String BW_AddonSettings_Get(BW_AddonSettings_Type type, BW_String key, bool loadIfNeeded);
bool BW_AddonSettings_GetLong(BW_AddonSettings_Type type, BW_String key, long* value, bool loadIfNeeded);
long BW_AddonSettings_GetLong(BW_AddonSettings_Type type, BW_String key, bool loadIfNeeded);
bool BW_AddonSettings_GetDouble(BW_AddonSettings_Type type, BW_String key, double* value, bool loadIfNeeded);
double BW_AddonSettings_GetDouble(BW_AddonSettings_Type type, BW_String key, bool loadIfNeeded);

// Set answers false, and changes nothing, for what the file could not give
// back as it was (see BW_SettingsFormat_CanHoldKey and _CanHoldValue).
bool BW_AddonSettings_Set(BW_AddonSettings_Type type, BW_String key, BW_String value, bool addIfMissing);
bool BW_AddonSettings_SetLong(BW_AddonSettings_Type type, BW_String key, long value, bool addIfMissing);
bool BW_AddonSettings_SetDouble(BW_AddonSettings_Type type, BW_String key, double value, bool addIfMissing);
// Sets the key and saves the store, reading the file afresh under its lock
// and making this process's changes to what it holds, so that a change
// another process saved meanwhile stays. False when the key or value was
// refused or the save failed; the change is then in memory only, and the
// caller tells the user (BW_AddonSettings_ShowNotSavedAlert).
bool BW_AddonSettings_LoadSetSave(BW_AddonSettings_Type type, BW_String key, BW_String value,
                                  bool addIfMissing);

bool BW_AddonSettings_Remove(BW_AddonSettings_Type type, BW_String key);
void BW_AddonSettings_Clear(BW_AddonSettings_Type type);
long BW_AddonSettings_GetCount(BW_AddonSettings_Type type);
bool BW_AddonSettings_Get(BW_AddonSettings_Type type, long index, BW_String* key, BW_String* value);
