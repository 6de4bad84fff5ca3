/*
 * Defines the update check's shared state with its starting values: no check made, no window open,
 * nothing downloading.
 */
#include "BW_AddonUpdate_State.hpp"

BW_String sCurrentAddonVersion;
BW_String sUpdateAddonLibName;
bool sHasLibrary = false;
bool sUpdateCalledByUser = false;
short sUpdateStatus = BW_AddonUpdate_NoCheck;
short sIDUpdateDialog = 0;
unsigned char sUpdateCancelled = 0;
bool sUpdateDownloading = false;
bool sUpdateWindowShown = false;
