// The host's menus as the screen shows them and the user picks from them:
// the registered menus with their items' texts, check marks and enabled
// states, named by their menu string lists.
//
// Add-ons number their string lists each for itself, so two add-ons may
// register menus of the same number. A menu goes by its list's number unless
// a menu registered before it already goes by that number; then it goes by
// the next number that no menu goes by, counting up from its own (down,
// past the top of the range). What the screen shows is what a user types.
#pragma once

#include "Menus.hpp"
#include "screen/MenuBar.hpp"

namespace orva {

class HostMenuBar : public screen::MenuBar {
public:
    explicit HostMenuBar(MenuRegistry& menus) : menus_(menus) {}

    std::vector<screen::MenuView> Menus() const override;
    // The menus of one add-on of the registry, numbered as Menus() numbers them.
    static std::vector<screen::MenuView> MenusOf(const MenuRegistry& menus, GSResModule owner);
    // Runs the item's command through the handler its add-on installed. A
    // command the add-on answers with an error gives false and the reason,
    // as a pick that cannot be made does.
    bool Pick(short menu, short item, std::string& reason) override;

private:
    // The number each menu of the registry goes by, in the registry's order.
    static std::vector<short> ScreenNumbers(const MenuRegistry& menus);
    static screen::MenuView ViewOf(const Menu& menu, short number);

    MenuRegistry& menus_;
};

} // namespace orva
