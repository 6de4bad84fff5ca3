// The host's table of library parts: every part file found in the project's
// libraries, and the parts the project knows by name only (a missing
// definition). Parts are numbered from 1 in the order they became known;
// a number never changes while the host runs.
#pragma once

#include "ACAPI.hpp"

#include <set>
#include <string>
#include <vector>

namespace orva {

struct LibraryPart {
    GS::UniString name; // the document name: the file's name up to its last "."
    API_LibTypeID kind;
    IO::Location file; // empty for a missing definition
    bool missingDefinition = false;
};

// The extension of part files, compared ignoring case.
constexpr char kLibraryPartExtension[] = "gsm";

// A part file's kind: its first line "kind WORD" with WORD one of object,
// window, door, lamp, macro; an object otherwise (a file that cannot be read
// included).
API_LibTypeID ReadLibraryPartKind(const IO::Location& file);
// The kind a word names ("object", "window", "door", "lamp", "macro"), or
// APILib_NoKind.
API_LibTypeID LibraryPartKindOfWord(const std::string& word);

class LibraryParts {
public:
    // Appends the part files of the folder and of its subfolders, entries
    // in ascending order of their names, a subfolder's parts where the
    // subfolder comes. Files already in the table are not added again; a
    // subfolder that cannot be read is passed over.
    void AddFolder(const IO::Location& folder);
    // A part that the project knows but no library defines; its number.
    Int32 AddMissing(const GS::UniString& name, API_LibTypeID kind);

    // The number of the part with that name (compared exactly) and kind; a
    // part with a definition is preferred to a missing one, and the lower
    // number to the higher. placeableOnly leaves macros out. 0 when none.
    Int32 Find(const GS::UniString& name, API_LibTypeID kind, bool placeableOnly) const;
    // The part with that number, or nullptr.
    const LibraryPart* At(Int32 index) const;
    const std::vector<LibraryPart>& All() const { return parts_; }

private:
    void AddFile(const IO::Location& file, const GS::UniString& fileName);
    static bool Entry(IO::Folder& folder, const IO::Name& name, bool isFolder, void* data);

    std::vector<LibraryPart> parts_;
    std::set<GS::UniString> files_; // the paths of the part files in parts_
};

} // namespace orva
