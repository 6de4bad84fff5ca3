// The host's menus as the screen shows them and the user picks from them:
// the registered menus with their items' texts, check marks and enabled
// states, named by their menu string lists.
#pragma once

#include "Menus.hpp"
#include "screen/MenuBar.hpp"

namespace orva {

class HostMenuBar : public screen::MenuBar {
public:
    explicit HostMenuBar(MenuRegistry& menus) : menus_(menus) {}

    static screen::MenuView ViewOf(const Menu& menu);

    std::vector<screen::MenuView> Menus() const override;
    // Runs the item's command through the handler its add-on installed. A
    // command the add-on answers with an error gives false and the reason,
    // as a pick that cannot be made does.
    bool Pick(short menu, short item, std::string& reason) override;

private:
    MenuRegistry& menus_;
};

} // namespace orva
