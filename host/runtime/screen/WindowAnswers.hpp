// What a person may type at a window's prompt beside item numbers: the
// beginning of a button's text (as TypedMatch folds it), q for the window's
// Cancel button (item 2, as in every dialog of the host), x to close it (a
// modeless window with its close box, a modal one with its Cancel, as a
// desktop's close box cancels a dialog).
#pragma once

#include "screen/Action.hpp"

#include <string>

namespace orva::dg {
class Dialog;
}

namespace orva::screen {

// The action the words ask of the window. Words that name no button, or
// several, and q or x at a window without a Cancel button give up, with
// problem set in the host's language.
Action WindowWordAction(const dg::Dialog& window, const std::string& words, std::string& problem);

} // namespace orva::screen
