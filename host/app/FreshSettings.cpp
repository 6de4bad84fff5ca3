/*
 * Redirects the settings folder and the server addresses through this process's environment, so it
 * takes effect for code that reads those variables after Start. Start takes the port first, since
 * its number goes into the address, and then makes the folder. Remove closes the socket and
 * deletes the folder; the destructor calls it too, dropping the error text.
 */
#include "FreshSettings.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace orva {

namespace {

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// A loopback port bound without listening: its socket, and the port; -1 when
// none could be had.
int ReserveClosedPort(unsigned short& port, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Read before close, which may change errno.
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

FreshSettings::~FreshSettings() {
    std::string ignored;
    Remove(ignored);
}

bool FreshSettings::Start(std::string& error) {
    unsigned short port = 0;
    reservedPort_ = ReserveClosedPort(port, error);
    if (reservedPort_ < 0)
        return false;
    closedAddress_ = "http://127.0.0.1:" + std::to_string(port);

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp")) + "/orva-host-fresh-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // copy; pattern stays intact for the error text.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        error = pattern + ": " + std::strerror(errno);
        return false;
    }
    folder_ = name.data();

    ::setenv("ORVA_SETTINGS_DIR", folder_.c_str(), 1);
    for (const char* variable : {"ORVA_UPDATE_SERVER", "ORVA_WEB_SITE"})
        if (!IsSet(variable))
            ::setenv(variable, closedAddress_.c_str(), 1);
    return true;
}

bool FreshSettings::Remove(std::string& error) {
    if (reservedPort_ >= 0) {
        ::close(reservedPort_);
        reservedPort_ = -1;
    }
    if (folder_.empty())
        return true;
    // remove_all takes links away as they are, never what they point to.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    // folder_ keeps its value on failure, so a later Remove or the destructor tries again.
    if (ec) {
        error = ec.message();
        return false;
    }
    folder_.clear();
    return true;
}

} // namespace orva
