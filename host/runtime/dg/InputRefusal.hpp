// How the dialog manager tells the user that a field cannot take what was
// typed into it: an alert of the host's own, in the host's language, with
// what was wrong, what the field takes and the value it keeps.
#pragma once

#include "dg/Dialog.hpp"

namespace orva::dg {

// The alert's texts: its title, its message and the note below it.
struct RefusalTexts {
    std::string title;
    std::string message;
    std::string note;
};
RefusalTexts DescribeRefusedInput(const DialogItem& item, EditVerdict verdict, const GS::UniString& typed);

// Shows that alert through the user at the screen and waits for it.
void TellRefusedInput(const DialogItem& item, EditVerdict verdict, const GS::UniString& typed);

} // namespace orva::dg
