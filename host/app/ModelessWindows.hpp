// The modeless windows one add-on has registered with the host: the dialog
// identifier of each, with the callback, control flags and GUID it gave.
#pragma once

#include "ACAPI.hpp"

#include <map>
#include <vector>

namespace orva {

struct ModelessWindow {
    Int32 referenceID = 0;
    APIModelessWindowCallBackProc* callBack = nullptr;
    GSFlags controlFlags = 0;
    API_Guid guid = APINULLGuid;
};

class ModelessWindowRegistry {
public:
    // A second registration of the same window replaces the first.
    void Register(const ModelessWindow& window) { windows_[window.referenceID] = window; }
    // False when the window was not registered.
    bool Unregister(Int32 referenceID) { return windows_.erase(referenceID) != 0; }
    const ModelessWindow* Find(Int32 referenceID) const;
    // In the order of their identifiers.
    std::vector<ModelessWindow> Windows() const;
    // Before the add-on is unloaded: tells each registered window's callback
    // that it is closing, then closes the window through the dialog manager
    // (whose close message normally makes the add-on unregister it), and
    // forgets whatever is left.
    void CloseAll();

private:
    std::map<Int32, ModelessWindow> windows_;
};

} // namespace orva
