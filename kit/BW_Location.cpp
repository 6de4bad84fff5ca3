/*
 * Turns path text into the host's file locations and back, and lists folders through the host's
 * enumeration. Both Set forms normalise what is stored, and the conversion operator rebuilds a
 * host location from that text whenever the host must act on it. The two listing methods differ
 * only in the record they fill; one callback receives that record for each entry, passes it on
 * when it descends, and adds matches to the caller's list.
 */
#include "BW_Location.hpp"

#include "BW_HostString.hpp"

namespace {

const BW_Char sSlash = '/';

// The extension of a local name: the text after its last ".", empty (with
// data) when there is none.
BW_String BW_Location_Extension(const BW_String& name) {
    // Only the last "." counts: "a.tar.gz" gives "gz", and ".profile" gives "profile".
    const int dot = name.LastIndexOf('.');
    if (dot < 0)
        return BW_String("");
    return name.Substring(static_cast<unsigned int>(dot) + 1);
}

// An empty list matches no file, whereas a null list in the record skips this test and lets every
// file through.
bool BW_Location_ExtensionMatches(const BW_String& name, const BW_List<BW_String>& extensions) {
    const BW_String extension = BW_Location_Extension(name);
    for (long i = 0; i < extensions.count; ++i)
        if (BW_String::CompareIgnoreCase(extension, 0, extensions[i], 0, 0) == 0)
            return true;
    return false;
}

// Returns true for an entry that is merely filtered out; false is kept for a subfolder that cannot
// be opened or enumerated.
bool BW_FilesEnumeration_CallBack(IO::Folder& folder, const IO::Name& name, bool isFolder, void* data) {
    BW_FilesEnumeration_Data* record = static_cast<BW_FilesEnumeration_Data*>(data);
    const IO::Location entry(folder.GetLocation(), name);
    if (isFolder) {
        if (record->foldersOnly)
            record->result->AddData(BW_Location(entry), BW_List_Append);
        if (record->recursive) {
            IO::Folder sub(entry);
            if (sub.GetStatus() != NoError)
                return false;
            // The nested walk gets the same record, so all levels share one filter and one result
            // list.
            if (sub.Enumerate(&BW_FilesEnumeration_CallBack, data) != NoError)
                return false;
        }
        return true;
    }
    if (record->foldersOnly)
        return true;
    if (record->extensions != nullptr) {
        const GS::UniString& text = name.ToString();
        const BW_String localName(text.ToUStr(), static_cast<unsigned int>(text.GetLength()));
        if (!BW_Location_ExtensionMatches(localName, *record->extensions))
            return true;
    }
    record->result->AddData(BW_Location(entry), BW_List_Append);
    return true;
}

bool BW_Location_Enumerate(const BW_Location& location, BW_FilesEnumeration_Data& record) {
    // The callback uses result without checking it, so a null list has to be refused here.
    if (record.result == nullptr)
        return false;
    IO::Folder folder(location);
    if (folder.GetStatus() != NoError)
        return false;
    return folder.Enumerate(&BW_FilesEnumeration_CallBack, &record) == NoError;
}

} // namespace

void BW_Location::Set(const BW_String& path) {
    if (path.data == nullptr) {
        SetToNullString();
        return;
    }
    // Just one slash goes: "/a//" is stored as "/a/".
    const bool cut = path.length > 0 && path.data[path.length - 1] == sSlash;
    // When the path is this very object, it is shortened in place instead of being copied onto
    // itself: "/a/" has length 3, so unit 2 becomes the terminator and the length 2.
    if (&path == this) {
        if (cut)
            data[--length] = 0;
        return;
    }
    THIS_CopyString(path, 0, cut ? path.length - 1 : path.length);
}

void BW_Location::Set(const IO::Location& location) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError) {
        SetToNullString();
        return;
    }
    if (path.EndsWith(static_cast<GS::UniChar>(sSlash)))
        path = path.GetSubstring(0, path.GetLength() - 1);
    // The old text must be emptied first, because the next call appends.
    BW_String::operator=("");
    THIS_Append(path.ToUStr(), static_cast<unsigned int>(path.GetLength()));
}

void BW_Location::SetLastName(const char* name) {
    if (data == nullptr)
        return;
    // With "c.txt", "/a/b.txt" becomes "/a/c.txt"; a text without a slash is replaced whole.
    const int slash = LastIndexOf('/');
    const BW_String head = slash < 0 ? BW_String("") : Substring(0, static_cast<unsigned int>(slash) + 1);
    BW_String::operator=(head + name);
}

BW_Location::operator IO::Location() const {
    if (data == nullptr)
        return IO::Location();
    return IO::Location(BW_HostString(*this));
}

bool BW_Location::IsFolder() const {
    if (data == nullptr)
        return false;
    // The parent folder is asked for the entry's type, so "/a/b" is split into "/a" and "b".
    const int slash = LastIndexOf('/');
    const BW_String lastName = slash < 0 ? BW_String(*this) : Substring(static_cast<unsigned int>(slash) + 1);
    // The parent of "/x" is the root itself.
    const BW_String parent =
        slash < 0 ? BW_String("") : Substring(0, slash == 0 ? 1 : static_cast<unsigned int>(slash));
    const IO::Folder folder(IO::Location(BW_HostString(parent)));
    if (folder.GetStatus() != NoError)
        return false;
    IO::Folder::EntryType type = IO::Folder::OtherEntry;
    const IO::Name name(BW_HostString(lastName));
    return folder.GetType(name, &type) == NoError && type == IO::Folder::FolderEntry;
}

BW_String BW_Location::GetPOSIXPath() const {
    const IO::Location location = *this;
    IO::InlineText path;
    // The length is checked before the cast to 32 bits, which would otherwise cut it down
    // silently.
    if (location.ToUTF8POSIXPath(&path) != NoError || path.IsEmpty() || path.GetLength() > 0xFFFFFFFFu)
        return BW_String();
    return BW_String(path.Get(), static_cast<unsigned int>(path.GetLength()), Encoding_Default);
}

bool BW_Location::GetFilesInFolder(BW_List<BW_String>* extensions, bool recursive,
                                   BW_List<BW_Location>* result) {
    BW_FilesEnumeration_Data record = {recursive, result, extensions, false};
    return BW_Location_Enumerate(*this, record);
}

bool BW_Location::GetSubFolders(bool recursive, BW_List<BW_Location>* result) {
    BW_FilesEnumeration_Data record = {recursive, result, nullptr, true};
    return BW_Location_Enumerate(*this, record);
}
