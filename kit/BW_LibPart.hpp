// Library parts: found by name, by the file name of a location or by their
// index in the host's table of parts.
//
// The records that Search and the three LibPart forms fill are handed over
// with their location object, which the caller deletes; every other
// operation deletes it itself. A part whose definition is missing counts as
// not found everywhere.
#pragma once

#include "ACAPI.hpp"
#include "BW_Location.hpp"
#include "BW_String.hpp"

// Search's answer for a part the host knows only as a missing definition.
enum { BW_LibPart_MissingDefinition = -7003 };

class BW_LibPart {
public:
    // The part of that name and kind: 0, the host's error code, or
    // BW_LibPart_MissingDefinition (the record's location is then deleted
    // and cleared). APIERR_BADPARS without asking the host for a name that
    // the record's name field cannot hold whole (too long, or holding a
    // zero unit).
    static GSErrCode Search(const BW_String& name, API_LibTypeID type, API_LibPart& libPart);

    // By name, everything from its last "." on left out.
    static bool LibPart(const BW_String& name, API_LibTypeID type, API_LibPart& libPart);
    // By the base name of a part file: from after the last "/" up to the last
    // "."; empty (and not found) when the last "." comes before the last "/".
    static bool LibPart(const BW_Location& file, API_LibTypeID type, API_LibPart& libPart);
    // The part at that index; false, without asking the host, for an index
    // the record's 32-bit field cannot hold.
    static bool LibPart(const long& index, API_LibPart& libPart);

    // The index of the part of that name (as LibPart by name), or -1.
    static long Index(const BW_String& name, API_LibTypeID type);
    // Where the part that the host uses for that file, or that index, lies.
    static bool Location(const BW_Location& file, API_LibTypeID type, BW_Location& location);
    static bool Location(long index, BW_Location& location);

    // The index of the part, loading the full library when it is not found
    // (BW_Library::Load, checking the project's libraries first or not) and,
    // when still not found, asking the user for the library's folder. -1
    // when the part is not found in the end or the user cancels.
    static long IndexFullLib(const BW_String& name, API_LibTypeID type);
    static long IndexFullLibNoCheckLibs(const BW_String& name, API_LibTypeID type);
};
