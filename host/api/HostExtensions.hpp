// What orva-host offers an add-on beyond the host application's own API:
// operations the host application does not have. The host application's
// headers (ACAPI.hpp, DG.hpp and the others) never include this one, so an
// add-on that does not include it builds for the host application as it is.
//
// The kit and the library add-on use these only under
// #if ORVA_HOST_EXTENSIONS (see HostApplicationAPI.txt beside this file);
// built with ORVA_HOST_EXTENSIONS=OFF they do without them. Even when built
// with them, a host whose function table lacks one of the operations it
// reaches (ACAPI_Resource_SetLanguage, APIInterface_SetMenuTitleID) answers
// APIERR_NOTSUPPORTED, and the add-on carries on as without it.
// DGGetDialogResourceId is a function of orva-host's dialog manager itself:
// a module built with the extensions needs orva-host's run time to load.
#pragma once

#if defined(ORVA_HOST_EXTENSIONS) && !ORVA_HOST_EXTENSIONS
#error "HostExtensions.hpp: this code is built without the host extensions (ORVA_HOST_EXTENSIONS is 0)"
#endif

#include "ACAPI.hpp"
#include "DG.hpp"

// --- resources ------------------------------------------------------------------

// The language in which the host shows the calling add-on's resources (the
// fixed texts of its dialogs), from now on and in the windows already open:
// languageSuffix is one of "ita", "int", "fra", "ger", "spa", "jap", "rus".
// APIERR_BADPARS for anything else, which changes nothing. Until an add-on
// names one, its resources come in the host's own language, as they always do
// in the host application. The function table's member resourceSetLanguage.
GSErrCode ACAPI_Resource_SetLanguage(const char* languageSuffix);

// --- interface functions -----------------------------------------------------------

enum : API_InterfaceID {
    // Replaces the title of a menu. par1: const API_MenuItemRef* naming the
    // menu, its item index 0 (APIERR_BADPARS for another); par2: none; par3:
    // const GS::UniString*, the new title. The host application keeps a
    // menu's title as it was registered.
    APIInterface_SetMenuTitleID = API_FourCharCode("SMTT"),
};

// --- dialogs --------------------------------------------------------------------------

// The number of the dialog resource the open dialog was built from; 0 when
// no dialog is open with that identifier. A callback shared by several
// dialogs tells them apart by it.
short DGGetDialogResourceId(short dialId);
