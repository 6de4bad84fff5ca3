// The versions file: the maker's plain-text list of the current release of
// every add-on and library of the suite, with description texts and dated
// announcements. One line each:
//
//   * a comment
//   MESSAGE 01/09/2018 30/09/2018          an announcement, dates optional
//   # its text, up to "http://", then its link
//   OrvaSuite 03/08/2018 NoSuite           a library: name, release date
//   OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018 Edu NoSE ita int
//                                          an add-on: name, version, host
//                                          mark, release date, options
//
// Fields are separated by runs of spaces or tabs; dates are DD/MM/YYYY or
// DD-MM-YYYY. The same line syntax is an installed add-on's version string.
#pragma once

#include "BW_List.hpp"
#include "BW_Location.hpp"
#include "BW_String.hpp"

// --- records -------------------------------------------------------------------

struct BW_AddonUpdate_Addon {
    BW_String name;
    BW_String version; // as written
    short major;
    short minor;
    short release;
    short build;
    short hostVersion; // "(AC220)" gives 22
    BW_String date;    // YYYYMMDD
    BW_String dateText;
    bool isEdu;
    BW_List<short> languages; // indexes of gBW_Languages_Suffixes, in file order
    BW_String text;
    bool inSE;
    bool inSuite;

    // Empty strings, zero numbers, no languages, isEdu and inSE false,
    // inSuite true.
    BW_AddonUpdate_Addon();
    BW_AddonUpdate_Addon(const BW_AddonUpdate_Addon& other);
    BW_AddonUpdate_Addon& operator=(const BW_AddonUpdate_Addon& other);
};

struct BW_AddonUpdate_Library {
    BW_String name;
    BW_String date; // YYYYMMDD
    BW_String dateText;
    BW_String text;
    bool inSuite;

    BW_AddonUpdate_Library();
};

struct BW_AddonUpdate_Message {
    BW_String dateFrom; // YYYYMMDD, empty when not given
    BW_String dateTo;   // YYYYMMDD, empty when not given
    BW_String text;
    BW_String link; // from "http://" to the end of the text, or empty

    BW_AddonUpdate_Message();
};

// --- lines -------------------------------------------------------------------------

// BW_AddonUpdate_CheckVersionFormat's answers.
enum { BW_AddonUpdate_NotVersionLine = 0, BW_AddonUpdate_AddonLine = 1, BW_AddonUpdate_LibraryLine = 2 };

// What a line of the file is to the reader.
enum BW_AddonUpdate_LineKind {
    BW_AddonUpdate_LineIgnored = 0,
    BW_AddonUpdate_LineComment = 1, // begins with "*"
    BW_AddonUpdate_LineMessage = 2, // first field contains "MESSAGE"
    BW_AddonUpdate_LineLibrary = 3,
    BW_AddonUpdate_LineAddon = 4,
    BW_AddonUpdate_LineText = 5 // "#" line that belongs to the entry above
};

// Classifies the fields of one line: add-on line, library line (the second
// field is a date; tested first) or neither.
int BW_AddonUpdate_CheckVersionFormat(BW_List<BW_String>& fields);
// "03/08/2018" gives "20180803": the pieces at 6-9, 3-4 and 0-1, as far as
// the text reaches.
BW_String BW_AddonUpdate_FormatDate(BW_String& date);
// Fills every field of addon but text from an add-on line; an empty line
// makes addon as new. Missing fields count as empty.
void BW_AddonUpdate_SplitAddonVersion(BW_String line, BW_AddonUpdate_Addon& addon);
// Fills every field of library but text from a library line.
void BW_AddonUpdate_SplitLibVersion(BW_String line, BW_AddonUpdate_Library& library);
// The "#" lines after line index, each from its third character, joined
// with "\n"; index is left on the last line taken, or on the number of
// lines when the text runs to the end of the list.
BW_String BW_AddonUpdate_ReadText(long& index, BW_List<BW_String>& lines);

// --- reading -------------------------------------------------------------------------

// Told about every line as the reader takes it: an entry's line comes after
// the entry has been appended to its list (text included), then its text
// lines.
typedef void (*BW_AddonUpdate_LineProc)(long index, BW_AddonUpdate_LineKind kind, void* userData);

// Appends the entries of the lines to the three lists (not emptied first),
// in file order; proc, when given, hears of every line.
void BW_AddonUpdate_ReadVersionsLines(BW_List<BW_String>& lines, BW_List<BW_AddonUpdate_Message>& messages,
                                      BW_List<BW_AddonUpdate_Addon>& addons,
                                      BW_List<BW_AddonUpdate_Library>& libraries,
                                      BW_AddonUpdate_LineProc proc, void* userData);
// The lines of a versions file at location: UTF-8 unless a byte-order mark
// says otherwise. 0, or BW_File's code of the failure (lines untouched).
int BW_AddonUpdate_ReadVersionsText(const BW_Location& location, BW_List<BW_String>& lines);
// Reads the versions file "__updcf__.tmp" in the settings folder (the name
// the update check downloaded to in earlier releases) into the three lists.
// False only when the folder or the file is not available; the file is left
// in place.
bool BW_AddonUpdate_ReadVersionsFile(BW_List<BW_AddonUpdate_Message>& messages,
                                     BW_List<BW_AddonUpdate_Addon>& addons,
                                     BW_List<BW_AddonUpdate_Library>& libraries);

// That fixed name in the settings folder.
extern const char BW_AddonUpdate_VersionsFileName[];

// --- the update rule -------------------------------------------------------------

// Whether the add-on line describes the same product as the installed
// version string (both as fields): same name, host mark, edition ("Edu"
// among the options or not) and first version number, compared as text.
bool BW_AddonUpdate_IsSameProduct(const BW_List<BW_String>& installed, const BW_List<BW_String>& line);
// Whether the line offers an update: the same product with a later release
// date (YYYYMMDD compared as text). The other version numbers do not count.
bool BW_AddonUpdate_OffersUpdate(const BW_List<BW_String>& installed, const BW_List<BW_String>& line);

// The verdicts on a versions file (2 and 3 are the update check's statuses).
enum {
    BW_AddonUpdate_FileUnreadable = -3,     // the file cannot be read (JudgeFile; see its readResult)
    BW_AddonUpdate_NotVersionsFile = -2,    // no text, or no line of it is an add-on line of any add-on
    BW_AddonUpdate_InstalledMalformed = -1, // the installed version string is no add-on line
    BW_AddonUpdate_UpToDate = 2,
    BW_AddonUpdate_UpdateAvailable = 3
};

// Judges a versions file's text for the installed version string: update
// available when a line offers an update, up to date when none does, and not
// a versions file when no line is an add-on line (comments and message
// headers are none). Lines end at LF, CR LF or a lone CR, as SplitLines has
// them. firstOffer, when given, receives the index of the first line that
// offers an update, or -1.
int BW_AddonUpdate_Evaluate(const BW_String& installedVersion, const BW_String& text, long* firstOffer);

// --- the file the update check downloads ---------------------------------------

// The most the update check takes of the server: a versions file is a few
// KB, and a server that sends more (an endless body, a wrong file) must not
// fill the disk or the memory.
const unsigned long BW_AddonUpdate_MaxVersionsFileBytes = 8UL * 1024UL * 1024UL;

// BW_AddonUpdate_ReadCheckedText's answers beyond BW_File's codes (0-6).
enum {
    BW_AddonUpdate_TextTooLarge = 100,   // more than BW_AddonUpdate_MaxVersionsFileBytes
    BW_AddonUpdate_TextNotDecoded = 101, // the bytes are not text in the encoding they declare
    BW_AddonUpdate_TextNoMemory = 102
};

// Reads the file at location as the update check does: its byte-order mark
// or, without one, UTF-8 when the bytes are UTF-8 and the kit's default 8-bit
// encoding otherwise. 0 with text set, or the reason it could not be read,
// with text the null string when it was not decoded.
int BW_AddonUpdate_ReadCheckedText(const BW_Location& location, BW_String& text);
// Reads the file at location as the update check does and judges it for the
// installed version string (BW_AddonUpdate_Evaluate). A file that cannot be
// read is FileUnreadable, with ReadCheckedText's answer in *readResult (when
// given); bytes that are no text are NotVersionsFile. text receives what was
// read. Never throws: running out of memory is a file that cannot be read.
int BW_AddonUpdate_JudgeFile(const BW_Location& location, const BW_String& installedVersion, BW_String& text,
                             long* firstOffer, int* readResult);
// The same verdict without the text, as the update check takes it: the
// file's bytes are read whole and their text a piece at a time (in UTF-8
// and the 8-bit encodings), and the reading ends where the verdict is known.
int BW_AddonUpdate_JudgeFile(const BW_Location& location, const BW_String& installedVersion, long* firstOffer,
                             int* readResult);
