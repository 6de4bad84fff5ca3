// The host's menus as the screen shows them.
#pragma once

#include "screen/Views.hpp"

#include <string>
#include <vector>

namespace orva::screen {

class MenuBar {
public:
    virtual ~MenuBar() = default;
    virtual std::vector<MenuView> Menus() const = 0;
    // Runs the command of the item; false with a reason (in the host's
    // language) when there is no such item, it is disabled, or its command
    // answered an error.
    virtual bool Pick(short menu, short item, std::string& reason) = 0;
};

} // namespace orva::screen
