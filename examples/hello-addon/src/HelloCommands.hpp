// HelloAddon's menu: one per language (string lists 32500 to 32506), five
// items.
#pragma once

#include "ACAPI.hpp"

enum : Int32 {
    kHelloItemGreet = 1,    // an alert, and a count kept in the suite-wide settings
    kHelloItemLanguage = 2, // the kit's language dialog
    kHelloItemUpdates = 3,  // the kit's update check
    kHelloItemSettings = 4, // the greeting's settings window
    kHelloItemSave = 5,     // the greeting saved as a text file, in UTF-8
    kHelloItemCount = 5
};

// Installed for every language's menu.
GSErrCode HelloMenuHandler(const API_MenuParams* menuParams);
// Writes the current language's texts over the items of the registered menu.
void HelloMenuUpdate();
