/*
 * Reads a settings file into records and changes it in one locked sequence: resolve links, lock,
 * read, edit, back up if damaged, write. Reading and changing share one helper, which hands back
 * the raw bytes beside the decoded records. Each step that fails ends the change at once and is
 * named in the report.
 */
#include "BW_SettingsFile.hpp"

#include "BW_File.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"

// A save holds the lock for milliseconds; seconds mean a writer that hangs.
const double BW_SettingsFile_LockTimeout = 2.0;

namespace {

// Damage is not an error here: the result is still success, with damaged set and the records
// before the damage kept. An empty file is not decoded and counts as undamaged with no records.
int ReadTarget(const BW_Location& target, BW_SettingsFile_Content& content, BW_CString& bytes) {
    content.exists = false;
    content.damaged = false;
    content.damageOffset = 0;
    content.records.Reset();
    const int read = BW_File::ReadAllBin(target, bytes, &content.exists);
    if (read != BW_File::Result_Success)
        return read;
    if (bytes.data != nullptr && bytes.length > 0)
        content.damaged =
            !BW_SettingsFormat_Decode(bytes.data, bytes.length, content.records, &content.damageOffset);
    return BW_File::Result_Success;
}

int Failed(BW_SettingsFile_Report* report, BW_SettingsFile_Step step, int code) {
    if (report != nullptr)
        report->failedStep = step;
    return code;
}

} // namespace

int BW_SettingsFile_Read(const BW_Location& location, BW_SettingsFile_Content& content) {
    BW_CString bytes;
    const int read = ReadTarget(location, content, bytes);
    if (read != BW_File::Result_Success)
        content.records.Reset();
    return read;
}

int BW_SettingsFile_Update(const BW_Location& location, BW_SettingsFile_EditProc edit, void* userData,
                           BW_SettingsFile_Report* report) {
    BW_SettingsFile_Report ignored;
    if (report == nullptr)
        report = &ignored;
    *report = BW_SettingsFile_Report();
    // Without an edit procedure the change ends before a lock or any file is touched.
    if (edit == nullptr)
        return Failed(report, BW_SettingsFile_Reading, BW_File::Result_Failed);

    // The lock, the backup and the temporary file of the write all lie
    // beside the file the links lead to, so every path to it shares them.
    IO::Location target;
    const GSErrCode resolved = IO::FileSystem::ResolveLinks(location, &target);
    if (resolved != NoError)
        return Failed(report, BW_SettingsFile_Reading, BW_File::ResultOf(resolved));
    report->target.Set(target);

    // The lock's name is the resolved path plus a suffix: "/a/s" is locked through "/a/s.lock".
    // The lock object lives until the function returns, so reading, edit and writing all happen
    // under it.
    BW_Location lockFile = report->target;
    lockFile += ".lock";
    IO::FileLock lock;
    const GSErrCode locked = lock.Acquire(lockFile, BW_SettingsFile_LockTimeout);
    if (locked != NoError)
        return Failed(report, BW_SettingsFile_Locking, BW_File::ResultOf(locked));

    // The read has to come after the lock. Records read earlier could lack another process's
    // change, and writing them back would undo it.
    BW_SettingsFile_Content content;
    BW_CString bytes;
    const int read = ReadTarget(report->target, content, bytes);
    if (read != BW_File::Result_Success)
        return Failed(report, BW_SettingsFile_Reading, read);
    report->damaged = content.damaged;
    report->damageOffset = content.damageOffset;
    report->recordsRead = content.records.count;

    // When edit declines, a damaged file stays in place without a backup; the report still tells
    // of the damage.
    if (!edit(content.records, userData))
        return BW_File::Result_Success;

    // The backup has to come before the write, which replaces the only copy of the unreadable
    // part. It takes the bytes as read, not the decoded records, and if it fails the damaged file
    // is not replaced.
    if (content.damaged) {
        BW_Location stem = report->target;
        stem += ".damaged";
        IO::Location kept;
        const GSErrCode backup = IO::FileSystem::WriteUniqueFile(stem, bytes.data, bytes.length, &kept);
        if (backup != NoError)
            return Failed(report, BW_SettingsFile_KeepingBackup, BW_File::ResultOf(backup));
        report->backupMade = true;
        report->backup.Set(kept);
    }

    BW_CString stored;
    BW_SettingsFormat_Encode(content.records, stored);
    const int written = BW_File::ReplaceBin(report->target, stored.data, static_cast<long>(stored.length));
    if (written != BW_File::Result_Success)
        return Failed(report, BW_SettingsFile_Writing, written);
    return BW_File::Result_Success;
}

// Case counts in the comparison. When a key occurs twice, only the first record is found.
long BW_SettingsFile_FindKey(const BW_List<BW_Setting>& records, const BW_String& key) {
    for (long i = 0; i < records.count; ++i)
        if (BW_String::Compare(records[i].key, 0, key, 0, 0) == 0)
            return i;
    return -1;
}

void BW_SettingsFile_CopyRecords(const BW_List<BW_Setting>& from, BW_List<BW_Setting>& list) {
    // from and list must be two different lists, since the reset would empty the source before it
    // is copied.
    list.Reset();
    for (long i = 0; i < from.count; ++i)
        list.AddData(from[i], -1);
}
