/*
 * Runs add-ons in sessions that share one menu registry and project, starting them in order and
 * ending them in reverse. A failure becomes a line in the caller's list and the loop goes on, so
 * the other add-ons still get their turn.
 */
#include "LoadedAddons.hpp"

#include "AddonsFolder.hpp"
#include "resources/HostTexts.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orva {

LoadedAddons::LoadedAddons(MenuRegistry& menus, GSResModule firstResModule, Int32 applicationCode,
                           Project* project)
    : menus_(menus), nextResModule_(firstResModule), applicationCode_(applicationCode), project_(project) {}

LoadedAddons::~LoadedAddons() {
    // The destructor has no one to tell, so these lines are dropped. After an explicit End no
    // session is left and nothing ends twice.
    std::vector<std::string> ignored;
    End(ignored);
}

void LoadedAddons::Start(const std::string& path, std::vector<std::string>& errors) {
    std::string error;
    const std::vector<std::string> bundles = BundlesAt(path, error);
    if (bundles.empty()) {
        errors.push_back(error);
        return;
    }
    for (const std::string& bundle : bundles) {
        // A module loaded twice is one module: its one copy of the glue would
        // serve two function tables, and its state two sessions.
        std::error_code ec;
        const std::string canonical = std::filesystem::weakly_canonical(bundle, ec).string();
        if (!ec && std::find(started_.begin(), started_.end(), canonical) != started_.end()) {
            errors.push_back(Format(HostText::HostAddonGivenTwice, {bundle}));
            continue;
        }
        // The module number is used up even when the start fails, so the next add-on still gets a
        // fresh one.
        std::unique_ptr<AddonSession> session =
            AddonSession::Start(bundle, applicationCode_, nextResModule_++, menus_, error, project_);
        if (session == nullptr) {
            errors.push_back(error);
            continue;
        }
        // Recorded only after a successful start, so a bundle that failed can be given again.
        started_.push_back(canonical);
        sessions_.push_back(std::move(session));
    }
}

void LoadedAddons::End(std::vector<std::string>& errors) {
    while (!sessions_.empty()) {
        AddonSession& session = *sessions_.back();
        const std::string name = session.Name().ToUTF8();
        if (const GSErrCode err = session.End(); err != NoError)
            errors.push_back(Format(HostText::HostFreeDataFailed, {name, std::to_string(err)}));
        // Removed even when FreeData failed; otherwise the loop would end the same session again.
        sessions_.pop_back();
    }
    started_.clear();
}

} // namespace orva
