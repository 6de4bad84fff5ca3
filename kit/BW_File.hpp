// File access at a BW_Location: whole text files with encoding detection and
// byte-order marks, raw bytes, deletion. Every operation answers with a
// small result code, folding the host's file errors into it:
//
//   0 success
//   1 the BW_File holds no host file (never opened)
//   2 the host reported 0x81010102 (no such file or folder)
//   3 the host reported 0x81010100 (access denied)
//   4 the host reported 0x81010103 (disk full)
//   5 the host reported 0x81000100 (the file is busy or not open for that)
//   6 any other failure: another host error, an open mode outside 0..4, a
//     file that must already exist and does not, text that does not decode
//     or encode in the encoding asked for, a missing buffer
//
// Writers answer a failed close too: a file system may report only there
// that the bytes did not reach the disk.
#pragma once

#include "BW_Location.hpp"
#include "BW_String.hpp"
#include "IO.hpp"

// How BW_File::Open opens a file, passed to the host as it is. Every mode
// but BW_File_OpenRead creates a missing file.
typedef int BW_File_OpenMode;
enum {
    BW_File_OpenRead = 0,             // read; a missing file is not created
    BW_File_OpenReadWrite = 1,        // read and write, the content kept
    BW_File_OpenWrite = 2,            // write the whole file, emptied first
    BW_File_OpenReadWriteEmptied = 3, // read and write, emptied first
    BW_File_OpenAppend = 4            // write, every write after the content
};

class BW_File {
public:
    enum Result {
        Result_Success = 0,
        Result_NoFile = 1,
        Result_NotFound = 2,
        Result_AccessDenied = 3,
        Result_DiskFull = 4,
        Result_Busy = 5,
        Result_Failed = 6
    };

    BW_File();
    BW_File(const BW_File&) = delete;
    BW_File& operator=(const BW_File&) = delete;
    // Closes the host file when it is open.
    ~BW_File();

    // The mode is checked before the host file is made: a refused mode
    // creates no file.
    int Open(const BW_Location& location, const BW_File_OpenMode& mode);
    // The whole open file decoded into text (see BW_String::TextToString);
    // text is left alone on any failure, 6 when the bytes do not decode in
    // the encoding settled on.
    int ReadFullText(BW_String& text, bool detect, BW_String::Encoding enc);
    // text in enc at the file's position, after enc's byte-order mark when
    // withBOM is set; written, when given, receives the bytes written (on
    // success only). 6 when the text cannot be encoded at all (encodings 0
    // and 1).
    int WriteFullText(const BW_String& text, BW_String::Encoding enc, bool withBOM, unsigned long* written);

    // Opens a new file of its own beside the file at location, in the same
    // folder, for writing (see IO::File::CreateTemporary): no existing entry,
    // a link included, is ever opened. Its location is then GetLocation's.
    int OpenTemporary(const BW_Location& location);
    // The location of the file held; false when it holds none.
    bool GetLocation(BW_Location& location) const;

    // size raw bytes at the file's position.
    int WriteBin(const char* data, unsigned long size);
    // Closes and releases the host file; the BW_File is empty again (as
    // before Open). 1 when it held none, else the closing's code.
    int Close();

    static int ReadFullText(const BW_Location& location, BW_String& text, bool detect,
                            BW_String::Encoding enc);
    // Creates a missing file; append writes after the old content (and a
    // mark, when asked for, there too).
    static int WriteFullText(const BW_Location& location, const BW_String& text, BW_String::Encoding enc,
                             bool withBOM, bool append);

    // Reads *size bytes (the whole file when *size is 0) from offset into
    // buffer and sets *size to the count read. A missing file ("not found"
    // only: a file kept out of reach answers its code) sets *exists (when
    // given) to false and answers 0 with *size unchanged. With no
    // buffer nothing is read and *size receives the file's length. On any
    // failure *size is left as it was.
    static int ReadBin(const BW_Location& location, char* buffer, unsigned long* size, bool* exists,
                       const unsigned long& offset);
    // Writes size bytes, replacing the content or after it with append;
    // without create a missing file answers 6 and nothing is created.
    static int WriteBin(const BW_Location& location, const char* data, long size, bool append, bool create);
    // The whole file through one opening, so that a file replaced meanwhile
    // gives the old bytes or the new, never a mixture; bytes gets no data
    // for an empty file. A missing file sets *exists (when given) to false
    // and answers 0 with bytes emptied. On any failure bytes is emptied.
    static int ReadAllBin(const BW_Location& location, BW_CString& bytes, bool* exists);
    // Writes size bytes as the file's whole new content in one step: a crash
    // or a full disk leaves the old content or the new, never a mixture.
    // The file keeps its permissions; a missing file is created. Through a
    // symbolic link the file it leads to is replaced and the link stays; a
    // link to something that is no regular file (/dev/null) answers 6.
    static int ReplaceBin(const BW_Location& location, const char* data, long size);
    // Puts the file at replacement (one of the same folder, such as an
    // OpenTemporary file, closed) in the place of location in one step: the
    // entry there is replaced, never written through, and keeps its
    // permissions. A folder, a device or a pipe at location answers 6 and
    // nothing changes.
    static int ReplaceWithFile(const BW_Location& location, const BW_Location& replacement);

    // What is at a location, its symbolic links followed.
    enum Entry {
        Entry_None = 0, // nothing (a link to nothing included)
        Entry_File = 1, // a regular file
        Entry_Other = 2 // a folder, a device, a pipe, a socket
    };
    // *entry receives the BW_File::Entry at location; the code of the
    // failure when the file system cannot tell (a folder that may not be
    // searched).
    static int GetEntry(const BW_Location& location, int* entry);

    // The code of a host file error, as every operation here folds it.
    static int ResultOf(GSErrCode err);
    // True when the file (or empty folder) was deleted.
    static bool Delete(const BW_Location& location);

private:
    void THIS_Release();

    IO::File* hostFile;
};
