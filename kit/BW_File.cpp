/*
 * Reads and writes files through the host's IO::File and folds host errors into the small result
 * codes in one place. A BW_File object owns at most one host file: Open and OpenTemporary drop the
 * one held before making another, the member reads and writes work on it, and Close or the
 * destructor gives it up. The static text functions run the same members on a local BW_File, while
 * the static raw-byte reads and writes use a local IO::File. Replacing, looking up and deleting
 * entries go to the host's file system and folder objects instead.
 */
#include "BW_File.hpp"

#include <climits>
#include <cstring>
#include <memory>

namespace {

// The host's access value for every opening: no lock, other openers welcome.
const int sHostAccess = IO::File::UnlockedAccess;

// Several host errors share Result_Failed, so a caller that must tell two of them apart needs a
// case of its own here.
int BW_File_ResultOf(GSErrCode err) {
    switch (err) {
    case NoError:
        return BW_File::Result_Success;
    case IO::ErrorEntryNotFound:
        return BW_File::Result_NotFound;
    case IO::ErrorAccessDenied:
        return BW_File::Result_AccessDenied;
    case IO::ErrorDiskFull:
        return BW_File::Result_DiskFull;
    case IO::ErrorWrongState:
        return BW_File::Result_Busy;
    default:
        return BW_File::Result_Failed;
    }
}

// The mode type is a plain int, so any number can arrive: 0 to 4 pass, while -1 or 5 is refused.
bool BW_File_IsValidMode(const BW_File_OpenMode& mode) {
    return mode >= BW_File_OpenRead && mode <= BW_File_OpenAppend;
}

// Opens a host file object in mode, creating a missing file for every mode
// but BW_File_OpenRead.
GSErrCode BW_File_OpenHost(IO::File& file, int mode) {
    // An error from making the file object is returned as it is, and the opening is tried only on
    // an object without one.
    if (file.GetStatus() != NoError)
        return file.GetStatus();
    return file.Open(mode, sHostAccess);
}

// Opens a file for reading. A missing file is no fault: it gives false with
// Result_Success in `result` and *exists false. Anything else that keeps the
// file out of reach (a folder that may not be searched, a folder in the
// file's place) is no "missing file" but its error.
bool BW_File_OpenToRead(IO::File& file, bool* exists, int& result) {
    result = BW_File::Result_Success;
    if (file.GetStatus() == IO::ErrorEntryNotFound) {
        if (exists != nullptr)
            *exists = false;
        return false;
    }
    // *exists is not written here, because the file may well be there; a caller that reads it
    // after an error must have set it beforehand.
    if (file.GetStatus() != NoError) {
        result = BW_File_ResultOf(file.GetStatus());
        return false;
    }
    // Set before the opening, so a file that is there but cannot be opened gives true here
    // together with an error in result.
    if (exists != nullptr)
        *exists = true;
    const GSErrCode err = file.Open(IO::File::ReadMode, sHostAccess);
    result = BW_File_ResultOf(err);
    return err == NoError;
}

} // namespace

BW_File::BW_File() : hostFile(nullptr) {}

BW_File::~BW_File() {
    THIS_Release();
}

void BW_File::THIS_Release() {
    // The host file closes itself when it goes.
    delete hostFile;
    // The destructor comes here again after Close or a failed opening; without the null it would
    // delete the same object twice, and the members' null tests would pass on a dead pointer.
    hostFile = nullptr;
}

int BW_File::Open(const BW_Location& location, const BW_File_OpenMode& mode) {
    // The file held before goes first, so even a call with a refused mode leaves the object empty.
    THIS_Release();
    // Checked before the host file is made, so that a refused mode creates
    // no file.
    if (!BW_File_IsValidMode(mode))
        return Result_Failed;
    // The object stays in hostFile even when the opening below fails; the other members then no
    // longer answer Result_NoFile, and the next Open, Close or the destructor releases it.
    hostFile = new IO::File(location, mode == BW_File_OpenRead ? IO::File::Fail : IO::File::Create);
    return BW_File_ResultOf(BW_File_OpenHost(*hostFile, mode));
}

int BW_File::ReadFullText(BW_String& text, bool detect, BW_String::Encoding enc) {
    if (hostFile == nullptr)
        return Result_NoFile;
    std::uint64_t length = 0;
    GSErrCode err = hostFile->GetDataLength(&length);
    if (err != NoError)
        return BW_File_ResultOf(err);
    // The decoder takes an unsigned int count. With 32 bits, a length of 4294967296 would be cast
    // to 0 below, so it is refused before any memory is taken.
    if (length > UINT_MAX)
        return Result_Failed;
    // The whole file, wherever earlier calls left the position.
    err = hostFile->SetPosition(0);
    if (err != NoError)
        return BW_File_ResultOf(err);
    char* buffer = new char[length > 0 ? length : 1];
    std::uint64_t count = 0;
    err = hostFile->ReadBin(buffer, length, &count);
    if (err != NoError) {
        delete[] buffer;
        return BW_File_ResultOf(err);
    }
    // Decoded apart first: bytes that do not decode must neither leave the
    // old text looking like the file's nor count as success.
    BW_String decoded;
    // Decodes count, the bytes really read, and not length, as the file may have become shorter
    // since it was measured.
    BW_String::TextToString(decoded, buffer, static_cast<unsigned int>(count), detect, enc);
    delete[] buffer;
    if (decoded.data == nullptr)
        return Result_Failed;
    text = decoded;
    return Result_Success;
}

int BW_File::WriteFullText(const BW_String& text, BW_String::Encoding enc, bool withBOM,
                           unsigned long* written) {
    unsigned long markBytes = 0;
    if (withBOM) {
        const BW_CString mark = BW_String::GetBOM(enc);
        // An encoding without a mark gives an empty one; nothing is written for it then, even with
        // withBOM set.
        if (mark.length > 0) {
            if (hostFile == nullptr)
                return Result_NoFile;
            const GSErrCode err = hostFile->WriteBin(mark.data, mark.length);
            if (err != NoError)
                return BW_File_ResultOf(err);
            markBytes = mark.length;
        }
    }

    const BW_CString bytes = text.ToCStr(enc);
    const unsigned int terminator = BW_String::TerminatorWidth(enc);
    // An encoding that refuses the text gives no bytes at all, not even a
    // terminator.
    if (bytes.data == nullptr || bytes.length < terminator)
        return Result_Failed;
    if (hostFile == nullptr)
        return Result_NoFile;
    // The encoded bytes end in a terminator that does not belong in the file. Three bytes of text
    // with a one-byte terminator have length 4 and write 3; after a three-byte mark, *written
    // becomes 6.
    const unsigned int count = bytes.length - terminator;
    const GSErrCode err = hostFile->WriteBin(bytes.data, count);
    if (err != NoError)
        return BW_File_ResultOf(err);
    // Counted only on success: a failure leaves the caller's count alone.
    if (written != nullptr)
        *written = markBytes + count;
    return Result_Success;
}

int BW_File::OpenTemporary(const BW_Location& location) {
    THIS_Release();
    GSErrCode err = NoError;
    std::unique_ptr<IO::File> made = IO::File::CreateTemporary(location, &err);
    // Ownership passes from the smart pointer to hostFile, to be deleted by THIS_Release. If
    // nothing was made, hostFile is null and the object stays empty.
    hostFile = made.release();
    return BW_File_ResultOf(err);
}

bool BW_File::GetLocation(BW_Location& location) const {
    if (hostFile == nullptr)
        return false;
    location.Set(hostFile->GetLocation());
    return true;
}

int BW_File::WriteBin(const char* data, unsigned long size) {
    if (hostFile == nullptr)
        return Result_NoFile;
    if (data == nullptr && size > 0)
        return Result_Failed;
    return BW_File_ResultOf(hostFile->WriteBin(data, size));
}

int BW_File::Close() {
    if (hostFile == nullptr)
        return Result_NoFile;
    // Closed explicitly because the destructor could not report an error. The object is released
    // whatever the answer, so a failed close cannot be tried again.
    const GSErrCode err = hostFile->Close();
    THIS_Release();
    return BW_File_ResultOf(err);
}

int BW_File::ReadFullText(const BW_Location& location, BW_String& text, bool detect,
                          BW_String::Encoding enc) {
    BW_File file;
    const int opened = file.Open(location, BW_File_OpenRead);
    if (opened != Result_Success)
        return opened;
    return file.ReadFullText(text, detect, enc);
}

int BW_File::WriteFullText(const BW_Location& location, const BW_String& text, BW_String::Encoding enc,
                           bool withBOM, bool append) {
    BW_File file;
    const int opened = file.Open(location, append ? BW_File_OpenAppend : BW_File_OpenWrite);
    if (opened != Result_Success)
        return opened;
    // The result is kept rather than returned at once, so that the file is closed in either case;
    // an error in writing takes precedence over one in closing.
    const int result = file.WriteFullText(text, enc, withBOM, nullptr);
    // Some file systems report a failed write only when the file closes.
    const int closed = BW_File_ResultOf(file.hostFile->Close());
    return result != Result_Success ? result : closed;
}

int BW_File::ReadBin(const BW_Location& location, char* buffer, unsigned long* size, bool* exists,
                     const unsigned long& offset) {
    if (size == nullptr)
        return Result_Failed;
    IO::File file(location);
    int result;
    if (!BW_File_OpenToRead(file, exists, result))
        return result;

    std::uint64_t length = 0;
    GSErrCode err = file.GetDataLength(&length);
    std::uint64_t count = *size;
    // Asking for the length ignores offset: the answer is the size of the whole file, not of what
    // follows offset.
    if (err == NoError && buffer == nullptr) {
        const GSErrCode closed = file.Close();
        if (closed != NoError)
            return BW_File_ResultOf(closed);
        *size = static_cast<unsigned long>(length);
        return Result_Success;
    }
    // The whole length is asked for even with an offset, and the read stops at the end of the
    // file: with length 100 and offset 40, *size becomes 60. The buffer must have room for that.
    if (err == NoError && count == 0)
        count = length;
    if (err == NoError)
        err = file.SetPosition(offset);
    std::uint64_t read = 0;
    if (err == NoError)
        err = file.ReadBin(buffer, count, &read);
    // Closed after a failed step too; the earlier error is the one answered.
    const GSErrCode closed = file.Close();
    if (err != NoError)
        return BW_File_ResultOf(err);
    if (closed != NoError)
        return BW_File_ResultOf(closed);
    *size = static_cast<unsigned long>(read);
    return Result_Success;
}

int BW_File::WriteBin(const BW_Location& location, const char* data, long size, bool append, bool create) {
    if (size < 0 || (data == nullptr && size > 0))
        return Result_Failed;
    // The probe object is made without Create, so asking leaves no file behind. Any error, not
    // only a missing file, answers Result_Failed here.
    if (!create && IO::File(location).GetStatus() != NoError)
        return Result_Failed;
    IO::File file(location, IO::File::Create);
    GSErrCode err = BW_File_OpenHost(file, append ? IO::File::AppendMode : IO::File::WriteEmptyMode);
    if (err != NoError)
        return BW_File_ResultOf(err);
    err = file.WriteBin(data, static_cast<std::uint64_t>(size));
    const GSErrCode closed = file.Close();
    return BW_File_ResultOf(err != NoError ? err : closed);
}

int BW_File::ReadAllBin(const BW_Location& location, BW_CString& bytes, bool* exists) {
    // Emptied before anything can fail, so that each early return below leaves no old bytes
    // behind.
    bytes.Release();
    IO::File file(location);
    int result;
    if (!BW_File_OpenToRead(file, exists, result))
        return result;
    std::uint64_t length = 0;
    GSErrCode err = file.GetDataLength(&length);
    // One byte more than the length: a file that grew since is read on to
    // its new end instead of being cut.
    std::uint64_t room = length + 1;
    std::uint64_t count = 0;
    char* buffer = nullptr;
    // A read that does not fill the buffer marks the end of the file; a full one may mean more, so
    // the room doubles. With length 10 the room is 11, and reading 10 ends the loop. Had the file
    // grown to 30, the rounds would reach 11, 22 and then 30 bytes in rooms of 11, 22 and 44.
    while (err == NoError) {
        // Tested in each round, as doubling can pass the limit too; the count handed to Adopt is
        // an unsigned int.
        if (room > UINT_MAX) {
            err = IO::ErrorGeneric;
            break;
        }
        char* grown = new char[room];
        if (count > 0)
            std::memcpy(grown, buffer, count);
        delete[] buffer;
        buffer = grown;
        std::uint64_t read = 0;
        err = file.ReadBin(buffer + count, room - count, &read);
        count += read;
        if (err != NoError || count < room)
            break;
        room *= 2;
    }
    const GSErrCode closed = file.Close();
    if (err == NoError)
        err = closed;
    // An empty file comes through here with NoError: the buffer is dropped, bytes stays empty and
    // the answer is success.
    if (err != NoError || count == 0) {
        delete[] buffer;
        return BW_File_ResultOf(err);
    }
    // The buffer now belongs to bytes and must not be deleted here.
    bytes.Adopt(buffer, static_cast<unsigned int>(count), BW_String::Encoding_Default);
    return Result_Success;
}

int BW_File::ResultOf(GSErrCode err) {
    return BW_File_ResultOf(err);
}

int BW_File::ReplaceBin(const BW_Location& location, const char* data, long size) {
    // A negative size must be stopped before the cast below, which would turn -1 into the largest
    // std::size_t.
    if (size < 0 || (data == nullptr && size > 0))
        return Result_Failed;
    return BW_File_ResultOf(IO::FileSystem::ReplaceFile(location, data, static_cast<std::size_t>(size)));
}

int BW_File::ReplaceWithFile(const BW_Location& location, const BW_Location& replacement) {
    return BW_File_ResultOf(IO::FileSystem::ReplaceWithFile(location, replacement));
}

int BW_File::GetEntry(const BW_Location& location, int* entry) {
    if (entry == nullptr)
        return Result_Failed;
    // Works on a copy, because MoveLastLocalName takes the last name off the location it is called
    // on, leaving the folder to ask.
    IO::Location parent = location;
    IO::Name name;
    GSErrCode err = parent.MoveLastLocalName(&name);
    if (err != NoError)
        return BW_File_ResultOf(err);
    IO::Folder folder(parent);
    IO::Folder::EntryType type = IO::Folder::OtherEntry;
    err = folder.GetStatus();
    if (err == NoError)
        err = folder.GetType(name, &type);
    // A missing parent folder and a missing name in an existing folder both end here, as
    // Entry_None with success. Other errors leave *entry untouched.
    if (err == IO::ErrorEntryNotFound) {
        *entry = Entry_None;
        return Result_Success;
    }
    if (err != NoError)
        return BW_File_ResultOf(err);
    *entry = type == IO::Folder::FileEntry ? Entry_File : Entry_Other;
    return Result_Success;
}

bool BW_File::Delete(const BW_Location& location) {
    IO::Location parent = location;
    IO::Name name;
    if (parent.MoveLastLocalName(&name) != NoError)
        return false;
    IO::Folder folder(parent);
    if (folder.GetStatus() != NoError)
        return false;
    // The answer is only yes or no, so the host's reason for a refusal is not passed on.
    return folder.Delete(name, IO::Folder::PlainDelete, IO::Folder::DeleteRegardless) == NoError;
}
