// The identity record of the test programs: the same values as the add-on's,
// so that kit code under test behaves as it does inside OrvaSuiteLibrary.
#include "BW_AddonIdentity.hpp"

// A test program may build this record with other offered languages.
#ifndef ORVA_TEST_SHOWED_LANGUAGES
#define ORVA_TEST_SHOWED_LANGUAGES "ita int"
#endif

const char sett_ADDON_NAME[32] = "OrvaSuiteLibrary";
const char sett_ADDON_SETTINGS_FILE_NAME[32] = "OrvaSuiteLibrary_220";
const char sett_ADDON_NAME_EXTENDED_STRING[32] = "OrvaSuiteLibrary 22.0 (AC220)";
const bool sett_ADDON_HAS_OWN_LANGUAGE = true;
const char sett_ADDON_SHOWED_LANGUAGES[] = ORVA_TEST_SHOWED_LANGUAGES;
const char sett_ADDON_SUPP_EXTRA_LANGUAGES[] = "";
const bool sett_ADDON_ONLY_PLUS_VERSION = false;
const char sett_ADDON_VERSION_STRING[] = "OrvaSuiteLibrary 22.0.4.2200 (AC220) 03/08/2018";
const char sett_ADDON_LIBRARY_NAME[] = "OrvaSuite";
