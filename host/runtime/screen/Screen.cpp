/*
 * Turns the main run loop while the host waits, and hands each of the user's actions to the menu
 * bar or the dialog manager. The windows are asked of the dialog manager afresh on every call, so
 * no copy here can go stale. Both the serving loop and the waits test for interruption on each
 * pass.
 */
#include "screen/Screen.hpp"

#include "dg/DialogManager.hpp"
#include "resources/HostTexts.hpp"
#include "screen/User.hpp"

namespace orva::screen {

Screen& Screen::Get() {
    static Screen screen;
    return screen;
}

User* Screen::AnsweringUser() const {
    return user_ != nullptr && !user_->HasGivenUp() && !Interrupted() ? user_ : nullptr;
}

std::vector<MenuView> Screen::Menus() const {
    return menuBar_ != nullptr ? menuBar_->Menus() : std::vector<MenuView>();
}

const dg::Dialog* Screen::Asking() const {
    return dg::DialogManager::Get().TopModal();
}

std::vector<const dg::Dialog*> Screen::Windows() const {
    return dg::DialogManager::Get().ShownWindows();
}

const dg::Dialog* Screen::FindWindow(short resourceNumber) const {
    for (const dg::Dialog* window : Windows())
        if (window->ResourceNumber() == resourceNumber)
            return window;
    return nullptr;
}

Platform::RunLoop::Modes Screen::LoopMode() const {
    return dg::DialogManager::Get().ModalWindowUp() ? Platform::RunLoop::kModalMode
                                                    : Platform::RunLoop::kDefaultMode;
}

Screen::WaitEnd Screen::Wait(const std::function<bool()>& done, double limitSeconds) const {
    Platform::RunLoop& loop = Platform::RunLoop::Main();
    // The deadline is fixed once, so turns that return early do not lengthen the wait: with a
    // limit of 5 seconds and 2 already gone, the next turn gets 3.
    const double deadline = Platform::Steady().Now() + limitSeconds;
    while (!done()) {
        // Tested after done(), so a condition that already holds gives Done even when the host is
        // interrupted.
        if (Interrupted())
            return WaitEnd::Interrupted;
        const double left = deadline - Platform::Steady().Now();
        if (left <= 0.0)
            return WaitEnd::TimeUp;
        // The mode is worked out anew for each turn, since a callback may have opened or closed a
        // modal window.
        const auto result = loop.RunOnce(left, LoopMode());
        dg::DialogManager::Get().Flush(false);
        // The last turn may itself have met the condition, so done() is asked once more before the
        // wait counts as fruitless.
        if (result == Platform::RunLoop::RunResult::Finished)
            return done() ? WaitEnd::Done : Interrupted() ? WaitEnd::Interrupted : WaitEnd::NothingLeft;
    }
    return WaitEnd::Done;
}

bool Screen::Serve() {
    dg::DialogManager& manager = dg::DialogManager::Get();
    while (AnsweringUser() != nullptr) {
        manager.Flush(true);
        const Action action = user_->NextAction(*this);
        std::string reason;
        switch (action.kind) {
        case Action::Kind::Quit:
            return !user_->HasGivenUp();
        case Action::Kind::GiveUp:
            return false;
        case Action::Kind::PickMenu:
            if (menuBar_ == nullptr)
                user_->Refused(action, Text(HostText::NoMenus));
            else if (!menuBar_->Pick(action.menu, action.item, reason))
                user_->Refused(action, reason);
            break;
        default:
            if (!manager.Deliver(action, reason))
                user_->Refused(action, reason);
            break;
        }
    }
    return false;
}

} // namespace orva::screen
