// The identity record: compile-time constants that name an add-on and set the
// kit's options for it. The kit only declares them; every add-on (and every
// test program) defines its own.
#pragma once

extern const char sett_ADDON_NAME[32];
extern const char sett_ADDON_SETTINGS_FILE_NAME[32];
extern const char sett_ADDON_NAME_EXTENDED_STRING[32];
extern const bool sett_ADDON_HAS_OWN_LANGUAGE;
extern const char sett_ADDON_SHOWED_LANGUAGES[];
extern const char sett_ADDON_SUPP_EXTRA_LANGUAGES[];
extern const bool sett_ADDON_ONLY_PLUS_VERSION;
extern const char sett_ADDON_VERSION_STRING[];
extern const char sett_ADDON_LIBRARY_NAME[];
