// A settings file on disk, as the stores and the tools use it: read whole,
// and changed under the file's lock, so that writers in several processes
// take turns and none writes over another's change.
//
// Every change follows one policy, whoever makes it:
// - a file that cannot be read is never replaced: its records are unknown;
// - a damaged file is first kept, byte for byte, in a backup beside it
//   ("NAME.damaged-1", "-2", ...: a new number each time, never written
//   over), then replaced by the records read before the damage with the
//   change.
// Through a symbolic link, the file it leads to is read, locked, kept and
// replaced; the link stays. What is no regular file (a device, a pipe, a
// folder) is neither read nor changed, and nothing is made beside it.
//
// Memory: a change holds the records and one copy of the file's bytes at a
// time (those read, or those to write), never both stores' worth at once.
#pragma once

#include "BW_List.hpp"
#include "BW_Location.hpp"
#include "BW_Setting.hpp"

// How long a change waits for another process's change to the same file.
extern const double BW_SettingsFile_LockTimeout;

class BW_SettingsFile_Content {
public:
    bool exists;
    bool damaged;
    unsigned long damageOffset;  // of the record where reading stopped
    BW_List<BW_Setting> records; // in file order; those before the damage

    BW_SettingsFile_Content() : exists(false), damaged(false), damageOffset(0) {}
};

// Reads the file at location (through its links) into content, which is
// reset first. 0, also for a missing or a damaged file; otherwise the
// BW_File code of the read, with no records: 6 for what is no regular file.
int BW_SettingsFile_Read(const BW_Location& location, BW_SettingsFile_Content& content);

// The steps of a change, to tell which one failed.
enum BW_SettingsFile_Step {
    BW_SettingsFile_NoStep = 0,
    BW_SettingsFile_Locking = 1,
    BW_SettingsFile_Reading = 2,
    BW_SettingsFile_KeepingBackup = 3,
    BW_SettingsFile_Writing = 4,
    // What the links lead to is no regular file (a device, a pipe, a folder).
    BW_SettingsFile_NotAFile = 5
};

// What a change met on its way.
class BW_SettingsFile_Report {
public:
    int failedStep;     // a BW_SettingsFile_Step, NoStep on success
    BW_Location target; // the file changed: the end of the links
    bool damaged;       // the file was damaged when it was read
    unsigned long damageOffset;
    long recordsRead; // the records the file gave (before the damage)
    bool backupMade;
    BW_Location backup; // where the damaged file was kept

    BW_SettingsFile_Report()
        : failedStep(BW_SettingsFile_NoStep), damaged(false), damageOffset(0), recordsRead(0),
          backupMade(false) {}
};

// Called with the lock held and the records the file holds now (those
// before the damage, for a damaged file); makes them the records to write.
// Returning false writes nothing.
typedef bool (*BW_SettingsFile_EditProc)(BW_List<BW_Setting>& records, void* userData);

// Locks the file, reads it, lets edit change its records and writes them,
// keeping a damaged file as a backup first. 0 when the records were written
// or edit wanted nothing written; otherwise the BW_File code of the step
// that failed (the lock not free in time is BW_File::Result_Busy, what is
// no regular file BW_File::Result_Failed), which report (when given) names. The file is left as it was unless
// the write succeeded.
//
// records, when given, is the list the file's records are read into: what
// it held goes once the file has been read (not before: a file that cannot
// be read or locked leaves it alone), and it keeps what edit made of them,
// written or not. Without it the records are the call's own.
int BW_SettingsFile_Update(const BW_Location& location, BW_SettingsFile_EditProc edit, void* userData,
                           BW_SettingsFile_Report* report, BW_List<BW_Setting>* records = nullptr);

// Writes records as the file's whole content under the same policy: through
// its links, under its lock, never over a file that cannot be read, a
// damaged file kept as a backup first. The file's own records are not
// decoded, only checked for damage. Codes and report as for Update.
int BW_SettingsFile_Replace(const BW_Location& location, const BW_List<BW_Setting>& records,
                            BW_SettingsFile_Report* report);

// Helpers for the edit procedures: the first record with key, or -1.
long BW_SettingsFile_FindKey(const BW_List<BW_Setting>& records, const BW_String& key);
// Replaces list's records with a copy of from's.
void BW_SettingsFile_CopyRecords(const BW_List<BW_Setting>& from, BW_List<BW_Setting>& list);
// Gives from's records to list, whose own go; from is left empty. Nothing is
// copied.
void BW_SettingsFile_MoveRecords(BW_List<BW_Setting>& from, BW_List<BW_Setting>& list);
