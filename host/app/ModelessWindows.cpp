/*
 * Looks up, lists and closes the modeless windows kept in a map under their reference IDs. A
 * pointer from the lookup points into that map, so it must not be used once its entry is erased.
 */
#include "ModelessWindows.hpp"

#include "DG.hpp"

namespace orva {

const ModelessWindow* ModelessWindowRegistry::Find(Int32 referenceID) const {
    const auto found = windows_.find(referenceID);
    return found == windows_.end() ? nullptr : &found->second;
}

std::vector<ModelessWindow> ModelessWindowRegistry::Windows() const {
    std::vector<ModelessWindow> windows;
    for (const auto& entry : windows_)
        windows.push_back(entry.second);
    return windows;
}

void ModelessWindowRegistry::CloseAll() {
    // The callbacks and the close messages change the registry: work on a copy.
    for (const ModelessWindow& window : Windows()) {
        if (window.callBack != nullptr)
            window.callBack(window.referenceID, APIModelessWindow_Closing);
        DGModelessClose(static_cast<short>(window.referenceID));
    }
    // Entries that no callback or close message unregistered are dropped here.
    windows_.clear();
}

} // namespace orva
