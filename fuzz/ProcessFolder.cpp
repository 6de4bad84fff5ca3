/*
 * Gives each prefix one folder named after the process id, made on first request and remembered
 * until exit. That request first clears folders left by dead processes.
 */
#include "ProcessFolder.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <unistd.h>

namespace OrvaFuzz {

namespace {

namespace fs = std::filesystem;

fs::path BaseFolder(bool inMemory) {
    if (inMemory && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// Removes PREFIX-PID folders whose process no longer runs.
void RemoveLeftovers(const fs::path& base, const std::string& prefix) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix + "-", 0) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size() + 1, &end, 10);
        // For prefix "a", "a-b-12" parses as 0 and "a-12x" stops at x, so both are kept; kill
        // would take 0 as a process group.
        if (pid <= 0 || *end != '\0')
            continue;
        // Signal 0 only tests existence; another user's live process gives EPERM, not ESRCH, and
        // keeps its folder.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), ec);
    }
}

std::map<std::string, std::string>& Folders() {
    static std::map<std::string, std::string> folders;
    return folders;
}

} // namespace

const std::string& ProcessFolder(const std::string& prefix, bool inMemory) {
    std::map<std::string, std::string>& folders = Folders();
    const auto known = folders.find(prefix);
    if (known != folders.end())
        return known->second;
    const fs::path base = BaseFolder(inMemory);
    RemoveLeftovers(base, prefix);
    const fs::path folder = base / (prefix + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A failed creation is remembered as an empty string, not retried; map references stay valid
    // as prefixes are added.
    std::string& made = folders[prefix];
    made = ec ? std::string() : folder.string();
    // Registered once, after the map is constructed, so exit runs it before the map is destroyed.
    if (folders.size() == 1)
        std::atexit([] {
            std::error_code ignored;
            for (const auto& [name, path] : Folders())
                if (!path.empty())
                    fs::remove_all(path, ignored);
        });
    return made;
}

} // namespace OrvaFuzz
