// The update check's modeless result window (dialog resource 32755): while
// the check runs only its cancel button and "checking" text; with a result,
// the add-on's (and its library's) state and buttons that open the maker's
// web site or the download page.
#pragma once

#include "DG.hpp"

// Lays window dialId out for the state of the update check.
void BW_AddonUpdate_ResultUpdateInit(short dialId);
// The dialog manager's callback of the window: registers it with the host
// at its initialisation and unregisters it at its close; buttons 1, 5 and 7
// close it and then open the web site, the download page or the library's
// download page, button 2 closes it and marks the check cancelled.
short BW_AddonUpdate_ResultUpdate_Handler(short message, short dialId, short item, DGUserData userData,
                                          DGMessageData msgData);
