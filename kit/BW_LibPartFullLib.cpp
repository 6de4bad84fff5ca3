// Finding a part of the suite's full library, loading the library when the
// project does not have it yet.
#include "BW_LibPart.hpp"
#include "BW_Library.hpp"
#include "BW_Resource.hpp"

namespace {

// Common string 13: the question when the library must be picked by hand.
const long sAskForLibraryString = 13;

long BW_LibPart_IndexLoadingLibrary(const BW_String& name, API_LibTypeID type, bool checkLibraries) {
    long index = BW_LibPart::Index(name, type);
    if (index != -1)
        return index;
    // Whether the library was added shows in the next lookup.
    BW_Library::Load(checkLibraries);
    index = BW_LibPart::Index(name, type);
    if (index != -1)
        return index;
    if (!BW_Library::Ask(BW_Resource_GetCommonString(sAskForLibraryString), true))
        return -1;
    return BW_LibPart::Index(name, type);
}

} // namespace

long BW_LibPart::IndexFullLib(const BW_String& name, API_LibTypeID type) {
    return BW_LibPart_IndexLoadingLibrary(name, type, true);
}

long BW_LibPart::IndexFullLibNoCheckLibs(const BW_String& name, API_LibTypeID type) {
    return BW_LibPart_IndexLoadingLibrary(name, type, false);
}
