// The language preference: the user's choice of language, kept in a
// settings store as a three-letter suffix under "Language_str" (older
// releases kept an index under "Language", which is still read), read into
// gBW_Language. The store is the add-on's own when it keeps a language of
// its own, the suite-wide one otherwise.
#pragma once

// While true, the menu's language command opens no dialog.
extern bool gBW_AskLanguage;

// Sets gBW_Language from the store; false only when no preference is stored
// (the language is then international English). With reload, the
// suite-wide store is read again from its file first.
bool BW_Language_Read(bool reload);
// Stores the suffix of gBW_Language and saves the store; false when the save
// failed (the choice then holds for this run only).
bool BW_Language_Write();
// Whether a preference is stored.
bool BW_Language_Exists();
// Falls back to international English for an extra language this add-on
// does not declare.
void BW_Language_CheckSupportedLanguage();
// Tells the host to show this add-on's resources (the fixed texts of its
// dialogs) in gBW_Language, so that every window of the add-on speaks one
// language. Read, Write and the language dialog call it whenever they
// change gBW_Language. A host extension: built without the extensions
// (ORVA_HOST_EXTENSIONS=OFF), or on a host that lacks it, it does nothing
// and those texts come in the host's language.
void BW_Language_TellHost();
