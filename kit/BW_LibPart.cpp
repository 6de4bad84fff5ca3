/*
 * Lookups by name or file end in Search, which fills a zeroed record and asks the host; lookup by
 * index uses ACAPI_LibPart_Get instead. The LibPart forms reduce their input to what the record
 * needs and answer only yes or no. Index and Location build on them, take one value from the
 * record and release its location object.
 */
#include "BW_LibPart.hpp"

#include <cstring>
#include <limits>

namespace {

void BW_LibPart_ReleaseLocation(API_LibPart& libPart) {
    delete libPart.location;
    libPart.location = nullptr;
}

// The record's location as a kit location; null when the host gave none.
BW_Location BW_LibPart_LocationOf(const API_LibPart& libPart) {
    return libPart.location == nullptr ? BW_Location() : BW_Location(*libPart.location);
}

} // namespace

GSErrCode BW_LibPart::Search(const BW_String& name, API_LibTypeID type, API_LibPart& libPart) {
    std::memset(&libPart, 0, sizeof libPart);
    libPart.typeID = type;
    // A name cut short by the field, or by a zero unit inside it, would be
    // another part's name.
    if (name.length >= API_LibPartNameLen)
        return APIERR_BADPARS;
    // The length check leaves at least one unit of the zeroed field untouched, and that zero ends
    // the copied name.
    for (unsigned int i = 0; i < name.length; ++i) {
        if (name.data[i] == 0)
            return APIERR_BADPARS;
        libPart.documentName[i] = name.data[i];
    }
    const GSErrCode err = ACAPI_LibPart_Search(&libPart, false, false);
    if (err != NoError)
        return err;
    if (libPart.missingDefinition) {
        BW_LibPart_ReleaseLocation(libPart);
        return BW_LibPart_MissingDefinition;
    }
    return NoError;
}

bool BW_LibPart::LibPart(const BW_String& name, API_LibTypeID type, API_LibPart& libPart) {
    // "Door.gsm" is searched as "Door"; a name without an extension is cut as well, so "Door 1.5"
    // becomes "Door 1".
    const int dot = name.LastIndexOf('.');
    if (dot < 0)
        return Search(name, type, libPart) == NoError;
    return Search(name.Substring(0, static_cast<unsigned int>(dot)), type, libPart) == NoError;
}

bool BW_LibPart::LibPart(const BW_Location& file, API_LibTypeID type, API_LibPart& libPart) {
    const int slash = file.LastIndexOf('/');
    const int dot = file.LastIndexOf('.');
    const unsigned int start = slash < 0 ? 0 : static_cast<unsigned int>(slash) + 1;
    const unsigned int end = dot < 0 ? file.length : static_cast<unsigned int>(dot);
    // "/lib/Door.gsm" gives start 5, end 9 and "Door". In "/lib.v2/Door" start is 8 but end is 4,
    // and the test keeps the unsigned end - start from wrapping.
    const BW_String baseName = end > start ? file.Substring(start, end - start) : BW_String("");
    return Search(baseName, type, libPart) == NoError;
}

bool BW_LibPart::LibPart(const long& index, API_LibPart& libPart) {
    std::memset(&libPart, 0, sizeof libPart);
    // An index the record cannot hold would name another part.
    if (index < std::numeric_limits<Int32>::min() || index > std::numeric_limits<Int32>::max())
        return false;
    // The range check matters where long has 64 bits: 4294967297 would be cut to 1 here.
    libPart.index = static_cast<Int32>(index);
    if (ACAPI_LibPart_Get(&libPart) != NoError)
        return false;
    if (libPart.missingDefinition) {
        BW_LibPart_ReleaseLocation(libPart);
        return false;
    }
    return true;
}

long BW_LibPart::Index(const BW_String& name, API_LibTypeID type) {
    API_LibPart libPart;
    if (!LibPart(name, type, libPart))
        return -1;
    BW_LibPart_ReleaseLocation(libPart);
    return libPart.index;
}

bool BW_LibPart::Location(const BW_Location& file, API_LibTypeID type, BW_Location& location) {
    API_LibPart libPart;
    if (!LibPart(file, type, libPart))
        return false;
    // Must come before the release, which nulls the pointer read here. A part without a location
    // still answers true, with a null location.
    location = BW_LibPart_LocationOf(libPart);
    BW_LibPart_ReleaseLocation(libPart);
    return true;
}

bool BW_LibPart::Location(long index, BW_Location& location) {
    API_LibPart libPart;
    if (!LibPart(index, libPart))
        return false;
    location = BW_LibPart_LocationOf(libPart);
    BW_LibPart_ReleaseLocation(libPart);
    return true;
}
