// One add-on's life in the host: loaded from its bundle, driven through its
// entry points in order, released and unloaded.
#pragma once

#include "AddonLoader.hpp"
#include "HostApi.hpp"
#include "Menus.hpp"

#include <memory>
#include <string>

namespace orva {

class AddonSession {
public:
    // Loads the bundle, reads its resources, hands the module its function
    // table and calls CheckEnvironment (with applicationCode),
    // RegisterInterface and Initialize. nullptr, with a one-line `error`,
    // when any of this fails or the add-on asks not to be registered; an
    // add-on that was registered has had FreeData called before its module
    // was unloaded.
    // The add-on works on project (shared with the host's other add-ons);
    // without one, on an untitled project of its own.
    static std::unique_ptr<AddonSession> Start(const std::string& bundlePath, Int32 applicationCode,
                                               GSResModule resModule, MenuRegistry& menus, std::string& error,
                                               Project* project = nullptr);

    // Ends the session: calls FreeData, forgets the add-on's menus and
    // unloads the module. Returns FreeData's code; a second call does nothing
    // and returns NoError.
    GSErrCode End();
    // Ends the session if End was not called.
    ~AddonSession();
    AddonSession(const AddonSession&) = delete;
    AddonSession& operator=(const AddonSession&) = delete;

    // As the add-on reported them to CheckEnvironment.
    const GS::UniString& Name() const { return envir_.addOnInfo.name; }
    const GS::UniString& Description() const { return envir_.addOnInfo.description; }
    const HostApi& Api() const { return *api_; }
    const AddonModule* Module() const { return module_.get(); } // nullptr once ended

private:
    AddonSession(std::unique_ptr<AddonModule> module, std::unique_ptr<HostApi> api, MenuRegistry& menus);

    std::unique_ptr<AddonModule> module_;
    std::unique_ptr<HostApi> api_;
    MenuRegistry& menus_;
    API_EnvirParams envir_{};
    bool registered_ = false; // CheckEnvironment asked for registration: FreeData is due
};

} // namespace orva
