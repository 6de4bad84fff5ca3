// The person at a browser page: one more user at the host's screen, beside
// the terminal, the script and the test user. It is told what they are told
// (every window shown or changed, alerts, the save and folder dialogs, the
// replace question, what is opened) and sends it on to the page; it answers
// with the page's actions, which are the same actions as every user's. The
// run loop turns while it waits for the page, so downloads and timers go on
// and their changes reach the page at once.
//
// What the page does goes into the transcript as a script's replay writes
// it, and into the session's script (SessionRecorder), which the page saves.
#pragma once

#include "SessionRecorder.hpp"
#include "platform/loop/RunLoop.hpp"
#include "screen/User.hpp"

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orva::web {

class PageServer;
class ScreenState;

class WebUser : public screen::User {
public:
    // The page's own words, sent when it connects.
    WebUser(PageServer& server, ScreenState& state, SessionRecorder& recorder, nlohmann::json hello);
    ~WebUser() override;
    WebUser(const WebUser&) = delete;
    WebUser& operator=(const WebUser&) = delete;

    screen::Action NextAction(const screen::Screen& screen) override;
    void Refused(const screen::Action& action, const std::string& reason) override;
    short Alert(const screen::AlertView& alert) override;
    std::optional<screen::SaveChoice> Save(const screen::SaveDialogView& dialog) override;
    bool ConfirmReplace(const screen::ReplaceView& question) override;
    std::optional<IO::Location> ChooseFolder(const screen::FolderDialogView& dialog) override;
    // Tells the page and starts the desktop opener, as the terminal does.
    bool Open(const screen::OpenRequest& request) override;
    void WindowShown(const dg::Dialog& window) override;
    void WindowClosed(const dg::Dialog& window, short item) override;
    void Notice(const std::string& text) override;
    // A page that goes away may come back (a reload resumes the session):
    // the page never gives up; a signal ends the wait instead.
    bool HasGivenUp() const override { return false; }

private:
    class Request;
    // The page's next message for the request on top; null once a signal
    // has ended the host's wait.
    nlohmann::json Await();
    // What the server received: a page that connects is shown everything.
    void TakeInbox();
    void Send(const nlohmann::json& message);
    void SendScene();
    void SendState();
    void SendMenus(bool always);
    void Refuse(const std::string& reason);
    // The path the page chooses in the host's save or folder dialog (its
    // word in the script: "save", "folder"), with the index of its filter
    // among filters (0 without any), written down as a step; nothing when
    // it is cancelled or a signal ends the wait.
    std::optional<std::string> ChosenPath(const char* dialog, std::size_t filters, std::size_t& index);
    // An action on a window from the page's message, written down as a
    // step; nothing (the page told why) when it cannot be one.
    std::optional<screen::Action> WindowAction(const nlohmann::json& message);

    PageServer& server_;
    ScreenState& state_;
    SessionRecorder& recorder_;
    nlohmann::json hello_;
    Platform::RunLoop::SourceId source_ = 0;
    std::deque<nlohmann::json> messages_;
    // The host's own dialogs up (alert, replace question, save and folder
    // dialogs), innermost last, each with a key of its own; and whether the
    // request on top is one of them.
    std::vector<nlohmann::json> dialogs_;
    std::vector<bool> requestIsDialog_;
    long nextKey_ = 1;
    std::string menusSent_;  // to the page
    std::string menusDrawn_; // into the transcript
    bool typing_ = false;    // a typed text is being delivered
};

} // namespace orva::web
