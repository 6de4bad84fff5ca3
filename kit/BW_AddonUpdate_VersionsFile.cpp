// The versions file as the update check downloads it: a temporary file in
// the settings folder.
#include "BW_AddonUpdate_Versions.hpp"

#include "BW_AddonSettings.hpp"
#include "BW_File.hpp"

const char BW_AddonUpdate_VersionsFileName[] = "__updcf__.tmp";

bool BW_AddonUpdate_ReadVersionsFile(BW_List<BW_AddonUpdate_Message>& messages,
                                     BW_List<BW_AddonUpdate_Addon>& addons,
                                     BW_List<BW_AddonUpdate_Library>& libraries) {
    // The settings folder is the folder of the add-on's settings file.
    BW_Location location;
    if (BW_AddonSettings_GetLocation(BW_AddonSettings_ThisAddon, location) != 0)
        return false;
    location.SetLastName(BW_AddonUpdate_VersionsFileName);
    BW_List<BW_String> lines;
    if (BW_AddonUpdate_ReadVersionsText(location, lines) != BW_File::Result_Success)
        return false;
    BW_AddonUpdate_ReadVersionsLines(lines, messages, addons, libraries, nullptr, nullptr);
    return true;
}
