// orva-host --web: the page's server, the user at the screen it drives, and
// the session's script, as one thing the host's main starts and ends.
#pragma once

#include "PageModule.hpp"
#include "screen/User.hpp"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace orva::web {

class WebSession : public PageSession {
public:
    // The transcript goes to transcript, as a script's does.
    explicit WebSession(std::ostream& transcript);
    ~WebSession() override;
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    bool Start(std::uint16_t port, std::string& error) override;
    std::string Address() const override;
    screen::User& User() override;
    void End() override;

private:
    struct Parts;
    std::ostream& transcript_;
    std::unique_ptr<Parts> parts_;
};

} // namespace orva::web
