// Localised strings: the language index, the suffixes that name the
// languages, and the one lookup through which every visible text is fetched.
#pragma once

#include "BW_String.hpp"

enum {
    BW_LanguageCount = 7,
    BW_Language_International = 1 // the language every lookup falls back to
};

// String-list families: each is a block of BW_LanguageCount consecutive
// list numbers, the family's base plus the language index.
enum {
    BW_ResID_MenuStrings = 32500,   // the menu as the host builds it
    BW_ResID_MenuItemTexts = 32510, // texts written over the menu's items
    BW_ResID_OwnStrings = 32530,    // the add-on's own table
    BW_ResID_CommonStrings = 32710  // the table of the kit's shared modules
};

// The current language, 0 to 6; 1 (international English) at load.
extern short gBW_Language;
// "ita", "int", "fra", "ger", "spa", "jap", "rus": the index is the meaning.
extern BW_String gBW_Languages_Suffixes[BW_LanguageCount];

// Entry `entry` (from 1) of string list `listNumber` of the add-on's own
// resources. Callers pass a family base plus gBW_Language; a missing entry
// is looked up in the international list of the same family, and when that
// lacks it too the result is "_ERR_NO_".
BW_String BW_Resource_GetString(short listNumber, long entry);
// Entry `entry` of the current language's list of the add-on's own table and
// of the common table, by the same rules.
BW_String BW_Resource_GetOwnString(long entry);
BW_String BW_Resource_GetCommonString(long entry);
