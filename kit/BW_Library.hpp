// The project's libraries, and the suite's full library that the add-ons'
// parts come from: found beside the add-on, or in a folder the user picks.
#pragma once

#include "ACAPI.hpp"
#include "BW_List.hpp"
#include "BW_Location.hpp"
#include "BW_String.hpp"

// The suite's full library: a folder of this name beside the add-on.
inline constexpr char kFullLibraryStr[] = "OVK_Library";
// Two further folders of the suite's installation.
inline constexpr char kDocumentationStr[] = "Documentation";
inline constexpr char kz_DATAStr[] = "z_DATA";

class BW_Library {
public:
    // Empties libraries and fills it with the project's libraries in the
    // host's order, the embedded library first. False when the host could
    // not answer.
    static bool Libraries(BW_List<BW_Location>& libraries);
    // Makes sure that the full library is in use: with checkLibraries, true
    // at once when a project library is the full library or a folder of its
    // name; true when there is no full library beside the add-on (nothing to
    // add), or when the host cannot tell where the add-on lies; otherwise
    // whether the host added it.
    static bool Load(bool checkLibraries);
    // Asks the user for the library folder (with the add-on's name before
    // the message when prefixWithAddonName); true when the user picked one
    // and the host added it.
    static bool Ask(const BW_String& message, bool prefixWithAddonName);
};
