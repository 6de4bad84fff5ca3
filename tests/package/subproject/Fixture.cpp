// The smallest add-on: enough for the bundle function to make a module.
#include "ACAPI.hpp"
#include "BW_AddonIdentity.hpp"

// The bound of 32 counts the terminating null, so a name of up to 31 characters compiles; "Fixture
// 22.0 (AC220)" takes 21 bytes.
const char sett_ADDON_NAME[32] = "Fixture";
const char sett_ADDON_SETTINGS_FILE_NAME[32] = "Fixture_220";
const char sett_ADDON_NAME_EXTENDED_STRING[32] = "Fixture 22.0 (AC220)";
const bool sett_ADDON_HAS_OWN_LANGUAGE = true;
const char sett_ADDON_SHOWED_LANGUAGES[] = "";
const char sett_ADDON_SUPP_EXTRA_LANGUAGES[] = "";
const bool sett_ADDON_ONLY_PLUS_VERSION = false;
const char sett_ADDON_VERSION_STRING[] = "Fixture 22.0.1.2201 (AC220) 15/01/2019";
const char sett_ADDON_LIBRARY_NAME[] = "";

API_AddonType CheckEnvironment(API_EnvirParams*) {
    return APIAddon_Normal;
}
// Registers nothing and still reports success; the two functions after it likewise do no work.
GSErrCode RegisterInterface(void) {
    return NoError;
}
GSErrCode Initialize(void) {
    return NoError;
}
GSErrCode FreeData(void) {
    return NoError;
}
