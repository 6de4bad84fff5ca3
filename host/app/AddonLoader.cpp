/*
 * Turns an add-on's ".bundle" folder into a loaded module that the host can call. Load first
 * checks the folder and the ELF file inside it with plain reads, because opening the library
 * already runs its code. Only then does it open the library, look up the two exported functions
 * and copy the entry table into the new object. Every refusal fills error and returns null, and
 * the destructor of the half-built object closes a library that was already open.
 */
#include "AddonLoader.hpp"

#include "CrashReport.hpp"
#include "resources/HostTexts.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orva {

namespace {

namespace fs = std::filesystem;

#if defined(__x86_64__)
constexpr ElfW(Half) kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr ElfW(Half) kThisMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr ElfW(Half) kThisMachine = EM_386;
#elif defined(__arm__)
constexpr ElfW(Half) kThisMachine = EM_ARM;
#elif defined(__riscv)
constexpr ElfW(Half) kThisMachine = EM_RISCV;
#else
#error "the ELF machine of this processor"
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kThisByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kThisByteOrder = ELFDATA2MSB;
#endif
constexpr unsigned char kThisClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// Loops because pread may return fewer bytes than asked. End of file and a read error both give
// false, and the buffer may then be partly filled.
bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
    auto* p = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Whether the file can be handed to dlopen: an ELF shared object of this
// machine whose program headers and every segment with contents lie inside
// the file. The dynamic loader maps a cut file as it is and dies of SIGBUS
// on the first page beyond its end, so it has to be refused before.
bool CheckModuleFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Format(HostText::ModuleCannotLoad, {path, std::strerror(errno)});
        return false;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Format(HostText::ModuleCannotLoad, {path, std::strerror(errno)});
        return false;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);

    ElfW(Ehdr) header{};
    const bool whole = ReadAt(fd, &header, sizeof header, 0);
    // A partly read header is never judged, since whole is tested first. The entry size must match
    // because the table is read below as an array of ElfW(Phdr). PN_XNUM means that the real count
    // is stored elsewhere, where the loop below does not look.
    if (!whole || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != kThisClass || header.e_ident[EI_DATA] != kThisByteOrder ||
        header.e_ident[EI_VERSION] != EV_CURRENT || header.e_type != ET_DYN ||
        header.e_machine != kThisMachine || header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
        header.e_phnum == PN_XNUM) {
        // A file too short for its header is cut short only if it began as one.
        if (!whole && size >= SELFMAG && ReadAt(fd, &header, SELFMAG, 0) &&
            std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0) {
            // On a 64-bit host, a 40-byte file that starts with the ELF magic is reported as 40
            // bytes of the 64 needed. A 3-byte file gets the not-for-this-machine text instead.
            error =
                Format(HostText::ModuleCutShort, {path, std::to_string(size), std::to_string(sizeof header)});
            return false;
        }
        error = Format(HostText::ModuleNotForThisMachine, {path});
        return false;
    }

    const std::uint64_t tableEnd =
        static_cast<std::uint64_t>(header.e_phoff) + std::uint64_t(header.e_phnum) * sizeof(ElfW(Phdr));
    // The offset is tested by itself because a huge one could wrap the sum to a small tableEnd
    // that passes. In 64-bit ELF, offset 64 and 9 headers of 56 bytes give 568.
    if (header.e_phoff > size || tableEnd > size) {
        error = Format(HostText::ModuleCutShort, {path, std::to_string(size), std::to_string(tableEnd)});
        return false;
    }
    // Grows to the furthest byte that the table or a segment reaches. With segments ending at 4096
    // and 9000, a file of 8192 bytes is refused as needing 9000.
    std::uint64_t needed = tableEnd;
    bool loadable = false;
    for (ElfW(Half) i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        // The table lies within the size measured above, so a failure here means a read error or a
        // file that has shrunk since.
        if (!ReadAt(fd, &segment, sizeof segment, header.e_phoff + std::uint64_t(i) * sizeof segment)) {
            error = Format(HostText::ModuleCutShort, {path, std::to_string(size), std::to_string(tableEnd)});
            return false;
        }
        loadable = loadable || segment.p_type == PT_LOAD;
        // A segment without file bytes, such as one of zeroed memory only, cannot reach past the
        // end, so its offset is not checked.
        if (segment.p_filesz == 0)
            continue;
        const std::uint64_t end = static_cast<std::uint64_t>(segment.p_offset) + segment.p_filesz;
        if (end < segment.p_offset) { // wraps: no file holds it
            error = Format(HostText::ModuleNotForThisMachine, {path});
            return false;
        }
        needed = std::max(needed, end);
    }
    if (!loadable) {
        error = Format(HostText::ModuleNotForThisMachine, {path});
        return false;
    }
    if (needed > size) {
        error = Format(HostText::ModuleCutShort, {path, std::to_string(size), std::to_string(needed)});
        return false;
    }
    return true;
}

// The bytes of an entry table of the given size that hold whole members:
// after the size, every member is a function pointer.
std::size_t WholeEntryBytes(std::size_t size) {
    constexpr std::size_t first = offsetof(API_AddonEntryTable, checkEnvironment);
    static_assert(sizeof(API_AddonEntryTable) % sizeof(void*) == 0 && first % sizeof(void*) == 0,
                  "the entries after the size are pointers");
    // Caps the size at the host's own table, so that a module with a longer one cannot overrun the
    // copy.
    size = std::min(size, sizeof(API_AddonEntryTable));
    // With 8-byte pointers and first at 8, a size of 30 gives 8 + 22 / 8 * 8 = 24.
    return size <= first ? size : first + (size - first) / sizeof(void*) * sizeof(void*);
}

// Call once per failure, since dlerror clears the error as it returns it. Line breaks become
// spaces to keep the message on one line.
std::string LastLoaderError() {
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
    // "/x/Foo.bundle/" has an empty file name; dropping the final slash lets the extension and
    // stem below see "Foo.bundle".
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

    std::unique_ptr<AddonModule> module(new AddonModule());
    module->bundlePath_ = bundle.string();
    // The stem names both the add-on and its library: "Foo.bundle" must hold "Foo.so".
    module->name_ = bundle.stem().string();
    const fs::path modulePath = bundle / (module->name_ + ".so");
    if (!fs::is_regular_file(modulePath, ec)) {
        error = Format(HostText::AddonBundleNoModule, {bundlePath, modulePath.filename().string()});
        return nullptr;
    }

    if (!CheckModuleFile(modulePath.string(), error))
        return nullptr;

    // Until its entry table is copied, a crash is the module's loading.
    CrashReport::BeginLoading(module->name_);
    // Ends the loading phase on every return below. Being declared after module, it is destroyed
    // first, so on a failure the phase ends before the library is closed.
    struct LoadingEnds {
        ~LoadingEnds() { CrashReport::EndLoading(); }
    } loadingEnds;
    // Drops any older error, so that the message below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call. RTLD_LOCAL keeps the
    // module's symbols from resolving those of libraries loaded later.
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

    const API_AddonEntryTable* entries = getExported();
    if (entries == nullptr || entries->size < API_AddonEntryTableMinSize) {
        error = Format(HostText::ModuleEntryTableShort, {modulePath.string()});
        return nullptr;
    }
    // Whole entries only: a size that ends inside one leaves it null.
    std::memcpy(&module->entries_, entries, WholeEntryBytes(entries->size));
    // Any entry not tested here may still be null after a successful load.
    const API_AddonEntryTable& e = module->entries_;
    if (e.checkEnvironment == nullptr || e.registerInterface == nullptr || e.initialize == nullptr ||
        e.freeData == nullptr) {
        error = Format(HostText::ModuleEntryTableIncomplete, {modulePath.string()});
        return nullptr;
    }
    return module;
}

// The handle is null when Load gave up before or at dlopen. The crash report forgets the module
// while its handle is still valid. Entry pointers taken from this object must not be called
// afterwards.
AddonModule::~AddonModule() {
    if (handle_ != nullptr) {
        CrashReport::RemoveModule(handle_);
        dlclose(handle_);
    }
}

// Only builds the path; the folder may not exist.
std::string AddonModule::ResourcesPath() const {
    return (fs::path(bundlePath_) / "Resources").string();
}

// Needs an object that Load returned, since Load ensures the pointer is set. The module receives
// the address of the caller's own table, which must outlive any use it makes of that address.
GSErrCode AddonModule::SetImportedFuncAddrs(const API_HostFunctionTable& table) const {
    return setImportedFuncAddrs_(&table);
}

} // namespace orva
