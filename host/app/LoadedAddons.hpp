// The add-ons one host runs at once, as the host the add-ons are written
// for runs every add-on of its add-ons folder: each in a session of its own
// (its resource module, function table, menus and handlers), all sharing the
// host's menus, its open project, the run loop and the suite's settings
// folder. An add-on that cannot be started is told and left out; the others
// go on.
#pragma once

#include "AddonSession.hpp"

#include <memory>
#include <string>
#include <vector>

namespace orva {

class LoadedAddons {
public:
    // The add-ons' menus go into `menus`; each add-on is given the next
    // resource module from firstResModule on.
    LoadedAddons(MenuRegistry& menus, GSResModule firstResModule, Int32 applicationCode,
                 Project* project = nullptr);
    LoadedAddons(const LoadedAddons&) = delete;
    LoadedAddons& operator=(const LoadedAddons&) = delete;
    // Ends the sessions that are still running.
    ~LoadedAddons();

    // Starts each bundle the path names (a bundle, or an add-ons folder) in
    // order. One line per add-on that could not be started (as
    // AddonSession::Start tells it, or the same bundle given again) is added
    // to `errors`; those add-ons are left out.
    void Start(const std::string& path, std::vector<std::string>& errors);

    const std::vector<std::unique_ptr<AddonSession>>& Sessions() const { return sessions_; }

    // Ends every session, the last started first. One line per add-on whose
    // FreeData failed is added to `errors`.
    void End(std::vector<std::string>& errors);

private:
    MenuRegistry& menus_;
    GSResModule nextResModule_;
    Int32 applicationCode_;
    Project* project_;
    std::vector<std::unique_ptr<AddonSession>> sessions_;
    std::vector<std::string> started_; // the bundles' canonical paths
};

} // namespace orva
