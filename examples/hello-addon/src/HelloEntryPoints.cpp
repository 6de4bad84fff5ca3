// The four entry points the host calls, in this order.
#include "ACAPI.hpp"
#include "BW_DevKit.hpp"
#include "HelloCommands.hpp"

API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    if (envir == nullptr || envir->serverInfo.serverApplication != APIAppl_Host)
        return APIAddon_DontRegister;
    envir->addOnInfo.name = GS::UniString(sett_ADDON_NAME_EXTENDED_STRING);
    envir->addOnInfo.description = GS::UniString(sett_ADDON_NAME);
    return APIAddon_Normal;
}

GSErrCode RegisterInterface(void) {
    // The menu of the user's language: list 32500 + the language index.
    BW_Language_Read(true);
    return ACAPI_Register_Menu(static_cast<short>(BW_ResID_MenuStrings + gBW_Language), 0, MenuCode_AddOns,
                               MenuFlag_Default);
}

GSErrCode Initialize(void) {
    BW_Language_Read(true);
    // Only the registered menu is picked from, but a handler for each
    // language's list keeps the add-on right whichever was registered.
    GSErrCode result = NoError;
    for (short language = 0; language < BW_LanguageCount; ++language)
        result |=
            ACAPI_Install_MenuHandler(static_cast<short>(BW_ResID_MenuStrings + language), HelloMenuHandler);
    if (result != NoError)
        return result;
    HelloMenuUpdate();
    return NoError;
}

GSErrCode FreeData(void) {
    // A download still running (an update check) must not call back into a
    // module that is gone.
    BW_General::URLDownloadStopAll();
    return NoError;
}
