// How the host names windows and item kinds in its texts.
#pragma once

#include "dg/DialogResource.hpp"

#include <string>

namespace orva::dg {
class Dialog;
}

namespace orva::screen {

// The window's resource number and title, e.g. 32500 "About".
std::string WindowName(const dg::Dialog& window);
// The kind in the host's language ("button", "text"...).
std::string KindName(dg::ItemKind kind);
// A text quoted the way the host's language quotes.
std::string Quoted(const std::string& text);

} // namespace orva::screen
