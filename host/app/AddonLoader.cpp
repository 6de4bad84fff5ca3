/*
 * Turns a bundle path into a loaded add-on module. The path is resolved to a NAME.bundle folder,
 * NAME.so inside it is examined as a file, and then it goes to dlopen, is asked for its two
 * exports and hands over its entry table, which is copied into the module object. A step that
 * fails leaves a one-line error and returns null, and the object's destructor undoes whatever had
 * been done by then. Crash reporting follows along: loading begins, the handle is added, and it is
 * removed again before the module is closed.
 */
#include "AddonLoader.hpp"

#include "CrashReport.hpp"
#include "ElfFile.hpp"
#include "resources/HostTexts.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orva {

namespace {

namespace fs = std::filesystem;

// Whether the file can be handed to dlopen: an ELF shared object of this
// machine whose program headers and every segment with contents lie inside
// the file (see ElfFile::LoadedExtent).
bool CheckModuleFile(const std::string& path, std::string& error) {
    const ElfFile file = ElfFile::Open(path);
    switch (file.Fault()) {
    case ElfFile::HeaderFault::None:
        break;
    case ElfFile::HeaderFault::CannotOpen:
        error = Format(HostText::ModuleCannotLoad, {path, std::strerror(file.OpenError())});
        return false;
    // Here the file ends before its header does, so the size named as needed is the header's; the
    // second switch names the extent of the segments instead.
    case ElfFile::HeaderFault::CutShort:
        error = Format(HostText::ModuleCutShort,
                       {path, std::to_string(file.Size()), std::to_string(sizeof(ElfHeader))});
        return false;
    case ElfFile::HeaderFault::NotElf:
    case ElfFile::HeaderFault::OtherMachine:
    case ElfFile::HeaderFault::NotSharedObject:
        error = Format(HostText::ModuleNotForThisMachine, {path});
        return false;
    }
    const ElfFile::Extent extent = file.LoadedExtent();
    switch (extent.fault) {
    case ElfFile::Extent::Fault::None:
        return true;
    case ElfFile::Extent::Fault::Unusable:
        error = Format(HostText::ModuleNotForThisMachine, {path});
        return false;
    case ElfFile::Extent::Fault::CutShort:
        error = Format(HostText::ModuleCutShort,
                       {path, std::to_string(file.Size()), std::to_string(extent.bytes)});
        return false;
    }
    return false;
}

// The bytes of an entry table of the given size that hold whole members:
// after the size, every member is a function pointer.
std::size_t WholeEntryBytes(std::size_t size) {
    constexpr std::size_t first = offsetof(API_AddonEntryTable, checkEnvironment);
    static_assert(sizeof(API_AddonEntryTable) % sizeof(void*) == 0 && first % sizeof(void*) == 0,
                  "the entries after the size are pointers");
    size = std::min(size, sizeof(API_AddonEntryTable));
    // With 8-byte pointers and the first entry at offset 8, a size of 20 gives 8 + 12 / 8 * 8 =
    // 16: one whole entry, with the half pointer dropped.
    return size <= first ? size : first + (size - first) / sizeof(void*) * sizeof(void*);
}

std::string LastLoaderError() {
    // dlerror clears the message it returns, so it is fetched once per failure; line breaks are
    // replaced because Load promises a one-line error.
    const char* text = dlerror();
    std::string message = text != nullptr ? text : Text(HostText::ModuleLoaderErrorUnknown);
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}

} // namespace

std::unique_ptr<AddonModule> AddonModule::Load(const std::string& bundlePath, std::string& error) {
    std::error_code ec;
    fs::path bundle = fs::absolute(bundlePath, ec);
    if (ec || bundlePath.empty()) {
        error = Format(HostText::AddonNoBundle, {bundlePath});
        return nullptr;
    }
    // A trailing slash leaves an empty file name: "X.bundle/" becomes "X.bundle", so that the
    // extension and stem taken below are the folder's.
    if (!bundle.has_filename())
        bundle = bundle.parent_path();
    if (!fs::exists(bundle, ec)) {
        error = Format(HostText::AddonNoBundle, {bundlePath});
        return nullptr;
    }
    if (!fs::is_directory(bundle, ec) || bundle.extension() != ".bundle") {
        error = Format(HostText::AddonNotABundle, {bundlePath});
        return nullptr;
    }

    // The constructor is private, which rules out make_unique. From here on an early return
    // destroys the object, whose null handle_ tells the destructor that nothing was loaded.
    std::unique_ptr<AddonModule> module(new AddonModule());
    module->bundlePath_ = bundle.string();
    module->name_ = bundle.stem().string();
    const fs::path modulePath = bundle / (module->name_ + ".so");
    if (!fs::is_regular_file(modulePath, ec)) {
        error = Format(HostText::AddonBundleNoModule, {bundlePath, modulePath.filename().string()});
        return nullptr;
    }

    // This comes before dlopen because touching a mapped page beyond the end of a shortened file
    // raises SIGBUS instead of returning an error.
    if (!CheckModuleFile(modulePath.string(), error))
        return nullptr;

    // Until its entry table is copied, a crash is the module's loading.
    CrashReport::BeginLoading(module->name_);
    // Declared after module and so destroyed before it: on a failed load, EndLoading runs first,
    // then the module is removed and closed.
    struct LoadingEnds {
        ~LoadingEnds() { CrashReport::EndLoading(); }
    } loadingEnds;
    // Drops a message left by an earlier call, so that LastLoaderError reports this dlopen.
    dlerror();
    // RTLD_NOW makes unresolved functions fail here, not at their first call; RTLD_LOCAL keeps the
    // module's symbols from resolving references in modules loaded later.
    module->handle_ = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module->handle_ == nullptr) {
        error = Format(HostText::ModuleCannotLoad, {modulePath.string(), LastLoaderError()});
        return nullptr;
    }
    CrashReport::AddModule(module->name_, module->handle_);

    auto* getExported =
        reinterpret_cast<API_GetExportedFuncAddrsProc*>(dlsym(module->handle_, API_GetExportedFuncAddrsName));
    module->setImportedFuncAddrs_ =
        reinterpret_cast<API_SetImportedFuncAddrsProc*>(dlsym(module->handle_, API_SetImportedFuncAddrsName));
    if (getExported == nullptr || module->setImportedFuncAddrs_ == nullptr) {
        error = Format(HostText::ModuleDoesNotExport,
                       {modulePath.string(), getExported == nullptr ? API_GetExportedFuncAddrsName
                                                                    : API_SetImportedFuncAddrsName});
        return nullptr;
    }

    // This already runs the module's code, so it stays within the loading phase of the crash
    // report.
    const API_AddonEntryTable* entries = getExported();
    if (entries == nullptr || entries->size < API_AddonEntryTableMinSize) {
        error = Format(HostText::ModuleEntryTableShort, {modulePath.string()});
        return nullptr;
    }
    // Whole entries only: a size that ends inside one leaves it null.
    std::memcpy(&module->entries_, entries, WholeEntryBytes(entries->size));
    // Checked on the copy, where members beyond the module's stated size are still null from
    // initialization. Callers of Entries() rely on these four being present.
    const API_AddonEntryTable& e = module->entries_;
    if (e.checkEnvironment == nullptr || e.registerInterface == nullptr || e.initialize == nullptr ||
        e.freeData == nullptr) {
        error = Format(HostText::ModuleEntryTableIncomplete, {modulePath.string()});
        return nullptr;
    }
    return module;
}

AddonModule::~AddonModule() {
    if (handle_ != nullptr) {
        // Removed while the handle is still open; after dlclose the function pointers in entries_
        // no longer point to loaded code.
        CrashReport::RemoveModule(handle_);
        dlclose(handle_);
    }
}

std::string AddonModule::ResourcesPath() const {
    return (fs::path(bundlePath_) / "Resources").string();
}

GSErrCode AddonModule::SetImportedFuncAddrs(const API_HostFunctionTable& table) const {
    // Not null, since Load returns no module without it. The module receives the address of the
    // caller's table, not a copy.
    return setImportedFuncAddrs_(&table);
}

} // namespace orva
