// The identity record: the constants that name this add-on and set the
// kit's options for it. The kit declares them (BW_AddonIdentity.hpp) and
// every add-on defines all of them; one left out is an undefined symbol when
// the module is linked.
#include "BW_AddonIdentity.hpp"

const char sett_ADDON_NAME[32] = "HelloAddon";
// The add-on's own settings file: HelloAddon_220.cfg in the suite's settings folder.
const char sett_ADDON_SETTINGS_FILE_NAME[32] = "HelloAddon_220";
// What the host shows as the add-on's name.
const char sett_ADDON_NAME_EXTENDED_STRING[32] = "HelloAddon 22.0 (AC220)";
// The language preference is kept in the add-on's own file.
const bool sett_ADDON_HAS_OWN_LANGUAGE = true;
// The language dialog offers every language ("" for all seven) ...
const char sett_ADDON_SHOWED_LANGUAGES[] = "";
// ... and the add-on has texts in Japanese and Russian too.
const char sett_ADDON_SUPP_EXTRA_LANGUAGES[] = "jap rus";
const bool sett_ADDON_ONLY_PLUS_VERSION = false;
// The update check compares this with the add-on lines of the maker's versions file.
const char sett_ADDON_VERSION_STRING[] = "HelloAddon 22.0.1.2201 (AC220) 15/01/2019";
// No library of its own to check with it.
const char sett_ADDON_LIBRARY_NAME[] = "";
