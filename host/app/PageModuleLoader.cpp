#include "PageModuleLoader.hpp"

#include "FileNearProgram.hpp"
#include "FontLeakSuppressions.hpp" // the page's module brings fontconfig in
#include "resources/HostTexts.hpp"

#include <dlfcn.h>

#include <cstring>

namespace orva {

std::unique_ptr<web::PageSession> LoadPageSession(std::ostream& transcript, std::string& error) {
    // In the build folder, or in the host's folder of the libraries where it
    // was installed, which is then told as missing.
    const std::string file = FileNearProgram(ORVA_PAGE_MODULE_RELATIVE, ORVA_INSTALLED_PAGE_MODULE_RELATIVE,
                                             WhenNeitherExists::TellTheInstalled);
    // Never closed: the session's code must outlive every object it made.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        error = Format(HostText::WebModuleMissing, {file, why != nullptr ? why : ""});
        return nullptr;
    }
    const auto proc = reinterpret_cast<web::PageModuleEntryProc>(dlsym(module, web::kPageModuleEntrySymbol));
    const web::PageModuleEntry* entry = proc != nullptr ? proc() : nullptr;
    if (entry == nullptr || entry->create == nullptr) {
        error = Format(HostText::WebModuleMissing, {file, web::kPageModuleEntrySymbol});
        return nullptr;
    }
    // A module of another build may lay its session out otherwise.
    if (std::strcmp(entry->version, ORVA_HOST_VERSION) != 0) {
        error = Format(HostText::WebModuleOtherVersion, {file, entry->version, ORVA_HOST_VERSION});
        return nullptr;
    }
    return std::unique_ptr<web::PageSession>(entry->create(transcript));
}

} // namespace orva
