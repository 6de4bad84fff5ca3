// What orva-host shows of a started add-on: its name and its menus.
#pragma once

#include "AddonSession.hpp"
#include "Menus.hpp"

#include <ostream>

namespace orva {

// The add-on's name on the first line, then each of its menus: the title,
// and the items numbered from 1.
void PrintAddon(std::ostream& out, const AddonSession& session, const MenuRegistry& menus);

} // namespace orva
