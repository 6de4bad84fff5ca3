// Points the update service of this process (and of the programs it starts)
// at an address on the loopback interface for as long as the object lives:
// the test's own server, or a port where nobody listens, so that a command
// that starts an update check never reaches beyond this machine.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedUpdateServer {
public:
    // Port 9 (discard) on 127.0.0.1: nothing listens there on a test machine.
    static constexpr const char* kNobody = "http://127.0.0.1:9";

    explicit ScopedUpdateServer(const std::string& base = kNobody, const std::string& webSite = "") {
        Keep("ORVA_UPDATE_SERVER", server_);
        Keep("ORVA_WEB_SITE", site_);
        ::setenv("ORVA_UPDATE_SERVER", base.c_str(), 1);
        if (webSite.empty())
            ::unsetenv("ORVA_WEB_SITE");
        else
            ::setenv("ORVA_WEB_SITE", webSite.c_str(), 1);
    }
    ~ScopedUpdateServer() {
        Restore("ORVA_UPDATE_SERVER", server_);
        Restore("ORVA_WEB_SITE", site_);
    }
    ScopedUpdateServer(const ScopedUpdateServer&) = delete;
    ScopedUpdateServer& operator=(const ScopedUpdateServer&) = delete;

private:
    static void Keep(const char* name, std::optional<std::string>& kept) {
        if (const char* value = std::getenv(name))
            kept = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& kept) {
        if (kept)
            ::setenv(name, kept->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<std::string> server_;
    std::optional<std::string> site_;
};
