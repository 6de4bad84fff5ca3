// One add-on in a host of the validator's own, started and ended as
// orva-host starts and ends it, with a user at the screen from before the
// add-on starts (so that whatever it shows or opens, even while it starts,
// reaches that user).
#pragma once

#include "AddonSession.hpp"
#include "HostMenuBar.hpp"
#include "Project.hpp"
#include "screen/User.hpp"
#include "screen/Views.hpp"

#include <memory>
#include <string>
#include <vector>

namespace orva::validate {

class HostUnderTest {
public:
    static constexpr GSResModule kResModule = 1;

    explicit HostUnderTest(std::string bundle) : bundle_(std::move(bundle)), bar_(menus_) {}
    // Ends the add-on if End was not called.
    ~HostUnderTest();
    HostUnderTest(const HostUnderTest&) = delete;
    HostUnderTest& operator=(const HostUnderTest&) = delete;

    // user may be null: then modal windows close at once, as with nobody at
    // the screen. False, with AddonSession's one-line reason, when the
    // add-on cannot be started.
    bool Start(screen::User* user, std::string& error);
    // The add-on's menus as the screen shows them.
    std::vector<screen::MenuView> Menus() const { return HostMenuBar::MenusOf(menus_, kResModule); }
    // Puts the add-on's menus in front of the user until the user quits;
    // true when it quit.
    bool Serve(screen::User& user);
    // FreeData's code; the module is unloaded and the screen left empty.
    GSErrCode End();

    const AddonSession* Session() const { return session_.get(); }
    const MenuRegistry& Registry() const { return menus_; }
    // The language the add-on told the host its windows speak (the host's
    // when it told none).
    int Language() const;

private:
    std::string bundle_;
    MenuRegistry menus_;
    HostMenuBar bar_;
    Project project_;
    std::unique_ptr<AddonSession> session_;
};

// What the add-on left on the host's run loop after it ended: "" when
// nothing, else "2 timers and 1 descriptor watch".
std::string LeftOnRunLoop();

} // namespace orva::validate
