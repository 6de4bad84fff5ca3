#include "MenuCommands.hpp"

#include "BW_Resource.hpp"

namespace {
const short kMenuITA = BW_ResID_MenuStrings + 0;
const short kMenuINT = BW_ResID_MenuStrings + 1;
const short kMenuFRA = BW_ResID_MenuStrings + 2;
const short kMenuGER = BW_ResID_MenuStrings + 3;
const short kMenuESP = BW_ResID_MenuStrings + 4;
const short kMenuJAP = BW_ResID_MenuStrings + 5;
} // namespace

GSErrCode MenuCommandHandler_ITA(const API_MenuParams* menuParams) {
    MenuCommandHandler(menuParams, kMenuITA);
    return NoError;
}

GSErrCode MenuCommandHandler_INT(const API_MenuParams* menuParams) {
    MenuCommandHandler(menuParams, kMenuINT);
    return NoError;
}

GSErrCode MenuCommandHandler_FRA(const API_MenuParams* menuParams) {
    MenuCommandHandler(menuParams, kMenuFRA);
    return NoError;
}

GSErrCode MenuCommandHandler_GER(const API_MenuParams* menuParams) {
    MenuCommandHandler(menuParams, kMenuGER);
    return NoError;
}

GSErrCode MenuCommandHandler_ESP(const API_MenuParams* menuParams) {
    MenuCommandHandler(menuParams, kMenuESP);
    return NoError;
}

GSErrCode MenuCommandHandler_JAP(const API_MenuParams* menuParams) {
    MenuCommandHandler(menuParams, kMenuJAP);
    return NoError;
}

void MenuCommandHandler(const API_MenuParams* menuParams, const short& menuResID) {
    if (menuParams == nullptr || menuParams->menuItemRef.menuResID != menuResID)
        return;
    // The module state (language, settings, first-command flag) must survive
    // from one command to the next.
    ACAPI_KeepInMemory(true);
    // No command is wired to the items yet: the About, Language, update and
    // Information commands join here with the dialogs and services they run.
}
