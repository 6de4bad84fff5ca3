/*
 * Builds a session in an order where each stage needs the one before it: module, resources, host
 * API, function table, then the entry points. The phase set on HostApi before an entry point
 * decides which registration calls the add-on may make from inside it. Once the session object
 * exists, a failure simply returns and the destructor runs End. End closes windows and calls
 * FreeData while the module is still loaded, and unloads it last.
 */
#include "AddonSession.hpp"

#include "dg/DialogManager.hpp"
#include "io/IOPathCodec.hpp"
#include "resources/HostTexts.hpp"
#include "resources/ResourceReader.hpp"

#include <utility>

namespace orva {

AddonSession::AddonSession(std::unique_ptr<AddonModule> module, std::unique_ptr<HostApi> api,
                           MenuRegistry& menus)
    : module_(std::move(module)), api_(std::move(api)), menus_(menus) {}

std::unique_ptr<AddonSession> AddonSession::Start(const std::string& bundlePath, Int32 applicationCode,
                                                  GSResModule resModule, MenuRegistry& menus,
                                                  std::string& error, Project* project) {
    std::unique_ptr<AddonModule> module = AddonModule::Load(bundlePath, error);
    if (module == nullptr)
        return nullptr;

    StringResources strings;
    if (!LoadStringResources(module->ResourcesPath(), strings, error)) {
        error = Format(HostText::AddonResourcesFaulty, {module->BundlePath(), error});
        return nullptr;
    }
    // Dialogs and icons come from the same folder, served by the dialog manager.
    std::vector<dg::ResourceError> dialogErrors;
    // No session exists yet to run End, so a failed load has to forget here what was stored under
    // resModule. front() needs Load to report at least one error whenever it returns false.
    if (!dg::DialogManager::Get().Resources().Load(resModule, module->ResourcesPath(), dialogErrors)) {
        dg::DialogManager::Get().Resources().Forget(resModule);
        error = Format(HostText::AddonResourcesFaulty,
                       {module->BundlePath(), dg::DescribeResourceError(dialogErrors.front())});
        return nullptr;
    }
    auto api = std::make_unique<HostApi>(resModule, std::move(strings), menus, project);
    // The bundle folder is the add-on's own file; its path as the file system has it.
    const std::string& bundle = module->BundlePath();
    api->SetOwnLocation(IO::Location(IO::PathCodec::Decode(bundle.data(), bundle.size())));
    // The constructor is private, which rules out make_unique. From here on an early return
    // destroys the session, so End takes back the menus and resources.
    std::unique_ptr<AddonSession> session(new AddonSession(std::move(module), std::move(api), menus));
    const AddonModule& m = *session->module_;
    const API_AddonEntryTable& entries = m.Entries();
    HostApi& hostApi = *session->api_;

    if (const GSErrCode err = m.SetImportedFuncAddrs(hostApi.Table()); err != NoError) {
        error = Format(HostText::AddonRefusedFunctionTable, {m.Name(), std::to_string(err)});
        return nullptr;
    }

    hostApi.SetPhase(AddonPhase::CheckEnvironment);
    session->envir_.serverInfo.serverApplication = applicationCode;
    // envir_ belongs to the session, so what the add-on writes there can still be read through
    // Name() after the call.
    const API_AddonType type = entries.checkEnvironment(&session->envir_);
    if (type != APIAddon_Normal) {
        error =
            Format(HostText::AddonDeclinesRegistration, {m.Name(), std::to_string(static_cast<int>(type))});
        return nullptr;
    }
    // Set before RegisterInterface runs: if that step or Initialize fails, the destructor still
    // calls FreeData. An add-on that declined has returned above with the flag false and gets no
    // FreeData.
    session->registered_ = true;

    struct Step {
        AddonPhase phase;
        GSErrCode (*entry)(void);
        const char* name;
    };
    const Step steps[] = {{AddonPhase::RegisterInterface, entries.registerInterface, "RegisterInterface"},
                          {AddonPhase::Initialize, entries.initialize, "Initialize"}};
    for (const Step& step : steps) {
        hostApi.SetPhase(step.phase);
        if (const GSErrCode err = step.entry(); err != NoError) {
            error = Format(HostText::AddonEntryPointFailed,
                           {session->Name().ToUTF8(), step.name, std::to_string(err)});
            return nullptr;
        }
    }
    hostApi.SetPhase(AddonPhase::Running);
    return session;
}

AddonSession::~AddonSession() {
    End();
}

// On a second call module_ is null and registered_ is false, so no module code runs and result
// stays NoError.
GSErrCode AddonSession::End() {
    GSErrCode result = NoError;
    // Their handlers are the module's code: close them while it is loaded.
    if (module_ != nullptr)
        api_->CloseModelessWindows();
    if (registered_) {
        api_->SetPhase(AddonPhase::FreeData);
        result = module_->Entries().freeData();
        registered_ = false;
    }
    // Handlers point into the module: forget them before it goes.
    menus_.Remove(api_->ResModule());
    dg::DialogManager::Get().Resources().Forget(api_->ResModule());
    module_.reset();
    return result;
}

} // namespace orva
