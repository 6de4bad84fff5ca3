#include "BW_Library.hpp"

#include "BW_AddonIdentity.hpp"
#include "BW_HostString.hpp"
#include "DG.hpp"

namespace {

// The host's index of the embedded library when the project has none.
const Int32 kNoEmbeddedLibrary = -1;

bool BW_Library_AddToProject(const IO::Location& folder) {
    IO::Location added = folder;
    return ACAPI_Environment(APIEnv_AddLibrariesID, &added) == NoError;
}

// A library that is the full library, or any folder of its name, wherever
// it lies.
bool BW_Library_IsFullLibrary(const BW_Location& library, const BW_Location& fullLibrary) {
    if (BW_String::CompareIgnoreCase(library, 0, fullLibrary, 0, 0) == 0)
        return true;
    const int slash = library.LastIndexOf('/');
    const BW_String lastName =
        slash < 0 ? BW_String(library) : library.Substring(static_cast<unsigned int>(slash) + 1);
    return BW_String::CompareIgnoreCase(lastName, 0, BW_String(kFullLibraryStr), 0, 0) == 0;
}

} // namespace

bool BW_Library::Libraries(BW_List<BW_Location>& libraries) {
    libraries.Reset();
    API_LibraryList list;
    Int32 embedded = kNoEmbeddedLibrary;
    if (ACAPI_Environment(APIEnv_GetLibrariesID, &list, &embedded) != NoError)
        return false;
    // The project's embedded library first, the others in the host's order.
    for (std::size_t i = 0; i < list.size(); ++i)
        libraries.AddData(BW_Location(list[i].location),
                          static_cast<Int32>(i) == embedded ? 0 : BW_List_Append);
    return true;
}

bool BW_Library::Load(bool checkLibraries) {
    const BW_Location addOnFolder = BW_Location::AddOnLocation(true);
    // A host that cannot say where the add-on lies has no full library beside it.
    if (addOnFolder.data == nullptr)
        return true;
    const BW_Location fullLibrary(addOnFolder + "/" + kFullLibraryStr);
    BW_List<BW_Location> libraries;
    if (checkLibraries && Libraries(libraries)) {
        for (long i = libraries.count - 1; i >= 0; --i)
            if (BW_Library_IsFullLibrary(libraries[i], fullLibrary))
                return true;
    }
    if (!fullLibrary.IsFolder())
        return true;
    return BW_Library_AddToProject(fullLibrary);
}

bool BW_Library::Ask(const BW_String& message, bool prefixWithAddonName) {
    const BW_String title = prefixWithAddonName ? BW_String(sett_ADDON_NAME) + ": " + message : message;
    DG::FolderDialog dialog;
    if (title.length > 0)
        dialog.SetTitle(BW_HostString(title));
    if (!dialog.Invoke())
        return false;
    // The host judges the folder; the kit does not look into it.
    return BW_Library_AddToProject(dialog.GetFolder());
}
