// Reads the dialogs file of an add-on's resources (dialogs.txt):
//
//   dialog NUMBER WIDTH HEIGHT
//   title [LANGUAGE] "text"
//   item NUMBER KIND X Y WIDTH HEIGHT [OPTION ...]
//   text [LANGUAGE] "text"
//
// "title" belongs to the last dialog, "text" to the last item. LANGUAGE is a
// suffix (ita int fra ger spa jap rus); without one the text is shown in
// every language that has none of its own. KIND is button, text, list, icon,
// separator, edit, intedit, realedit, checkbox, radio, popup or groupbox.
// Every item takes the options hidden and disabled; the others belong to
// their kinds: icon N (icon, required), maxlength N and multiline (edit),
// min N and max N (intedit, realedit), decimals N (realedit), checked
// (checkbox, radio), group N (radio, required; one checked at most per
// group). A number field and a pop-up take no text.
#pragma once

#include "dg/DialogResource.hpp"
#include "dg/ResourceError.hpp"

#include <string>

namespace orva::dg {

// Parses the file's text into table (emptied first). On error the result is
// false, error says why and where, and table is left empty: a half-read
// file would give dialogs with items missing.
bool ParseDialogResources(const std::string& utf8, DialogResourceTable& table, ResourceError& error);

} // namespace orva::dg
