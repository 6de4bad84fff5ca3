#include "Menus.hpp"

#include <algorithm>

namespace orva {

GSErrCode MenuRegistry::Register(GSResModule owner, const StringResources& strings, short resID,
                                 short promptResID, API_MenuCodeID position, GSFlags flags) {
    if (position != MenuCode_AddOns)
        return APIERR_BADPARS;
    if (Find(owner, resID) != nullptr)
        return APIERR_REFUSEDCMD;
    if (promptResID != 0 && strings.FindList(promptResID) == nullptr)
        return APIERR_BADID;
    const GS::UniString* title = strings.Find(resID, 1);
    if (title == nullptr)
        return APIERR_BADID;

    Menu menu{owner, resID, position, flags, *title, {}};
    for (int entry = 2;; ++entry) {
        const GS::UniString* text = strings.Find(resID, entry);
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
    handlers_[{owner, resID}] = handler;
    return NoError;
}

GSErrCode MenuRegistry::Pick(GSResModule owner, short resID, Int32 itemIndex) const {
    const Menu* menu = Find(owner, resID);
    if (menu == nullptr || itemIndex < 1 || static_cast<std::size_t>(itemIndex) > menu->items.size())
        return APIERR_BADID;
    const auto handler = handlers_.find({owner, resID});
    if (handler == handlers_.end())
        return APIERR_BADID;
    API_MenuParams params{};
    params.menuItemRef.menuResID = resID;
    params.menuItemRef.itemIndex = itemIndex;
    return handler->second(&params);
}

void MenuRegistry::Remove(GSResModule owner) {
    menus_.erase(
        std::remove_if(menus_.begin(), menus_.end(), [owner](const Menu& m) { return m.owner == owner; }),
        menus_.end());
    for (auto it = handlers_.begin(); it != handlers_.end();)
        it = it->first.first == owner ? handlers_.erase(it) : std::next(it);
}

const Menu* MenuRegistry::Find(GSResModule owner, short resID) const {
    for (const Menu& menu : menus_) {
        if (menu.owner == owner && menu.resID == resID)
            return &menu;
    }
    return nullptr;
}

} // namespace orva
