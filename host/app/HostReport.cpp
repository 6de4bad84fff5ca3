/*
 * Writes an add-on's name and its own menus, with the numbers they have among all registered
 * menus.
 */
#include "HostReport.hpp"

#include "HostMenuBar.hpp"
#include "screen/TextDrawing.hpp"

namespace orva {

void PrintAddon(std::ostream& out, const AddonSession& session, const MenuRegistry& menus) {
    out << session.Name().ToUTF8() << '\n'
        << screen::DrawMenus(HostMenuBar::MenusOf(menus, session.Api().ResModule()));
}

} // namespace orva
