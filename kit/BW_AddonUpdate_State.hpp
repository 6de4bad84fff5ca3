// The update check's module state, shared by the check and its result
// window. One check at a time; everything runs on the main thread.
#pragma once

#include "BW_String.hpp"

// sUpdateStatus: 0 no check yet, 1 checking, then BW_AddonUpdate_UpToDate
// (2) or BW_AddonUpdate_UpdateAvailable (3) once a result is reported.
enum { BW_AddonUpdate_NoCheck = 0, BW_AddonUpdate_Checking = 1 };

extern BW_String sCurrentAddonVersion; // the installed version string of the check
extern BW_String sUpdateAddonLibName;  // the library named by the latest check that named one
extern bool sHasLibrary;               // the check named a library
extern bool sUpdateCalledByUser;       // the check came from the menu command
extern short sUpdateStatus;
extern short sIDUpdateDialog;          // the result window of the latest check; 0 once it is closed
extern unsigned char sUpdateCancelled; // the user cancelled; cleared when the connection opens
extern bool sUpdateDownloading;        // a check's download has started and not ended
extern bool sUpdateWindowShown;        // the result window is on the screen

// Stops the running check's download, if any, and removes its file: the
// user cancelled, or the window went away with the check unfinished.
void BW_AddonUpdate_StopDownload();
