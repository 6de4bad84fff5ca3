#include "BW_SettingsFile.hpp"

#include "BW_File.hpp"
#include "BW_SettingsFormat.hpp"
#include "IO.hpp"

#include <utility>

// A save holds the lock for milliseconds; seconds mean a writer that hangs.
const double BW_SettingsFile_LockTimeout = 2.0;

namespace {

void ResetContent(BW_SettingsFile_Content& content) {
    content.exists = false;
    content.damaged = false;
    content.damageOffset = 0;
    content.records.Reset();
}

// What is at the end of the links may be read as a settings file: a regular
// file, or nothing yet. 0, 6 for anything else, or the code of the failure.
int CheckIsFile(const BW_Location& target) {
    int entry = BW_File::Entry_Other;
    const int looked = BW_File::GetEntry(target, &entry);
    if (looked != BW_File::Result_Success)
        return looked;
    return entry == BW_File::Entry_Other ? static_cast<int>(BW_File::Result_Failed)
                                         : static_cast<int>(BW_File::Result_Success);
}

// Decodes bytes into records (which are reset first), or only checks them
// when records is null.
void Decode(const BW_CString& bytes, BW_SettingsFile_Content& content, BW_List<BW_Setting>* records,
            long* count) {
    *count = 0;
    if (bytes.data == nullptr || bytes.length == 0)
        return;
    if (records != nullptr) {
        content.damaged =
            !BW_SettingsFormat_Decode(bytes.data, bytes.length, *records, &content.damageOffset);
        *count = records->count;
    } else {
        content.damaged = !BW_SettingsFormat_Check(bytes.data, bytes.length, &content.damageOffset, count);
    }
}

int Failed(BW_SettingsFile_Report* report, BW_SettingsFile_Step step, int code) {
    if (report != nullptr)
        report->failedStep = step;
    return code;
}

// One change of a file: Update's (records read, edited and written) or
// Replace's (records given, written as they are).
struct ChangeRequest {
    BW_SettingsFile_EditProc edit;
    void* userData;
    BW_List<BW_Setting>* records;           // Update: read into, edited, written
    const BW_List<BW_Setting>* replacement; // Replace: written as it is
};

int Change(const BW_Location& location, const ChangeRequest& request, BW_SettingsFile_Report* report) {
    BW_SettingsFile_Report ignored;
    if (report == nullptr)
        report = &ignored;
    *report = BW_SettingsFile_Report();

    // The lock, the backup and the temporary file of the write all lie
    // beside the file the links lead to, so every path to it shares them.
    IO::Location target;
    const GSErrCode resolved = IO::FileSystem::ResolveLinks(location, &target);
    if (resolved != NoError)
        return Failed(report, BW_SettingsFile_Reading, BW_File::ResultOf(resolved));
    report->target.Set(target);
    // Nothing is made beside what is no settings file: a link to /dev/null
    // would have its lock made in /dev.
    const int isFile = CheckIsFile(report->target);
    if (isFile == BW_File::Result_Failed)
        return Failed(report, BW_SettingsFile_NotAFile, isFile);
    if (isFile != BW_File::Result_Success)
        return Failed(report, BW_SettingsFile_Reading, isFile);

    BW_Location lockFile = report->target;
    lockFile += ".lock";
    IO::FileLock lock;
    const GSErrCode locked = lock.Acquire(lockFile, BW_SettingsFile_LockTimeout);
    if (locked != NoError)
        return Failed(report, BW_SettingsFile_Locking, BW_File::ResultOf(locked));

    BW_SettingsFile_Content content;
    BW_CString bytes;
    const int read = BW_File::ReadAllBin(report->target, bytes, &content.exists);
    if (read != BW_File::Result_Success)
        return Failed(report, BW_SettingsFile_Reading, read);
    // Read: the caller's list gives way to the file's records now, so that
    // the two are never held at once.
    BW_List<BW_Setting>* records = nullptr;
    if (request.replacement == nullptr) {
        records = request.records != nullptr ? request.records : &content.records;
        records->Reset();
    }
    long count = 0;
    Decode(bytes, content, records, &count);
    report->damaged = content.damaged;
    report->damageOffset = content.damageOffset;
    report->recordsRead = count;
    // The bytes are needed again only to keep a damaged file.
    if (!content.damaged)
        bytes.Release();

    if (records != nullptr && !request.edit(*records, request.userData))
        return BW_File::Result_Success;

    if (content.damaged) {
        BW_Location stem = report->target;
        stem += ".damaged";
        IO::Location kept;
        const GSErrCode backup = IO::FileSystem::WriteUniqueFile(stem, bytes.data, bytes.length, &kept);
        if (backup != NoError)
            return Failed(report, BW_SettingsFile_KeepingBackup, BW_File::ResultOf(backup));
        report->backupMade = true;
        report->backup.Set(kept);
        bytes.Release();
    }

    // A store too large to be stored (or to be encoded in this memory) is a
    // failed save that leaves the file as it was, never an empty file.
    BW_CString stored;
    if (!BW_SettingsFormat_Encode(records != nullptr ? *records : *request.replacement, stored))
        return Failed(report, BW_SettingsFile_Writing, BW_File::Result_Failed);
    const int written = BW_File::ReplaceBin(report->target, stored.data, static_cast<long>(stored.length));
    if (written != BW_File::Result_Success)
        return Failed(report, BW_SettingsFile_Writing, written);
    return BW_File::Result_Success;
}

} // namespace

int BW_SettingsFile_Read(const BW_Location& location, BW_SettingsFile_Content& content) {
    ResetContent(content);
    const int isFile = CheckIsFile(location);
    if (isFile != BW_File::Result_Success)
        return isFile;
    BW_CString bytes;
    const int read = BW_File::ReadAllBin(location, bytes, &content.exists);
    if (read != BW_File::Result_Success)
        return read;
    long count = 0;
    Decode(bytes, content, &content.records, &count);
    return BW_File::Result_Success;
}

int BW_SettingsFile_Update(const BW_Location& location, BW_SettingsFile_EditProc edit, void* userData,
                           BW_SettingsFile_Report* report, BW_List<BW_Setting>* records) {
    if (edit == nullptr) {
        if (report != nullptr)
            *report = BW_SettingsFile_Report();
        return Failed(report, BW_SettingsFile_Reading, BW_File::Result_Failed);
    }
    return Change(location, ChangeRequest{edit, userData, records, nullptr}, report);
}

int BW_SettingsFile_Replace(const BW_Location& location, const BW_List<BW_Setting>& records,
                            BW_SettingsFile_Report* report) {
    return Change(location, ChangeRequest{nullptr, nullptr, nullptr, &records}, report);
}

// Case counts in the comparison. When a key occurs twice, only the first record is found.
long BW_SettingsFile_FindKey(const BW_List<BW_Setting>& records, const BW_String& key) {
    for (long i = 0; i < records.count; ++i)
        if (BW_String::Compare(records[i].key, 0, key, 0, 0) == 0)
            return i;
    return -1;
}

void BW_SettingsFile_CopyRecords(const BW_List<BW_Setting>& from, BW_List<BW_Setting>& list) {
    list.Reset();
    for (long i = 0; i < from.count; ++i)
        list.AddData(from[i], BW_List_Append);
}

void BW_SettingsFile_MoveRecords(BW_List<BW_Setting>& from, BW_List<BW_Setting>& list) {
    list.Reset();
    // A list is its count and its block: the block changes hands.
    std::swap(list.count, from.count);
    std::swap(list.storage, from.storage);
}
