// A place in the file system, held as its absolute "/"-separated path text so
// that the string operations apply to it, and converted to the host's
// location whenever the host has to act on it.
#pragma once

#include "BW_List.hpp"
#include "BW_String.hpp"
#include "IO.hpp"

class BW_Location : public BW_String {
public:
    BW_Location() = default;
    BW_Location(const BW_Location& other) = default;
    explicit BW_Location(const BW_String& path) { Set(path); }
    explicit BW_Location(const IO::Location& location) { Set(location); }
    BW_Location& operator=(const BW_Location& other) = default;
    // Assignment as a string keeps the text as given.
    using BW_String::operator=;
    ~BW_Location() = default;

    // Stores path without one final "/"; a null path makes the null location.
    void Set(const BW_String& path);
    // The host location's path text, by the same rule; the null location when
    // the host has no path for it.
    void Set(const IO::Location& location);
    // Replaces everything after the last "/" with name (encoding 2).
    void SetLastName(const char* name);

    // The host location of the path; an empty one for the null location.
    operator IO::Location() const;

    // A location directly below the root ("/tmp") is asked of the root, not
    // of an empty parent.
    bool IsFolder() const;
    // The UTF-8 bytes of the POSIX path, one unit per byte in encoding 2, so
    // that ToCStr(Encoding_Default) gives the bytes back; null on an error.
    BW_String GetPOSIXPath() const;

    // The add-on's own file, or with folder the folder that holds it. The
    // host reports the bundle folder (NAME.bundle), the one thing the user
    // sees of the add-on, so with folder this is the folder the bundle lies
    // in. Defined apart (BW_AddOnLocation.cpp), so that code that uses
    // locations and files alone links no add-on glue.
    static BW_Location AddOnLocation(bool folder);

    // Append to result (not emptied first) the files of the folder, only those
    // with an extension of the list when one is given (compared ignoring
    // case), or its subfolders; recursive descends into subfolders, adding a
    // folder before what it holds. False when a folder cannot be opened or
    // enumerated; what was found until then stays in result.
    bool GetFilesInFolder(BW_List<BW_String>* extensions, bool recursive, BW_List<BW_Location>* result);
    bool GetSubFolders(bool recursive, BW_List<BW_Location>* result);
};

// What an enumeration hands to its callback for every entry.
struct BW_FilesEnumeration_Data {
    bool recursive;
    BW_List<BW_Location>* result;
    BW_List<BW_String>* extensions; // absent: every file
    bool foldersOnly;
};
