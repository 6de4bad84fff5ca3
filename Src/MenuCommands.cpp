#include "MenuCommands.hpp"

#include "BW_AddonIdentity.hpp"
#include "BW_AddonUpdate_Check.hpp"
#include "BW_AddonUpdate_Menu.hpp"
#include "BW_Dlg_Language.hpp"
#include "BW_Language.hpp"
#include "BW_Resource.hpp"
#include "CDlgAbout.hpp"
#include "CDlgInfo.hpp"
#include "MenuTexts.hpp"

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
    // True once the first command of this run of the host is behind.
    static bool firstTime = false;

    if (menuParams == nullptr || menuParams->menuItemRef.menuResID != menuResID)
        return;
    // The module state (language, settings, first-command flag) must survive
    // from one command to the next.
    ACAPI_KeepInMemory(true);
    if (!firstTime) {
        BW_Language_Read(true);
        gBW_AskLanguage = false;
    }

    switch (menuParams->menuItemRef.itemIndex) {
    case kMenuItemAutoUpdate:
        BW_AddonUpdate_SwitchAutoUpdateValue(BW_ResID_MenuStrings, kMenuItemAutoUpdate);
        break;
    case kMenuItemAbout: {
        CDlgAbout dialog;
        dialog.ShowDialog();
        break;
    }
    case kMenuItemInformation: {
        CDlgInfo dialog;
        dialog.ShowDialog();
        break;
    }
    case kMenuItemLanguage:
        // The dialog stores a changed choice; reading it back applies the
        // support check, and the menu follows at once.
        if (!gBW_AskLanguage && BW_Dlg_Language("Version: Bellwin Factory Develop (03/08/2018)")) {
            BW_Language_Read(true);
            MenuUpdate();
        }
        break;
    case kMenuItemCheckForUpdates:
        BW_AddonUpdate_CheckForUpdate(true, BW_String(sett_ADDON_VERSION_STRING),
                                      BW_String(sett_ADDON_LIBRARY_NAME));
        break;
    default:
        break;
    }
    gBW_AskLanguage = false;

    if (!firstTime) {
        // After the first command of a run of the host, unless it was the
        // manual check; the stored switch and the last check's time decide
        // whether anything is downloaded.
        if (menuParams->menuItemRef.itemIndex != kMenuItemCheckForUpdates)
            BW_AddonUpdate_AutoUpdate(BW_String(sett_ADDON_VERSION_STRING),
                                      BW_String(sett_ADDON_LIBRARY_NAME));
        firstTime = true;
    }
}
