#include "AddonLoader.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orva {

namespace {

namespace fs = std::filesystem;

std::string LastLoaderError() {
    const char* text = dlerror();
    std::string message = text != nullptr ? text : "unknown error";
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}

} // namespace

std::unique_ptr<AddonModule> AddonModule::Load(const std::string& bundlePath, std::string& error) {
    std::error_code ec;
    fs::path bundle = fs::absolute(bundlePath, ec);
    if (ec || bundlePath.empty()) {
        error = "no add-on bundle at \"" + bundlePath + "\"";
        return nullptr;
    }
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    if (!fs::exists(bundle, ec)) {
        error = "no add-on bundle at \"" + bundlePath + "\"";
        return nullptr;
    }
    if (!fs::is_directory(bundle, ec) || bundle.extension() != ".bundle") {
        error = "\"" + bundlePath + "\" is not an add-on bundle (a folder NAME.bundle holding NAME.so)";
        return nullptr;
    }

    std::unique_ptr<AddonModule> module(new AddonModule());
    module->bundlePath_ = bundle.string();
    module->name_ = bundle.stem().string();
    const fs::path modulePath = bundle / (module->name_ + ".so");
    if (!fs::is_regular_file(modulePath, ec)) {
        error = "the bundle \"" + bundlePath + "\" has no module " + modulePath.filename().string();
        return nullptr;
    }

    dlerror();
    module->handle_ = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module->handle_ == nullptr) {
        error = "cannot load " + modulePath.string() + ": " + LastLoaderError();
        return nullptr;
    }

    auto* getExported =
        reinterpret_cast<API_GetExportedFuncAddrsProc*>(dlsym(module->handle_, API_GetExportedFuncAddrsName));
    module->setImportedFuncAddrs_ =
        reinterpret_cast<API_SetImportedFuncAddrsProc*>(dlsym(module->handle_, API_SetImportedFuncAddrsName));
    if (getExported == nullptr || module->setImportedFuncAddrs_ == nullptr) {
        error = modulePath.string() + " is not an add-on: it does not export " +
                (getExported == nullptr ? API_GetExportedFuncAddrsName : API_SetImportedFuncAddrsName);
        return nullptr;
    }

    const API_AddonEntryTable* entries = getExported();
    if (entries == nullptr || entries->size < API_AddonEntryTableMinSize) {
        error = modulePath.string() + " is not an add-on: its entry table is missing or too short";
        return nullptr;
    }
    std::memcpy(&module->entries_, entries, std::min<std::size_t>(entries->size, sizeof module->entries_));
    const API_AddonEntryTable& e = module->entries_;
    if (e.checkEnvironment == nullptr || e.registerInterface == nullptr || e.initialize == nullptr ||
        e.freeData == nullptr) {
        error = modulePath.string() + " is not an add-on: its entry table lacks an entry point";
        return nullptr;
    }
    return module;
}

AddonModule::~AddonModule() {
    if (handle_ != nullptr)
        dlclose(handle_);
}

std::string AddonModule::ResourcesPath() const {
    return (fs::path(bundlePath_) / "Resources").string();
}

GSErrCode AddonModule::SetImportedFuncAddrs(const API_HostFunctionTable& table) const {
    return setImportedFuncAddrs_(&table);
}

} // namespace orva
