// The host's menus: those the add-ons registered, built from their menu
// string lists, and the handlers the add-ons installed.
//
// Layout of a menu string list: entry 1 is the menu's title, entries 2, 3,
// ... its items in order, up to the first missing entry. Item k of the menu
// is entry k + 1 of the list.
#pragma once

#include "ACAPI.hpp"
#include "resources/StringResources.hpp"

#include <map>
#include <utility>
#include <vector>

namespace orva {

struct MenuItem {
    GS::UniString text;
    GSFlags flags = 0; // API_MenuItem*: none when the menu is registered
};

struct Menu {
    GSResModule owner; // the add-on that registered it
    short resID;       // its menu string list
    API_MenuCodeID position;
    GSFlags flags;
    GS::UniString title;
    std::vector<MenuItem> items; // item k is items[k - 1]
};

class MenuRegistry {
public:
    // Registers menu resID of the owner, built from the owner's string lists.
    // APIERR_BADPARS for an unknown position; APIERR_BADID when the list (or
    // a prompt list other than 0) is missing, or has no title (entry 1) or no item (entry 2);
    // APIERR_REFUSEDCMD when the owner registered it already.
    GSErrCode Register(GSResModule owner, const StringResources& strings, short resID, short promptResID,
                       API_MenuCodeID position, GSFlags flags);
    // A handler may be installed for any list number, registered or not: it
    // is called only when an item of a registered menu of that number is
    // picked. APIERR_BADPARS for a missing handler. A second install for the
    // same list replaces the first.
    GSErrCode InstallHandler(GSResModule owner, short resID, APIMenuCommandProc* handler);
    // Picks item itemIndex of the owner's menu resID: calls its handler with
    // the menu and the item and returns the handler's code; APIERR_BADID when
    // there is no such menu, item or handler, APIERR_REFUSEDCMD when the item
    // is disabled.
    GSErrCode Pick(GSResModule owner, short resID, Int32 itemIndex) const;
    bool HasHandler(GSResModule owner, short resID) const;

    // An item of one of the owner's registered menus, as the owner names it;
    // the reference's reserved field must be zero. APIERR_BADID when the
    // menu is not installed or has no such item, APIERR_BADPARS for a
    // reserved field that is set.
    GSErrCode SetItemText(GSResModule owner, const API_MenuItemRef& ref, const GS::UniString& text);
    // The title of one of the owner's registered menus; the reference names
    // the menu with item index 0. APIERR_BADID when the menu is not
    // installed, APIERR_BADPARS for another index or a reserved field that
    // is set.
    GSErrCode SetTitle(GSResModule owner, const API_MenuItemRef& ref, const GS::UniString& title);
    GSErrCode GetItemFlags(GSResModule owner, const API_MenuItemRef& ref, GSFlags& flags) const;
    GSErrCode SetItemFlags(GSResModule owner, const API_MenuItemRef& ref, GSFlags flags);
    // Forgets the owner's menus and handlers (its module is going away).
    void Remove(GSResModule owner);

    const std::vector<Menu>& Menus() const { return menus_; }
    const Menu* Find(GSResModule owner, short resID) const;

private:
    // The item, or nullptr with the code that says why not.
    MenuItem* FindItem(GSResModule owner, const API_MenuItemRef& ref, GSErrCode& err);
    const MenuItem* FindItem(GSResModule owner, const API_MenuItemRef& ref, GSErrCode& err) const {
        return const_cast<MenuRegistry*>(this)->FindItem(owner, ref, err);
    }

    std::vector<Menu> menus_;
    std::map<std::pair<GSResModule, short>, APIMenuCommandProc*> handlers_;
};

} // namespace orva
