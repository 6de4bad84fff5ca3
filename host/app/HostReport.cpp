#include "HostReport.hpp"

#include "HostMenuBar.hpp"
#include "screen/TextDrawing.hpp"

namespace orva {

void PrintAddon(std::ostream& out, const AddonSession& session, const MenuRegistry& menus) {
    std::vector<screen::MenuView> views;
    for (const Menu& menu : menus.Menus())
        if (menu.owner == session.Api().ResModule())
            views.push_back(HostMenuBar::ViewOf(menu));
    out << session.Name().ToUTF8() << '\n' << screen::DrawMenus(views);
}

} // namespace orva
