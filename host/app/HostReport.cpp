#include "HostReport.hpp"

namespace orva {

void PrintAddon(std::ostream& out, const AddonSession& session, const MenuRegistry& menus) {
    out << session.Name().ToUTF8() << '\n';
    for (const Menu& menu : menus.Menus()) {
        if (menu.owner != session.Api().ResModule())
            continue;
        out << "Menu: " << menu.title.ToUTF8() << '\n';
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            out << "  " << i + 1 << "  " << menu.items[i].text.ToUTF8() << '\n';
    }
}

} // namespace orva
