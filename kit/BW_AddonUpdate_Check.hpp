// The update check: downloads the maker's versions file, compares the
// installed version string with the matching add-on lines and reports the
// result in the modeless result window. It runs on demand from the menu or
// automatically, at most once every 14 days, after the first command of a
// run of the host. The switch of the automatic check ("AutoUpdate", see
// BW_AddonUpdate_Menu.hpp) and the time of the last check live in this
// add-on's own settings.
#pragma once

#include "BW_String.hpp"

enum {
    // The host release the kit is built for (22): part of the last check's
    // key and of the download page's query.
    BW_AddonUpdate_HostRelease = 22,
    // The result window's dialog resource in the add-on's own resources.
    BW_ResID_UpdateResultDialog = 32755
};

// The shortest time between two automatic checks, in seconds of the wall
// clock: 14 days.
const long BW_AddonUpdate_AutoInterval = 1209600;

// Each check downloads into a file of its own in the settings folder
// ("__updcf__-" and sixteen random hexadecimal digits, ".tmp"), so that
// checks of several hosts or add-ons sharing the folder never meet; what
// lies at the fixed name of earlier releases (BW_AddonUpdate_Versions.hpp)
// is removed, never written through. The versions file on the update server:
extern const char BW_AddonUpdate_VersionsPath[];

// "LastUpdateCheck_220": the key of the time (seconds since 1970, UTC) at
// which the last check started its download.
BW_String BW_AddonUpdate_LastCheckKey();

// Starts a check. An automatic one (calledByUser false) does nothing and
// answers true while less than 14 days have passed since the stored time.
// Otherwise the download starts (at most BW_AddonUpdate_MaxVersionsFileBytes),
// the result window is made, shown at once in its checking state for a
// manual check and hidden until there is a result for an automatic one, and
// the current time is stored; a download that cannot start shows the
// failure alert and stores nothing. Closing the window (its Cancel) stops
// the download. A file that is no versions file is a failed check. False
// only for an empty installed version string or a settings folder that
// cannot be found. While a check is still downloading no other starts: the
// call answers true, and a manual one makes the running check report its
// result even when there is nothing new, showing its window or, when it is
// shown already, telling that a check is running (common entry 90).
bool BW_AddonUpdate_CheckForUpdate(bool calledByUser, const BW_String& currentVersion,
                                   const BW_String& libraryName);
// The automatic check: with the switch missing or empty it stores "1" and
// checks nothing this time; with "1" it checks (calledByUser false) and
// answers what that answers; with any other value it does nothing. True when
// nothing was started.
bool BW_AddonUpdate_AutoUpdate(const BW_String& currentVersion, const BW_String& libraryName);
