/*
 * Finds the suite's settings folder from the environment and, on request, creates it. The first
 * source that applies wins: ORVA_SETTINGS_DIR, then an absolute XDG_CONFIG_HOME, then the home
 * folder. Both public methods share that lookup and differ in one step: GetSpecialLocation also
 * makes the folders, while GetSpecialLocationPath leaves the disk as it is.
 */
#include "IO.hpp"
#include "io/IOErrno.hpp"
#include "io/IOPathCodec.hpp"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace IO {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string CurrentFolder() {
    std::string buffer(256, '\0');
    // getcwd reports ERANGE when the buffer is too small, so 256 bytes grow to 512, 1024 and so
    // on; another error ends the search with an empty result.
    while (::getcwd(&buffer[0], buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string HomeFolder() {
    const std::string home = Env("HOME");
    if (IsAbsolute(home))
        return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// The settings folder's path bytes, or empty when nothing names one.
std::string SettingsFolderPath() {
    const std::string own = Env("ORVA_SETTINGS_DIR");
    if (!own.empty()) {
        if (IsAbsolute(own))
            return own;
        // A relative value is accepted for this variable alone: "conf" started from /work becomes
        // /work/conf. A relative XDG_CONFIG_HOME or HOME is passed over.
        const std::string cwd = CurrentFolder();
        return cwd.empty() ? "" : cwd + "/" + own;
    }
    const std::string config = Env("XDG_CONFIG_HOME");
    if (IsAbsolute(config))
        return config + "/OrvaSuite";
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config/OrvaSuite";
}

// mkdir -p: private to the user, as the settings are.
GSErrCode MakeFolders(const std::string& path) {
    // Makes each prefix in turn, parents first: /a/b gives /a, then /a/b. The npos round takes the
    // whole path and ends the loop.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return ErrorFromErrno(errno);
        if (at == std::string::npos)
            break;
    }
    // EEXIST above is also what a plain file in the way gives, so the last word is whether the
    // path leads to a folder.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return ErrorFromErrno(errno);
    return S_ISDIR(st.st_mode) ? NoError : ErrorGeneric;
}

// The settings folder's path without final "/" characters, or empty.
std::string SettingsFolderPathTrimmed() {
    std::string path = SettingsFolderPath();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

GSErrCode FileSystem::GetSpecialLocation(int id, Location* location) {
    if (id != SuiteSettingsFolder || location == nullptr)
        return ErrorBadParameter;
    const std::string path = SettingsFolderPathTrimmed();
    if (path.empty())
        return ErrorEntryNotFound;
    const GSErrCode err = MakeFolders(path);
    if (err != NoError)
        return err;
    *location = Location(PathCodec::Decode(path.data(), path.size()));
    return NoError;
}

GSErrCode FileSystem::GetSpecialLocationPath(int id, Location* location) {
    if (id != SuiteSettingsFolder || location == nullptr)
        return ErrorBadParameter;
    const std::string path = SettingsFolderPathTrimmed();
    if (path.empty())
        return ErrorEntryNotFound;
    *location = Location(PathCodec::Decode(path.data(), path.size()));
    return NoError;
}

} // namespace IO
