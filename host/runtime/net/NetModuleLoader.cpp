// Loading the network module: from the runtime's own folder, once, at the
// first stream asked for.
#include "net/NetModule.hpp"

#include <dlfcn.h>

#include <cstring>

namespace Platform::Net {

namespace {

// The module beside the file this function is in (the runtime, wherever
// the package was installed or moved).
std::string ModuleFile() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleFile), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string runtime = info.dli_fname;
    const std::size_t slash = runtime.rfind('/');
    return (slash == std::string::npos ? std::string(".") : runtime.substr(0, slash)) + "/" + kModulePath;
}

const Operations* Load() {
    const std::string file = ModuleFile();
    if (file.empty())
        return nullptr;
    // Never closed: libcurl's global state lives as long as the process.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    const auto proc = reinterpret_cast<OperationsProc>(dlsym(module, kOperationsSymbol));
    const Operations* operations = proc != nullptr ? proc() : nullptr;
    // A module of another build may lay its streams out otherwise.
    if (operations == nullptr || std::strcmp(operations->version, ORVA_RUNTIME_VERSION) != 0)
        return nullptr;
    return operations;
}

} // namespace

const Operations* Module() {
    static const Operations* const sOperations = Load();
    return sOperations;
}

} // namespace Platform::Net
