/*
 * Turns the menu registry into numbered views for the screen, and a number the user gives back
 * into the registered menu whose command then runs. Showing and picking both work out the
 * numbering afresh from the registry's current order, so they agree without any number being
 * stored. Removing an add-on's menus can therefore change the numbers of others.
 */
#include "HostMenuBar.hpp"

#include "CrashReport.hpp"
#include "resources/HostTexts.hpp"
#include "screen/WindowNames.hpp"

#include <algorithm>
#include <climits>

namespace orva {

std::vector<short> HostMenuBar::ScreenNumbers(const MenuRegistry& menus) {
    std::vector<short> numbers;
    auto taken = [&numbers](int number) {
        return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    for (const Menu& menu : menus.Menus()) {
        int number = menu.resID;
        // Lists numbered 100, 100 and 101 go by 100, 101 and 102: the second menu has taken 101,
        // so the third moves on too.
        while (number <= SHRT_MAX && taken(number))
            ++number;
        if (number > SHRT_MAX) {
            // Nothing is free from the menu's own number up, so the search goes down: a second
            // menu numbered SHRT_MAX gets SHRT_MAX - 1.
            number = menu.resID - 1;
            while (taken(number))
                --number;
        }
        numbers.push_back(static_cast<short>(number));
    }
    return numbers;
}

screen::MenuView HostMenuBar::ViewOf(const Menu& menu, short number) {
    screen::MenuView view;
    view.number = number;
    view.title = menu.title;
    for (const MenuItem& item : menu.items) {
        screen::MenuItemView itemView;
        itemView.text = item.text;
        itemView.checked = (item.flags & API_MenuItemChecked) != 0;
        itemView.enabled = (item.flags & API_MenuItemDisabled) == 0;
        view.items.push_back(itemView);
    }
    return view;
}

std::vector<screen::MenuView> HostMenuBar::Menus() const {
    const std::vector<short> numbers = ScreenNumbers(menus_);
    std::vector<screen::MenuView> views;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        views.push_back(ViewOf(menus_.Menus()[i], numbers[i]));
    return views;
}

std::vector<screen::MenuView> HostMenuBar::MenusOf(const MenuRegistry& menus, GSResModule owner) {
    // Numbered over the whole registry before filtering by owner; numbers counted among the
    // owner's menus alone could lead Pick to another add-on's menu.
    const std::vector<short> numbers = ScreenNumbers(menus);
    std::vector<screen::MenuView> views;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (menus.Menus()[i].owner == owner)
            views.push_back(ViewOf(menus.Menus()[i], numbers[i]));
    return views;
}

bool HostMenuBar::Pick(short number, short item, std::string& reason) {
    const std::vector<short> numbers = ScreenNumbers(menus_);
    const Menu* menu = nullptr;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == number) {
            menu = &menus_.Menus()[i];
            break;
        }
    if (menu == nullptr) {
        reason = Format(HostText::NoSuchMenu, {std::to_string(number)});
        return false;
    }
    // Copied as text now, because the failure message below needs it after the handler, which may
    // change the menu, has run.
    const std::string title = screen::Quoted(menu->title.ToUTF8());
    // Items count from 1: with three items, 0 and 4 are refused here, before item - 1 is used as
    // an index.
    if (item < 1 || static_cast<std::size_t>(item) > menu->items.size()) {
        reason = Format(HostText::MenuHasNoItem,
                        {title, std::to_string(item), std::to_string(menu->items.size())});
        return false;
    }
    if ((menu->items[static_cast<std::size_t>(item - 1)].flags & API_MenuItemDisabled) != 0) {
        reason = Format(HostText::ItemDisabled, {std::to_string(item)});
        return false;
    }
    // From here on the menu is addressed by owner and resID, as the registry knows it; the screen
    // number may differ from resID.
    const GSResModule owner = menu->owner;
    if (!menus_.HasHandler(owner, menu->resID)) {
        reason = Format(HostText::MenuNoHandler, {std::to_string(item), title});
        return false;
    }
    // Set before the handler is called, so the command is already on record while it runs.
    CrashReport::SetLastCommand(
        screen::Quoted(menu->items[static_cast<std::size_t>(item - 1)].text.ToUTF8()));
    // The command ran, but failed: the user is told so as of a pick that
    // could not be made, and a script fails there.
    const GSErrCode err = menus_.Pick(owner, menu->resID, item);
    if (err != NoError) {
        reason = Format(HostText::MenuCommandFailed, {std::to_string(item), title, std::to_string(err)});
        return false;
    }
    return true;
}

} // namespace orva
