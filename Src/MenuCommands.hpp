// The add-on's menu handlers: one per menu string list the host may have
// registered, each passing its own list number to the dispatcher.
#pragma once

#include "ACAPI.hpp"

// The items of every language's menu, in this order.
enum : Int32 {
    kMenuItemAbout = 1,
    kMenuItemLanguage = 2,
    kMenuItemCheckForUpdates = 3,
    kMenuItemAutoUpdate = 4,
    kMenuItemInformation = 5,
};

GSErrCode MenuCommandHandler_ITA(const API_MenuParams* menuParams);
GSErrCode MenuCommandHandler_INT(const API_MenuParams* menuParams);
GSErrCode MenuCommandHandler_FRA(const API_MenuParams* menuParams);
GSErrCode MenuCommandHandler_GER(const API_MenuParams* menuParams);
GSErrCode MenuCommandHandler_ESP(const API_MenuParams* menuParams);
GSErrCode MenuCommandHandler_JAP(const API_MenuParams* menuParams);

// Runs the command picked in menu menuResID; a pick from any other menu is
// not this handler's and is ignored. Before the first command of a run of
// the host the language preference is read again. Items other than 1 to 5
// run nothing.
void MenuCommandHandler(const API_MenuParams* menuParams, const short& menuResID);
