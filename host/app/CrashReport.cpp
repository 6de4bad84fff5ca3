/*
 * Turns a fatal signal into one line on standard error and an exit. Ordinary code prepares
 * everything: Install formats the texts and sets the handler, while the loading, module and
 * command functions fill fixed arrays. Report then only picks a text, finds the add-on by address
 * and replaces the marker bytes. Because a signal can arrive between any two steps, a flag is set
 * or the count raised only after its data is complete.
 */
#include "CrashReport.hpp"

#include "resources/HostTexts.hpp"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace orva::CrashReport {

namespace {

// Everything the handler reads is fixed-size storage written beforehand:
// a signal handler may not allocate, lock or format.
constexpr std::size_t kNameBytes = 256;
constexpr std::size_t kLineBytes = 2048;
// A module past the 32nd is not recorded, and neither is a loadable segment past a module's
// eighth; addresses there match nothing in ModuleAt.
constexpr int kMaxModules = 32;
constexpr int kMaxRanges = 8;

struct Range {
    std::uintptr_t begin;
    std::uintptr_t end;
};

struct Module {
    void* handle;
    char name[kNameBytes];
    Range ranges[kMaxRanges];
    int rangeCount;
};

Module sModules[kMaxModules];
volatile sig_atomic_t sModuleCount = 0;
char sLoading[kNameBytes];
volatile sig_atomic_t sIsLoading = 0;
char sCommand[kNameBytes];
volatile sig_atomic_t sHasCommand = 0;

// The texts, in the host's language, with \x01 \x02 \x03 where the module,
// the signal and the command go.
char sWhileLoading[kLineBytes];
char sWithCommand[kLineBytes];
char sWithoutCommand[kLineBytes];
bool sTextsReady = false;

alignas(16) char sAlternateStack[64 * 1024];

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "?";
    }
}

// Cuts text to fit with its terminator: with size 256, a name of 300 bytes keeps its first 255.
// size must be at least 1, or size - 1 wraps round.
void CopyText(char* to, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

// Format builds strings, so this has to happen outside the handler. The marker bytes pass through
// it as arguments and stay in the text for Compose to replace. The first call fixes the wording;
// later ones return at once.
void PrepareTexts() {
    if (sTextsReady)
        return;
    CopyText(sWhileLoading, kLineBytes, Format(HostText::CrashWhileLoading, {"\x01", "\x02"}));
    CopyText(sWithCommand, kLineBytes, Format(HostText::CrashWithCommand, {"\x01", "\x02", "\x03"}));
    CopyText(sWithoutCommand, kLineBytes, Format(HostText::CrashWithoutCommand, {"\x01", "\x02"}));
    sTextsReady = true;
}

// Appends text to the line at *at, never past its end.
void Append(char* line, std::size_t& at, const char* text) {
    // Stops at index 2047 at the latest, which leaves room for the terminator; what does not fit
    // is dropped.
    for (; *text != '\0' && at + 1 < kLineBytes; ++text)
        line[at++] = *text;
    line[at] = '\0';
}

const char* ModuleAt(std::uintptr_t address) {
    for (int m = 0; m < sModuleCount; ++m)
        for (int r = 0; r < sModules[m].rangeCount; ++r)
            if (address >= sModules[m].ranges[r].begin && address < sModules[m].ranges[r].end)
                return sModules[m].name;
    return nullptr;
}

// The add-on the crash belongs to: the one being loaded, else the innermost
// one with code on the stack; the host itself otherwise.
const char* Culprit(const void* faultAddress, bool walkStack) {
    if (sIsLoading)
        return sLoading;
    if (const char* name = ModuleAt(reinterpret_cast<std::uintptr_t>(faultAddress)))
        return name;
    if (walkStack) {
        void* frames[64];
        // Frames come innermost first, so the first match is the add-on closest to the crash.
        // Frames of the handler and the host match no recorded range and are passed over.
        const int n = backtrace(frames, 64);
        for (int i = 0; i < n; ++i)
            if (const char* name = ModuleAt(reinterpret_cast<std::uintptr_t>(frames[i])))
                return name;
    }
    return "orva-host";
}

// Fills line with the report; returns its length.
std::size_t Compose(char* line, int signal, const void* faultAddress, bool walkStack) {
    std::size_t at = 0;
    line[0] = '\0';
    Append(line, at, "orva-host: ");
    const char* text = sIsLoading ? sWhileLoading : sHasCommand ? sWithCommand : sWithoutCommand;
    const char* module = Culprit(faultAddress, walkStack);
    for (; *text != '\0'; ++text) {
        const char piece[2] = {*text, '\0'};
        Append(line, at,
               *text == '\x01'   ? module
               : *text == '\x02' ? SignalName(signal)
               : *text == '\x03' ? sCommand
                                 : piece);
    }
    Append(line, at, "\n");
    return at;
}

char sLine[kLineBytes];

void Report(int signal, siginfo_t* info, void* context) {
    // The instruction that faulted, or for a signal sent (abort) the address
    // the kernel gives, which is none.
    const void* where = info != nullptr ? info->si_addr : nullptr;
#if defined(__x86_64__)
    // The program counter tells whose code was running. When add-on code writes through a null
    // pointer, si_addr is 0 but the counter lies in the add-on. After a call through a null
    // function pointer the counter is 0 too, and the stack walk has to find the module.
    if (context != nullptr && signal != SIGABRT)
        where = reinterpret_cast<const void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    if (context != nullptr && signal != SIGABRT)
        where = reinterpret_cast<const void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    (void)context;
#endif
    const std::size_t n = Compose(sLine, signal, where, true);
    ssize_t written = ::write(STDERR_FILENO, sLine, n);
    (void)written;
    ::_exit(1);
}

struct RangeSearch {
    std::uintptr_t base;
    Module* module;
};

int CollectRanges(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<RangeSearch*>(data);
    // Returning 0 moves dl_iterate_phdr on to the next object, 1 ends the walk. The load base
    // identifies the module: at base 0x7f0000000000, a segment with p_vaddr 0x1000 and p_memsz
    // 0x500 covers 0x7f0000001000 up to, but not including, 0x7f0000001500.
    if (info->dlpi_addr != search->base)
        return 0;
    Module& m = *search->module;
    for (int i = 0; i < info->dlpi_phnum && m.rangeCount < kMaxRanges; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD)
            m.ranges[m.rangeCount++] = {info->dlpi_addr + ph.p_vaddr,
                                        info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
    }
    return 1;
}

} // namespace

void Install() {
    PrepareTexts();
    // backtrace loads its unwinder at first use, which a handler must not.
    void* warm[2];
    backtrace(warm, 2);
    stack_t stack{};
    stack.ss_sp = sAlternateStack;
    stack.ss_size = sizeof sAlternateStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = Report;
    // SA_ONSTACK runs the handler on the alternate stack, since an overflowed one has no room for
    // it. SA_RESETHAND restores the default action on entry, so a second signal of the same kind
    // does not enter Report again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

void BeginLoading(const std::string& moduleName) {
    CopyText(sLoading, kNameBytes, moduleName);
    sIsLoading = 1;
}

void EndLoading() {
    sIsLoading = 0;
}

void AddModule(const std::string& moduleName, void* handle) {
    if (sModuleCount >= kMaxModules || handle == nullptr)
        return;
    Module& m = sModules[sModuleCount];
    m.handle = handle;
    m.rangeCount = 0;
    CopyText(m.name, kNameBytes, moduleName);
    link_map* map = nullptr;
    // If the lookup fails, the module is still recorded but with no ranges, so ModuleAt cannot
    // match it.
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr) {
        RangeSearch search{map->l_addr, &m};
        dl_iterate_phdr(CollectRanges, &search);
    }
    sModuleCount = sModuleCount + 1; // published once complete
}

void RemoveModule(void* handle) {
    // With A, B and C recorded, removing A leaves C, B. The order does not matter to ModuleAt, as
    // loaded modules do not share addresses.
    for (int i = 0; i < sModuleCount; ++i)
        if (sModules[i].handle == handle) {
            // The last one takes its place, then the count drops.
            sModules[i] = sModules[sModuleCount - 1];
            sModuleCount = sModuleCount - 1;
            return;
        }
}

void SetLastCommand(const std::string& command) {
    // Cleared during the copy, so that a crash in between is reported without a command and not
    // with half a name.
    sHasCommand = 0;
    CopyText(sCommand, kNameBytes, command);
    sHasCommand = 1;
}

// Passes false for walkStack, so the result depends on the address and the recorded state, not on
// the caller's stack.
std::string LineFor(int signal, const void* faultAddress) {
    PrepareTexts();
    char line[kLineBytes];
    const std::size_t n = Compose(line, signal, faultAddress, false);
    return std::string(line, n > 0 ? n - 1 : 0);
}

} // namespace orva::CrashReport
