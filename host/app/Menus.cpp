/*
 * Holds the menus and handlers of the add-ons, keyed by owner and string list number because two
 * owners may use the same number. Menus and handlers are stored apart, and a command runs only
 * when both are there. The item functions go through FindItem, which checks the reference and sets
 * the error they return.
 */
#include "Menus.hpp"

#include <algorithm>

namespace orva {

GSErrCode MenuRegistry::Register(GSResModule owner, const StringResources& strings, short resID,
                                 short promptResID, API_MenuCodeID position, GSFlags flags) {
    if (position != MenuCode_AddOns)
        return APIERR_BADPARS;
    // Keeps owner and resID unique among the menus, which the searches below rely on.
    if (Find(owner, resID) != nullptr)
        return APIERR_REFUSEDCMD;
    if (promptResID != 0 && strings.FindList(promptResID) == nullptr)
        return APIERR_BADID;
    // String 1 is the title and the strings from 2 on are the items, so item n comes from string n
    // + 1: four strings make a title and items 1 to 3.
    const GS::UniString* title = strings.Find(resID, 1);
    if (title == nullptr)
        return APIERR_BADID;

    Menu menu{owner, resID, position, flags, *title, {}};
    for (int entry = 2;; ++entry) {
        const GS::UniString* text = strings.Find(resID, entry);
        // The first index without a string ends the menu.
        if (text == nullptr)
            break;
        menu.items.push_back(MenuItem{*text});
    }
    if (menu.items.empty())
        return APIERR_BADID;
    menus_.push_back(std::move(menu));
    return NoError;
}

GSErrCode MenuRegistry::InstallHandler(GSResModule owner, short resID, APIMenuCommandProc* handler) {
    if (handler == nullptr)
        return APIERR_BADPARS;
    // Installing again replaces the earlier handler. Whether the menu is registered is not
    // checked, so the handler may come before its menu.
    handlers_[{owner, resID}] = handler;
    return NoError;
}

GSErrCode MenuRegistry::Pick(GSResModule owner, short resID, Int32 itemIndex) const {
    API_MenuParams params{};
    params.menuItemRef.menuResID = resID;
    params.menuItemRef.itemIndex = itemIndex;
    GSErrCode err = NoError;
    const MenuItem* item = FindItem(owner, params.menuItemRef, err);
    if (item == nullptr)
        return err;
    // Refused here as well as in HostMenuBar::Pick, so the rule also holds for callers that come
    // straight to the registry.
    if ((item->flags & API_MenuItemDisabled) != 0)
        return APIERR_REFUSEDCMD;
    const auto handler = handlers_.find({owner, resID});
    if (handler == handlers_.end())
        return APIERR_BADID;
    // The handler may change the menus (texts, marks): nothing found above is
    // used once it runs.
    APIMenuCommandProc* const proc = handler->second;
    // The handler's own error goes back unchanged and may equal a code returned above;
    // HostMenuBar::Pick checks item and handler beforehand to give those cases their own reasons.
    return proc(&params);
}

bool MenuRegistry::HasHandler(GSResModule owner, short resID) const {
    return handlers_.count({owner, resID}) != 0;
}

// The pointer leads into the menu's item vector, so it must not be kept once menus or items are
// added or removed.
MenuItem* MenuRegistry::FindItem(GSResModule owner, const API_MenuItemRef& ref, GSErrCode& err) {
    if (ref.reserved != 0) {
        err = APIERR_BADPARS;
        return nullptr;
    }
    Menu* menu = nullptr;
    for (Menu& m : menus_)
        if (m.owner == owner && m.resID == ref.menuResID)
            menu = &m;
    // Item 0, which SetTitle takes to mean the title, is no item here and gives APIERR_BADID.
    if (menu == nullptr || ref.itemIndex < 1 ||
        static_cast<std::size_t>(ref.itemIndex) > menu->items.size()) {
        err = APIERR_BADID;
        return nullptr;
    }
    err = NoError;
    return &menu->items[static_cast<std::size_t>(ref.itemIndex - 1)];
}

GSErrCode MenuRegistry::SetItemText(GSResModule owner, const API_MenuItemRef& ref,
                                    const GS::UniString& text) {
    GSErrCode err = NoError;
    if (MenuItem* item = FindItem(owner, ref, err))
        item->text = text;
    return err;
}

GSErrCode MenuRegistry::SetTitle(GSResModule owner, const API_MenuItemRef& ref, const GS::UniString& title) {
    if (ref.reserved != 0 || ref.itemIndex != 0)
        return APIERR_BADPARS;
    for (Menu& menu : menus_) {
        if (menu.owner == owner && menu.resID == ref.menuResID) {
            menu.title = title;
            return NoError;
        }
    }
    return APIERR_BADID;
}

GSErrCode MenuRegistry::GetItemFlags(GSResModule owner, const API_MenuItemRef& ref, GSFlags& flags) const {
    GSErrCode err = NoError;
    // On an error flags is left as the caller had it.
    if (const MenuItem* item = FindItem(owner, ref, err))
        flags = item->flags;
    return err;
}

GSErrCode MenuRegistry::SetItemFlags(GSResModule owner, const API_MenuItemRef& ref, GSFlags flags) {
    GSErrCode err = NoError;
    if (MenuItem* item = FindItem(owner, ref, err))
        item->flags = flags;
    return err;
}

void MenuRegistry::Remove(GSResModule owner) {
    menus_.erase(
        std::remove_if(menus_.begin(), menus_.end(), [owner](const Menu& m) { return m.owner == owner; }),
        menus_.end());
    // Handlers are cleared by owner on their own, since one may exist without a menu. erase gives
    // the iterator after the removed entry; advancing the erased one would be undefined.
    for (auto it = handlers_.begin(); it != handlers_.end();)
        it = it->first.first == owner ? handlers_.erase(it) : std::next(it);
}

// The pointer holds only until a menu is registered or removed.
const Menu* MenuRegistry::Find(GSResModule owner, short resID) const {
    for (const Menu& menu : menus_) {
        if (menu.owner == owner && menu.resID == resID)
            return &menu;
    }
    return nullptr;
}

} // namespace orva
