// The host's input/output framework as add-ons see it: locations, names,
// folders and their enumeration, files, and the file system's special
// locations. This system implements it over POSIX.
//
// Error codes. Every call returns NoError (0) or one of these codes; the
// POSIX failures behind each:
//
//   ErrorAccessDenied  0x81010100  EACCES, EPERM, EROFS; deleting a
//                                  write-protected entry when asked to refuse
//   ErrorEntryNotFound 0x81010102  ENOENT, ENOTDIR; no folder at a location
//                                  opened as a folder; no file at a location
//                                  opened as a file without creation
//   ErrorDiskFull      0x81010103  ENOSPC, EDQUOT, EFBIG (file size limit)
//   ErrorWrongState    0x81000100  the object cannot do this now: a file
//                                  opened twice, read or written while not
//                                  open, or written while open for reading
//                                  only (EBADF); the file is locked by
//                                  another opener (EWOULDBLOCK); EBUSY,
//                                  ETXTBSY
//   ErrorBadParameter  0x81000001  an empty location, a name that is empty or
//                                  holds "/" or a zero unit, a path unit that
//                                  has no byte form, an unknown mode or
//                                  identifier, a null output pointer
//   ErrorEndOfFile     0x81010104  fewer bytes than asked remained to read
//   ErrorEnumerationStopped
//                      0x81010105  an enumeration callback returned false
//   ErrorGeneric       0x81010001  every other POSIX failure (EIO, EISDIR,
//                                  ENAMETOOLONG, ELOOP, ENOTEMPTY, EEXIST...)
//
// Path text and bytes. A location's path text is UTF-16; the file system sees
// UTF-8 bytes. A file name whose bytes are not valid UTF-8 still round-trips:
// each byte that does not begin a well-formed sequence becomes the lone unit
// U+DC00 + byte (U+DC80..U+DCFF) and turns back into that byte. Any other
// lone surrogate, and the zero unit, have no byte form: a location holding one
// names no file and every call on it fails with ErrorBadParameter.
#pragma once

#include "GSRoot.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace IO {

inline constexpr GSErrCode ErrorAccessDenied = static_cast<GSErrCode>(0x81010100u);
inline constexpr GSErrCode ErrorEntryNotFound = static_cast<GSErrCode>(0x81010102u);
inline constexpr GSErrCode ErrorDiskFull = static_cast<GSErrCode>(0x81010103u);
inline constexpr GSErrCode ErrorWrongState = static_cast<GSErrCode>(0x81000100u);
inline constexpr GSErrCode ErrorBadParameter = static_cast<GSErrCode>(0x81000001u);
inline constexpr GSErrCode ErrorEndOfFile = static_cast<GSErrCode>(0x81010104u);
inline constexpr GSErrCode ErrorEnumerationStopped = static_cast<GSErrCode>(0x81010105u);
inline constexpr GSErrCode ErrorGeneric = static_cast<GSErrCode>(0x81010001u);

// Bytes kept inline up to InlineCapacity (terminator included), on the heap
// beyond; always zero-terminated.
class InlineText {
public:
    static constexpr std::size_t InlineCapacity = 256;

    InlineText();
    InlineText(const InlineText& other);
    InlineText& operator=(const InlineText& other);
    ~InlineText();

    void Assign(const char* bytes, std::size_t count);
    const char* Get() const { return text_; }
    std::size_t GetLength() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }
    bool IsOnHeap() const { return text_ != inline_; }

private:
    char inline_[InlineCapacity];
    std::unique_ptr<char[]> heap_;
    char* text_;
    std::size_t length_;
};

// One local name inside a folder: no "/" and no zero unit.
class Name {
public:
    Name() = default;
    explicit Name(const GS::UniString& text) : text_(text) {}

    const GS::UniString& ToString() const { return text_; }
    bool IsEmpty() const { return text_.IsEmpty(); }
    // Not empty, no "/" and no zero unit.
    bool IsValid() const;

    bool operator==(const Name& other) const { return text_ == other.text_; }

private:
    GS::UniString text_;
};

// A place in the file system, held as its "/"-separated path text. The text
// is kept as given; a location with an empty text is no location.
class Location {
public:
    Location() = default;
    explicit Location(const GS::UniString& path) : path_(path) {}
    // The entry name inside the folder at parent; an empty location when
    // parent is empty or name is not valid.
    Location(const Location& parent, const Name& name);

    bool IsEmpty() const { return path_.IsEmpty(); }

    // The path text; ErrorBadParameter for an empty location.
    GSErrCode ToPath(GS::UniString* path) const;
    // The path as the file system's UTF-8 bytes; ErrorBadParameter for an
    // empty location or one with a unit that has no byte form.
    GSErrCode ToUTF8POSIXPath(InlineText* path) const;

    // Adds name as the last local name ("/a" + "b" gives "/a/b", "/" + "b"
    // gives "/b").
    GSErrCode AppendToLocal(const Name& name);
    // The text after the last "/", not counting final "/" characters.
    GSErrCode GetLastLocalName(Name* name) const;
    // Splits off the last local name into name (may be null); the location
    // becomes its parent ("/a/b" gives "/a" and "b", "/b" gives "/" and
    // "b"). ErrorBadParameter when there is no parent and name: an empty
    // location, "/", or a text without "/".
    GSErrCode MoveLastLocalName(Name* name);

    bool operator==(const Location& other) const { return path_ == other.path_; }
    bool operator!=(const Location& other) const { return path_ != other.path_; }

private:
    GS::UniString path_;
};

class Folder;

// Called for each entry of a folder, in ascending byte order of the names'
// UTF-8 form ("." and ".." excluded). isFolder follows symbolic links.
// Returning false stops the enumeration.
typedef bool (*EnumCallback)(Folder& folder, const Name& name, bool isFolder, void* userData);

// A folder of the file system, opened when the object is made; GetStatus
// tells whether that succeeded. The folder stays open until the object goes.
class Folder {
public:
    enum EntryType { FileEntry = 0, FolderEntry = 1, OtherEntry = 2 };
    // Delete's data-safety value: only plain deletion of a file or an empty
    // folder exists here.
    enum DataSafety { PlainDelete = 0 };
    // Delete's treatment of a write-protected entry (no write permission bit
    // set): RefuseWriteProtected fails with ErrorAccessDenied; the other two
    // delete it, since a POSIX deletion needs only the folder's permission.
    enum AccessDeniedTreatment { RefuseWriteProtected = 0, DeleteWriteProtected = 1, DeleteRegardless = 2 };

    explicit Folder(const Location& location);
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

    // The type of the entry with that name (symbolic links followed).
    GSErrCode GetType(const Name& name, EntryType* type) const;
    // Calls callback for every entry. A folder already being enumerated
    // further up the same thread's calls enumerates as empty, so that
    // symbolic links that loop cannot make a recursive walk endless.
    GSErrCode Enumerate(EnumCallback callback, void* userData);
    // Deletes the file or empty folder of that name.
    GSErrCode Delete(const Name& name, int dataSafety = PlainDelete, int accessDenied = DeleteRegardless);

private:
    Location location_;
    int fd_ = -1;
    GSErrCode status_ = NoError;
};

// A file of the file system. Making the object checks that the location
// names a file (anything but a folder), creating an empty one first when asked.
class File {
public:
    enum OnNotFound { Fail = 0, Create = 1 };
    // Open modes. Modes other than ReadMode need the file's write permission.
    enum OpenMode {
        ReadMode = 0,           // read, from the start
        ReadWriteMode = 1,      // read and write, content kept, from the start
        WriteEmptyMode = 2,     // write, the file emptied first
        ReadWriteEmptyMode = 3, // read and write, the file emptied first
        AppendMode = 4          // write, every write at the end
    };
    // Sharing with other openers that also ask for it (advisory lock):
    // ExclusiveAccess fails with ErrorWrongState while anyone else holds
    // the file, SharedAccess while someone holds it exclusively;
    // UnlockedAccess takes no lock.
    enum AccessMode { ExclusiveAccess = 0, SharedAccess = 1, UnlockedAccess = 2 };

    explicit File(const Location& location, int onNotFound = Fail);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Closes the file when it is open.
    ~File();

    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }
    bool IsOpen() const { return fd_ >= 0; }

    GSErrCode Open(int mode, int access = UnlockedAccess);
    // Closing a file that is not open does nothing and succeeds.
    GSErrCode Close();

    GSErrCode GetDataLength(std::uint64_t* length) const;
    GSErrCode GetPosition(std::uint64_t* position) const;
    GSErrCode SetPosition(std::uint64_t position);

    // Reads up to nBytes at the position. With read given, *read receives the
    // count and reaching the end early is no error; without it, fewer bytes
    // than asked give ErrorEndOfFile.
    GSErrCode ReadBin(char* buffer, std::uint64_t nBytes, std::uint64_t* read = nullptr);
    // Writes all nBytes (at the end in AppendMode). *written, when given,
    // receives the count written, also when an error stopped the write.
    GSErrCode WriteBin(const char* data, std::uint64_t nBytes, std::uint64_t* written = nullptr);

    // A new temporary file of the file at beside, in beside's folder, open
    // for writing: ".NAME.PID.XXXXXX" (PID this process), made exclusively
    // (no existing entry, a symbolic link included, is ever opened),
    // readable and writable by its owner only, and locked while it is open,
    // so that a later writer beside it tells it from what a killed process
    // left (see FileSystem::ReplaceFile). The object's location is the new
    // file's. Null, with *error (when given) set, when it cannot be made.
    static std::unique_ptr<File> CreateTemporary(const Location& beside, GSErrCode* error);

private:
    struct Opened {};
    File(const Location& location, int fd, Opened);

    Location location_;
    int fd_ = -1;
    GSErrCode status_ = NoError;
};

class FileSystem {
public:
    enum SpecialFolderID {
        // The suite's settings folder: $ORVA_SETTINGS_DIR, else
        // $XDG_CONFIG_HOME/OrvaSuite, else ~/.config/OrvaSuite; created
        // when missing. A relative $XDG_CONFIG_HOME is ignored; a relative
        // $ORVA_SETTINGS_DIR is taken from the current folder.
        SuiteSettingsFolder = 14
    };

    // Fills location with the folder, leaving it untouched on an error.
    static GSErrCode GetSpecialLocation(int id, Location* location);
    // Where the folder is, or is to be made, without looking at the disk or
    // making anything: the folder to name to the user when it cannot be
    // used (a file in its place, say). Location untouched on an error.
    static GSErrCode GetSpecialLocationPath(int id, Location* location);

    // Where the symbolic links at location lead: each link is followed (a
    // relative link from its own folder) until a location that is no link,
    // or names nothing yet. A location that is no link is its own target.
    // ErrorGeneric for links that loop (40 in a row); target untouched on
    // an error.
    static GSErrCode ResolveLinks(const Location& location, Location* target);

    // Replaces the file at location with size bytes in one step: they are
    // written and synced to a new file in the same folder, which is then
    // renamed over the old one. A crash, a kill or a full disk at any moment
    // leaves either the old file or the new one, never a mixture. The new
    // file keeps the old one's permissions (a file made anew gets the
    // permissions the process's umask allows). On an error the old file is
    // untouched and no temporary file is left.
    //
    // Symbolic links are followed (ResolveLinks): the file they lead to is
    // replaced, in its own folder, and the links stay. A link to nothing
    // makes the file it names. A target that is no regular file (a device
    // such as /dev/null, a folder, a pipe) is refused with ErrorGeneric and
    // left alone.
    //
    // Temporary files of the file that a killed writer left in its folder
    // (see File::CreateTemporary; and the unlocked ".NAME.XXXXXX" of earlier
    // releases once they are five minutes old) are removed first; one that a
    // live writer holds never is.
    static GSErrCode ReplaceFile(const Location& location, const void* data, std::size_t size);

    // Puts the file at replacement (a file of the same folder, such as a
    // File::CreateTemporary) in the place of location in one step (a
    // rename): the entry at location is replaced, never written through, and
    // the old file's permissions are kept (a file made anew gets those the
    // umask allows). A folder, a device or a pipe at location is refused
    // with ErrorGeneric; a symbolic link there is replaced itself, its
    // target untouched. On an error nothing has changed.
    static GSErrCode ReplaceWithFile(const Location& location, const Location& replacement);

    // Writes size bytes, synced, to a new file beside stem, named stem's
    // last name followed by "-1", "-2", ...: the first number that no entry
    // of the folder has. No existing entry is ever opened or replaced. The
    // file is readable by its owner only. created receives its location.
    static GSErrCode WriteUniqueFile(const Location& stem, const void* data, std::size_t size,
                                     Location* created);
};

// An exclusive advisory lock (flock) on a lock file, for a read-modify-write
// of a file that several processes change: each holds the lock from before
// its read until after its write, so that none writes over another's change.
// The lock file is made when missing and left in place (a lock file deleted
// while another process waits on it would let two processes hold "the"
// lock). The object holds the lock until Release or its end; a process that
// ends, however it ends, releases it.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Takes the lock, trying again while another holder has it, for at most
    // timeoutSeconds: ErrorWrongState when it stayed taken, the open's error
    // when the lock file cannot be made or opened. The lock file is never
    // reached through a symbolic link: a link in its place, dangling or not,
    // is refused with ErrorGeneric, so that nothing is made where it leads;
    // so is anything there that is no regular file. A lock this object held
    // is released first. Two objects of one process exclude each other too.
    GSErrCode Acquire(const Location& lockFile, double timeoutSeconds);
    void Release();
    bool IsHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace IO
