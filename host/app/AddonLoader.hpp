// Loading an add-on module from its bundle with dlopen, through the module's
// two exports.
#pragma once

#include "AddonProtocol.hpp"

#include <memory>
#include <string>

namespace orva {

// A loaded add-on module. A bundle is a folder NAME.bundle holding the
// module NAME.so and, optionally, its Resources/ folder. The module stays
// loaded as long as the object lives.
class AddonModule {
public:
    // nullptr, with a one-line `error`, when the bundle is missing or not a
    // bundle folder, its module does not load, or the module lacks the two
    // exports or a complete entry table.
    static std::unique_ptr<AddonModule> Load(const std::string& bundlePath, std::string& error);

    ~AddonModule();
    AddonModule(const AddonModule&) = delete;
    AddonModule& operator=(const AddonModule&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& BundlePath() const { return bundlePath_; }
    std::string ResourcesPath() const;
    // The module's entry points; all four are present.
    const API_AddonEntryTable& Entries() const { return entries_; }
    // Hands the host's function table to the module.
    GSErrCode SetImportedFuncAddrs(const API_HostFunctionTable& table) const;

private:
    AddonModule() = default;

    void* handle_ = nullptr;
    std::string bundlePath_;
    std::string name_;
    API_AddonEntryTable entries_{};
    API_SetImportedFuncAddrsProc* setImportedFuncAddrs_ = nullptr;
};

} // namespace orva
