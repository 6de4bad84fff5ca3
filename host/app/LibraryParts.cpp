/*
 * Builds the table of library parts by walking folders and looks parts up by name and kind.
 * AddFolder enumerates a folder through Entry, which passes files to AddFile and descends into
 * subfolders. AddFile keeps part files whose path is new and reads their kind from the first line.
 * Entries are only ever appended, which keeps each part's number, its index plus 1, unchanged.
 */
#include "LibraryParts.hpp"

#include <cstdint>
#include <sstream>

namespace orva {

namespace {

constexpr GS::UniChar kDot = '.';

GS::UniChar LowerAscii(GS::UniChar unit) {
    return unit >= 'A' && unit <= 'Z' ? static_cast<GS::UniChar>(unit - 'A' + 'a') : unit;
}

// The text up to the last "." when what follows it is the part files'
// extension; nothing otherwise.
bool PartFileBaseName(const GS::UniString& fileName, GS::UniString& baseName) {
    const std::size_t dot = fileName.FindLast(kDot);
    if (dot == GS::UniString::npos)
        return false;
    // sizeof counts the terminating null, so "gsm" gives 4 - 1 = 3. For "wall.GSM" the dot is at 4
    // and the length is 8, leaving 8 - 4 - 1 = 3 characters to compare.
    const std::size_t extensionLength = sizeof kLibraryPartExtension - 1;
    if (fileName.GetLength() - dot - 1 != extensionLength)
        return false;
    for (std::size_t i = 0; i < extensionLength; ++i)
        if (LowerAscii(fileName[dot + 1 + i]) != static_cast<GS::UniChar>(kLibraryPartExtension[i]))
            return false;
    baseName = fileName.GetSubstring(0, dot);
    return true;
}

} // namespace

API_LibTypeID LibraryPartKindOfWord(const std::string& word) {
    static const struct {
        const char* word;
        API_LibTypeID kind;
    } kKinds[] = {{"object", APILib_ObjectID},
                  {"window", APILib_WindowID},
                  {"door", APILib_DoorID},
                  {"lamp", APILib_LampID},
                  {"macro", APILib_MacroID}};
    for (const auto& k : kKinds)
        if (word == k.word)
            return k.kind;
    return APILib_NoKind;
}

API_LibTypeID ReadLibraryPartKind(const IO::Location& file) {
    // The first line is all that counts; a part file may be long and binary.
    char head[256];
    std::uint64_t read = 0;
    IO::File part(file);
    if (part.GetStatus() != NoError || part.Open(IO::File::ReadMode) != NoError ||
        part.ReadBin(head, sizeof head, &read) != NoError)
        return APILib_ObjectID;
    std::string line(head, static_cast<std::size_t>(read));
    // Without a line break find gives npos and the whole text stays, so a longer first line is
    // judged by its first 256 bytes.
    line = line.substr(0, line.find('\n'));
    std::istringstream words(line);
    std::string keyword, word, extra;
    // A third word makes the line invalid, so "kind door x" gives an object. Extraction skips
    // white space, so a "\r" before the line break does no harm.
    if (!(words >> keyword >> word) || keyword != "kind" || (words >> extra))
        return APILib_ObjectID;
    const API_LibTypeID kind = LibraryPartKindOfWord(word);
    return kind == APILib_NoKind ? APILib_ObjectID : kind;
}

void LibraryParts::AddFile(const IO::Location& file, const GS::UniString& fileName) {
    GS::UniString baseName;
    // A file named just ".gsm" has no name left and is not a part.
    if (!PartFileBaseName(fileName, baseName) || baseName.IsEmpty())
        return;
    GS::UniString path;
    // insert tells in second whether the path is new, so a folder added after its parent adds no
    // part twice.
    if (file.ToPath(&path) != NoError || !files_.insert(path).second)
        return;
    parts_.push_back(LibraryPart{baseName, ReadLibraryPartKind(file), file, false});
}

void LibraryParts::AddFolder(const IO::Location& folder) {
    IO::Folder root(folder);
    if (root.GetStatus() == NoError)
        root.Enumerate(&LibraryParts::Entry, this);
}

// Subfolders are walked from inside the enumeration, where the folder
// framework keeps a link that loops back from being walked forever.
bool LibraryParts::Entry(IO::Folder& folder, const IO::Name& name, bool isFolder, void* data) {
    // Entry is static to serve as the enumeration callback; the table it fills comes in through
    // data, which nested calls pass on.
    LibraryParts& self = *static_cast<LibraryParts*>(data);
    const IO::Location location(folder.GetLocation(), name);
    if (!isFolder) {
        self.AddFile(location, name.ToString());
        return true;
    }
    IO::Folder sub(location);
    if (sub.GetStatus() == NoError)
        sub.Enumerate(&LibraryParts::Entry, data);
    return true;
}

Int32 LibraryParts::AddMissing(const GS::UniString& name, API_LibTypeID kind) {
    // Names are not compared here: a second call with the same name and kind adds another entry.
    // The size after appending is the new part's number.
    parts_.push_back(LibraryPart{name, kind, IO::Location(), true});
    return static_cast<Int32>(parts_.size());
}

Int32 LibraryParts::Find(const GS::UniString& name, API_LibTypeID kind, bool placeableOnly) const {
    if (kind == APILib_NoKind || (placeableOnly && kind == APILib_MacroID))
        return 0;
    // The first missing definition is only remembered while the search goes on for a defined part:
    // with a missing one at 2 and a defined one at 5, the answer is 5.
    Int32 missing = 0;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const LibraryPart& part = parts_[i];
        if (part.kind != kind || part.name != name)
            continue;
        const Int32 number = static_cast<Int32>(i + 1);
        if (!part.missingDefinition)
            return number;
        if (missing == 0)
            missing = number;
    }
    return missing;
}

const LibraryPart* LibraryParts::At(Int32 index) const {
    // Find's 0 for "none" is out of range here and gives nullptr.
    if (index < 1 || static_cast<std::size_t>(index) > parts_.size())
        return nullptr;
    return &parts_[static_cast<std::size_t>(index) - 1];
}

} // namespace orva
