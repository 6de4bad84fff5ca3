// The title and the item texts of the add-on's menu, written over the
// registered menu from the localised lists whenever the language may have
// changed.
#pragma once

#include "ACAPI.hpp"
#include "BW_String.hpp"

// Writes the current language's menu title (entry 1 of its menu string list)
// and entries 1 to 5 of its item texts over the title and items 1 to 5 of
// each of the seven menu string lists. Only the registered one exists in the
// host; the others refuse, which is ignored.
void MenuUpdate();

// Replaces the text of item itemIndex of menu menuResID; the host's code
// (0 when the text was changed). A null or empty text gives an empty item.
GSErrCode BW_Menu_SetText(short menuResID, Int32 itemIndex, const BW_String& text);
// Replaces the title of menu menuResID; the host's code. A host extension:
// built without the extensions (ORVA_HOST_EXTENSIONS=OFF) the title stays as
// registered and the answer is APIERR_NOTSUPPORTED, as from a host that
// lacks it.
GSErrCode BW_Menu_SetTitle(short menuResID, const BW_String& title);
