// orva-host --web: the page's server, the user at the screen it drives, and
// the session's script, as one thing the host's main starts and ends.
#pragma once

#include "screen/User.hpp"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace orva::web {

class WebSession {
public:
    // The transcript goes to transcript, as a script's does.
    explicit WebSession(std::ostream& transcript);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    // Listens on 127.0.0.1:port (0: a free port); false with a one-line
    // reason in the host's language.
    bool Start(std::uint16_t port, std::string& error);
    // http://127.0.0.1:PORT/?token=TOKEN
    std::string Address() const;
    screen::User& User();
    // The page is told that the host has ended, and let go.
    void End();

private:
    struct Parts;
    std::ostream& transcript_;
    std::unique_ptr<Parts> parts_;
};

} // namespace orva::web
