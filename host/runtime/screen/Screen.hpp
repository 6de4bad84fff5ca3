// The screen of the host process: who sits at it (the user), the host's
// menus, and what is up on it. There is one, on the main thread.
#pragma once

#include "platform/loop/RunLoop.hpp"
#include "screen/MenuBar.hpp"

#include <csignal>
#include <functional>
#include <vector>

namespace orva::dg {
class Dialog;
}

namespace orva::screen {

class User;

class Screen {
public:
    static Screen& Get();

    // Not owned. With nobody at the screen every modal window closes at once
    // with no item.
    void SetUser(User* user) { user_ = user; }
    User* GetUser() const { return user_; }
    // The user while it may still be asked: null once it has given up, or
    // once the host is interrupted.
    User* AnsweringUser() const;

    // A flag that a signal handler sets when the host is to end (SIGINT,
    // SIGTERM, SIGHUP): from then on every wait ends, the user is asked
    // nothing more, modal windows close at once with no item so that the
    // command under way unwinds, and Serve returns, as after q. Not owned.
    void WatchInterruption(const volatile std::sig_atomic_t* flag) { interruption_ = flag; }
    bool Interrupted() const { return interruption_ != nullptr && *interruption_ != 0; }
    void SetMenuBar(MenuBar* bar) { menuBar_ = bar; }
    MenuBar* GetMenuBar() const { return menuBar_; }
    std::vector<MenuView> Menus() const;

    // The modal dialog waiting for input, or null when the host itself
    // waits for a command.
    const dg::Dialog* Asking() const;
    // Shown windows, front first.
    std::vector<const dg::Dialog*> Windows() const;
    // The front-most shown window of that dialog resource, or null.
    const dg::Dialog* FindWindow(short resourceNumber) const;

    // The run-loop mode to wait in: modal while a modal window is up.
    Platform::RunLoop::Modes LoopMode() const;
    // Turns the main run loop until done() holds or limitSeconds of real
    // time have passed, telling the user of windows that changed after each
    // turn. Stops at once when nothing is left that could fire, or when the
    // host is interrupted.
    enum class WaitEnd { Done, TimeUp, NothingLeft, Interrupted };
    WaitEnd Wait(const std::function<bool()>& done, double limitSeconds) const;

    // The host's front end: asks the user for commands (menu items, actions
    // on modeless windows) until the user quits or gives up, or the host is
    // interrupted. Returns true when the user quit without having given up.
    bool Serve();

private:
    User* user_ = nullptr;
    MenuBar* menuBar_ = nullptr;
    const volatile std::sig_atomic_t* interruption_ = nullptr;
};

} // namespace orva::screen
