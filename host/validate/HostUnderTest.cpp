/*
 * Joins one add-on session to the screen, which the whole process shares. Start and Serve put the
 * user and the menu bar on it, and End takes them off, so two hosts must not be in use at once.
 */
#include "HostUnderTest.hpp"

#include "dg/DialogManager.hpp"
#include "platform/loop/RunLoop.hpp"
#include "screen/Screen.hpp"

namespace orva::validate {

HostUnderTest::~HostUnderTest() {
    End();
}

bool HostUnderTest::Start(screen::User* user, std::string& error) {
    screen::Screen& screen = screen::Screen::Get();
    screen.SetUser(user);
    screen.SetMenuBar(&bar_);
    // When this fails, the screen still holds the user and the bar until End, or the destructor,
    // clears them.
    session_ = AddonSession::Start(bundle_, APIAppl_Host, kResModule, menus_, error, &project_);
    return session_ != nullptr;
}

bool HostUnderTest::Serve(screen::User& user) {
    screen::Screen& screen = screen::Screen::Get();
    screen.SetUser(&user);
    screen.SetMenuBar(&bar_);
    return screen.Serve();
}

// May be called again: without a session it only clears the screen and answers NoError.
GSErrCode HostUnderTest::End() {
    GSErrCode result = NoError;
    if (session_ != nullptr) {
        // The user is still at the screen here, to answer what FreeData may show.
        result = session_->End();
        session_.reset();
    }
    screen::Screen& screen = screen::Screen::Get();
    screen.SetUser(nullptr);
    screen.SetMenuBar(nullptr);
    return result;
}

int HostUnderTest::Language() const {
    return dg::DialogManager::Get().Resources().Language(kResModule);
}

std::string LeftOnRunLoop() {
    const Platform::RunLoop::Scheduled left =
        Platform::RunLoop::Main().ScheduledIn(Platform::RunLoop::kCommonModes);
    std::string text;
    if (left.timers > 0)
        text = std::to_string(left.timers) + (left.timers == 1 ? " timer" : " timers");
    if (left.sources > 0)
        text += (text.empty() ? "" : " and ") + std::to_string(left.sources) +
                (left.sources == 1 ? " descriptor watch" : " descriptor watches");
    return text;
}

} // namespace orva::validate
