// The language dialog: the user picks the language of the add-on's texts
// from a list of language pictures. A change of selection previews the
// dialog's own texts in that language; OK stores the choice as the language
// preference, Cancel goes back to the language the dialog opened with.
#pragma once

#include "BW_List.hpp"
#include "BW_String.hpp"
#include "DG.hpp"

enum {
    BW_ResID_LanguageDialog = 32734,
    BW_ResID_LanguageIcons = 32758 // the picture of language i is this plus i
};

// What the dialog manager hands back to every call of the callback.
struct BW_Dlg_Language_Data {
    BW_String text;              // the caller's text; no item shows it
    short languageAtOpening = 1; // gBW_Language when the dialog opened
    BW_List<short> langIndexes;  // the language of each row, row 1 first
    // Whether the user changed the selection. The row selected at opening
    // may be only the first row (the current language is not offered): OK
    // stores a language only once the user has chosen one.
    bool selectionChanged = false;
};

// Runs the dialog modally; true when it was closed with OK. Whatever closed
// it otherwise, gBW_Language is the one it had at opening.
bool BW_Dlg_Language(const BW_String& text);

// The dialog's callback; userData is a BW_Dlg_Language_Data*. It answers
// only for the language dialog and returns 0 for any other. Built without
// the host extensions (ORVA_HOST_EXTENSIONS=OFF), where the host cannot tell
// which resource a dialog was built from, the language dialog is the one
// BW_Dlg_Language is running.
short BW_Dlg_Language_CallBack(short message, short dialId, short item, DGUserData userData,
                               DGMessageData msgData);
