#include "BW_AddonSettings_Alert.hpp"

#include "BW_Dialog.hpp"
#include "BW_Location.hpp"
#include "BW_Resource.hpp"
#include "IO.hpp"

namespace {
const long kEntryNotSaved = 100;
} // namespace

void BW_AddonSettings_ShowNotSavedAlert() {
    // Where the folder is to be, also when a file stands in its place and it
    // cannot be made.
    IO::Location folder;
    BW_Location path;
    if (IO::FileSystem::GetSpecialLocationPath(IO::FileSystem::SuiteSettingsFolder, &folder) == NoError)
        path.Set(folder);
    const BW_String message =
        BW_Resource_GetCommonString(kEntryNotSaved).Replace(BW_String("SETTINGSFOLDER"), path);
    BW_Dialog::ShowAlert(BW_Dialog::Alert_Plain, BW_String(""), message, BW_String(""));
}
