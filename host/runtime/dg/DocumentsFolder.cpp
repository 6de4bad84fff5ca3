/*
 * Finds the folder in which file dialogs start, by trying candidates from the most specific to one
 * that can always be named. The user's home is settled first, as both the configuration file's
 * usual place and the $HOME in its entries depend on it. An empty string stands for "not known"
 * throughout, and IsFolder refuses it, so a failed step simply falls through to the next.
 * DocumentsEntry works on text alone and touches no disk.
 */
#include "dg/DocumentsFolder.hpp"

#include "io/IOPathCodec.hpp"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace orva::dg {

namespace {

// An unset variable and an empty one give the same result.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A relative HOME is ignored and the user database asked instead, under the same demand for an
// absolute path.
std::string HomeFolder() {
    const std::string home = Env("HOME");
    if (IsAbsolute(home))
        return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr && IsAbsolute(pw->pw_dir) ? pw->pw_dir : "";
}

std::string CurrentFolder() {
    std::string buffer(256, '\0');
    // ERANGE means the path did not fit, so the buffer doubles, 256 to 512 and on; another error,
    // such as a deleted current folder, gives the root.
    while (::getcwd(&buffer[0], buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    // Cuts the buffer at the terminator getcwd wrote, or the padding would stay part of the path.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string Trimmed(std::string path) {
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A file that cannot be opened reads as empty text, which then yields no entry.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    return text.str();
}

// The value between the quotes, its shell escapes undone; false when the
// quotes are missing or something follows them.
bool Unquoted(const std::string& text, std::string& value) {
    if (text.size() < 2 || text.front() != '"')
        return false;
    value.clear();
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // The escaped character is taken as it is, so \" does not end the value.
        if (c == '\\' && i + 1 < text.size()) {
            value += text[++i];
            continue;
        }
        // Blanks may follow the closing quote, but anything else makes the line invalid.
        if (c == '"')
            return text.find_first_not_of(" \t", i + 1) == std::string::npos;
        value += c;
    }
    return false;
}

} // namespace

std::string DocumentsEntry(const std::string& userDirs, const std::string& home) {
    std::istringstream lines(userDirs);
    std::string line;
    std::string found;
    // There is no early exit: a later valid entry overrides an earlier one, and malformed lines
    // are passed over.
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value;
        if (!Unquoted(line.substr(start + key.size()), value))
            continue;
        // The slash is part of the test so that "$HOMEX/a" is not taken for the home folder.
        // Dropping the five characters of $HOME turns "$HOME/Docs" with home "/home/u" into
        // "/home/u/Docs".
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0)
            found = home.empty() ? "" : home + value.substr(5);
        else if (IsAbsolute(value))
            found = value;
    }
    return found;
}

IO::Location DocumentsFolder() {
    // Trimmed first, so that appending "/.config" or "/Documents" to a home of "/home/u/" gives no
    // double slash.
    const std::string home = Trimmed(HomeFolder());
    const std::string config = Env("XDG_CONFIG_HOME");
    const std::string configFolder = IsAbsolute(config) ? config : home.empty() ? "" : home + "/.config";
    std::string folder;
    if (!configFolder.empty())
        folder = Trimmed(DocumentsEntry(ReadFile(configFolder + "/user-dirs.dirs"), home));
    if (!IsFolder(folder))
        folder = home.empty() ? "" : home + "/Documents";
    if (!IsFolder(folder))
        folder = IsFolder(home) ? home : CurrentFolder();
    return IO::Location(IO::PathCodec::Decode(folder.data(), folder.size()));
}

} // namespace orva::dg
