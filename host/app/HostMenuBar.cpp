#include "HostMenuBar.hpp"

#include "CrashReport.hpp"
#include "HostTexts.hpp"
#include "screen/Screen.hpp"
#include "screen/User.hpp"
#include "screen/WindowNames.hpp"

namespace orva {

screen::MenuView HostMenuBar::ViewOf(const Menu& menu) {
    screen::MenuView view;
    view.number = menu.resID;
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
    std::vector<screen::MenuView> views;
    for (const Menu& menu : menus_.Menus())
        views.push_back(ViewOf(menu));
    return views;
}

bool HostMenuBar::Pick(short number, short item, std::string& reason) {
    const Menu* menu = nullptr;
    for (const Menu& m : menus_.Menus())
        if (m.resID == number) {
            menu = &m;
            break;
        }
    if (menu == nullptr) {
        reason = Format(HostText::NoSuchMenu, {std::to_string(number)});
        return false;
    }
    const std::string title = screen::Quoted(menu->title.ToUTF8());
    if (item < 1 || static_cast<std::size_t>(item) > menu->items.size()) {
        reason = Format(HostText::MenuHasNoItem,
                        {title, std::to_string(item), std::to_string(menu->items.size())});
        return false;
    }
    if ((menu->items[static_cast<std::size_t>(item - 1)].flags & API_MenuItemDisabled) != 0) {
        reason = Format(HostText::ItemDisabled, {std::to_string(item)});
        return false;
    }
    const GSResModule owner = menu->owner;
    if (!menus_.HasHandler(owner, number)) {
        reason = Format(HostText::MenuNoHandler, {std::to_string(item), title});
        return false;
    }
    CrashReport::SetLastCommand(
        screen::Quoted(menu->items[static_cast<std::size_t>(item - 1)].text.ToUTF8()));
    const GSErrCode err = menus_.Pick(owner, number, item);
    if (err != NoError) {
        if (screen::User* user = screen::Screen::Get().GetUser())
            user->Notice(
                Format(HostText::MenuCommandFailed, {std::to_string(item), title, std::to_string(err)}));
    }
    return true;
}

} // namespace orva
