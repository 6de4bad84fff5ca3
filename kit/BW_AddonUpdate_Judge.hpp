// Judging a versions file for an installed version string, line by line,
// with no more work than the verdict needs: once the file is known to be a
// versions file, only a line with the installed add-on's name can matter,
// and the first line that offers an update settles it.
#pragma once

#include "BW_AddonUpdate_Fields.hpp"
#include "BW_Location.hpp"
#include "BW_String.hpp"

#include <memory>

class BW_AddonUpdate_Judge {
public:
    // False when the installed version string is no add-on line.
    explicit BW_AddonUpdate_Judge(const BW_String& installedVersion);
    bool InstalledIsAddonLine() const { return installedIsAddonLine_; }

    // The next line of the file (without its terminator, no zero unit in
    // it); false once nothing later can change the verdict.
    bool Line(const BW_Char* units, unsigned int length);
    // The lines of units[0..count), cut at LF, CR LF or a lone CR. Unless
    // last, the units end right after a line's terminator and the empty
    // text after it is no line: the next piece goes on from there.
    bool Lines(const BW_Char* units, unsigned int count, bool last);

    // BW_AddonUpdate_Evaluate's answer for the lines so far, and the index
    // of the first line that offers an update (-1: none).
    int Verdict() const;
    long FirstOffer() const { return firstOffer_; }

private:
    BW_String installedVersion_; // what installed_ points into
    BW_AddonUpdate_Fields installed_;
    BW_AddonUpdate_Fields fields_;
    bool installedIsAddonLine_ = false;
    long index_ = 0;
    bool anyAddonLine_ = false;
    long firstOffer_ = -1;
};

// The size of the pieces BW_AddonUpdate_JudgeBytes decodes at a time.
const unsigned int BW_AddonUpdate_JudgedPieceBytes = 64 * 1024;

// Judges the bytes as BW_String::TextToString would read them (detection
// on, the kit's default 8-bit encoding as the fallback) without holding
// their text: UTF-8 and the 8-bit encodings piece by piece, pieces of about
// pieceBytes cut after a line's end; other encodings whole. Answers as
// BW_AddonUpdate_JudgeFile does on a file of those bytes, with *decoded
// false when they are no text in the encoding they declare.
int BW_AddonUpdate_JudgeBytes(const char* bytes, unsigned int byteCount, const BW_String& installedVersion,
                              long* firstOffer, bool* decoded,
                              unsigned int pieceBytes = BW_AddonUpdate_JudgedPieceBytes);

// The downloaded file's bytes as the update check takes them: BW_File's
// code of a failure, or BW_AddonUpdate_TextTooLarge, BW_AddonUpdate_TextNoMemory.
int BW_AddonUpdate_ReadCheckedBytes(const BW_Location& location, std::unique_ptr<char[]>& bytes,
                                    unsigned long& size);
