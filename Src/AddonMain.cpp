// The four entry points the host calls, in this order: CheckEnvironment,
// RegisterInterface, Initialize, FreeData.
#include "ACAPI.hpp"
#include "BW_DevKit.hpp"
#include "MenuCommands.hpp"
#include "MenuTexts.hpp"

namespace {

struct MenuHandlerInstall {
    short menuResID;
    APIMenuCommandProc* handler;
};

// One handler for each menu string list from 32500 to 32505, in this order;
// none for the Russian list 32506.
const MenuHandlerInstall kMenuHandlers[] = {
    {BW_ResID_MenuStrings + 0, MenuCommandHandler_ITA}, {BW_ResID_MenuStrings + 1, MenuCommandHandler_INT},
    {BW_ResID_MenuStrings + 2, MenuCommandHandler_FRA}, {BW_ResID_MenuStrings + 3, MenuCommandHandler_GER},
    {BW_ResID_MenuStrings + 4, MenuCommandHandler_ESP}, {BW_ResID_MenuStrings + 5, MenuCommandHandler_JAP},
};

} // namespace

API_AddonType CheckEnvironment(API_EnvirParams* envir) {
    if (envir == nullptr || envir->serverInfo.serverApplication != APIAppl_Host)
        return APIAddon_DontRegister;
    envir->addOnInfo.name = GS::UniString(sett_ADDON_NAME_EXTENDED_STRING);
    envir->addOnInfo.description = GS::UniString(sett_ADDON_NAME);
    return APIAddon_Normal;
}

GSErrCode RegisterInterface(void) {
    // The menu is registered in the user's language; a preference that cannot
    // be read leaves international English.
    BW_Language_Read(true);
    const short menuResID = static_cast<short>(BW_ResID_MenuStrings + gBW_Language);
    const GSErrCode err = ACAPI_Register_Menu(menuResID, 0, MenuCode_AddOns, MenuFlag_Default);
    if (err != NoError)
        return err;
    return ACAPI_Register_BuiltInLibrary();
}

GSErrCode Initialize(void) {
    BW_Language_Read(true);
    GSErrCode result = NoError;
    for (const MenuHandlerInstall& install : kMenuHandlers)
        result |= ACAPI_Install_MenuHandler(install.menuResID, install.handler);
    if (result != NoError)
        return result;
    // The automatic update check's item is the same in every language's menu.
    BW_AddonUpdate_SetMenuUpdateCheck(BW_ResID_MenuStrings, kMenuItemAutoUpdate);
    MenuUpdate();
    return NoError;
}

GSErrCode FreeData(void) {
    // Module state lives until the module is unloaded. A download still
    // running (an update check) would call back into code that is gone.
    BW_General::URLDownloadStopAll();
    return NoError;
}
