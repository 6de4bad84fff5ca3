// The one alert that tells the user a setting could not be stored, naming
// the settings folder so that they know where to look.
#pragma once

// Common entry 100, with the settings folder in place of SETTINGSFOLDER.
void BW_AddonSettings_ShowNotSavedAlert();
