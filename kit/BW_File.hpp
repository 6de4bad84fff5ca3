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
#pragma once

#include "BW_Location.hpp"
#include "BW_String.hpp"
#include "IO.hpp"

// 0 read (a missing file is not created), 2 write the whole file (emptied
// first), 4 append; 1 read and write keeping the content, 3 read and write
// emptied first. Every mode but 0 creates a missing file.
typedef int BW_File_OpenMode;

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

    int Open(const BW_Location& location, const BW_File_OpenMode& mode);
    // The whole open file decoded into text (see BW_String::TextToString);
    // text is left alone on any failure.
    int ReadFullText(BW_String& text, bool detect, BW_String::Encoding enc);
    // text in enc at the file's position, after enc's byte-order mark when
    // withBOM is set; written, when given, receives the bytes written (on
    // success only).
    int WriteFullText(const BW_String& text, BW_String::Encoding enc, bool withBOM, unsigned long* written);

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
    // buffer and sets *size to the count read. A missing file sets *exists
    // (when given) to false and answers 0 with *size unchanged. With no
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
    // The code of a host file error, as every operation here folds it.
    static int ResultOf(GSErrCode err);
    // True when the file (or empty folder) was deleted.
    static bool Delete(const BW_Location& location);

private:
    void THIS_Release();

    IO::File* hostFile;
};
