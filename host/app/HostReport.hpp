// What orva-host shows of a started add-on when it only lists it: its name
// and its menus, drawn as the screen draws them.
#pragma once

#include "AddonSession.hpp"
#include "Menus.hpp"

#include <ostream>

namespace orva {

// The add-on's name on the first line, then each of its menus: the title,
// and the items numbered from 1 with their check marks, in the host's
// language.
void PrintAddon(std::ostream& out, const AddonSession& session, const MenuRegistry& menus);

} // namespace orva
