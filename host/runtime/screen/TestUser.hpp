// The user of the C++ tests: a function per dialog resource answers each
// request of a modal window, and functions answer alerts, the save and
// folder dialogs and the host's own requests for a command. Everything shown
// is recorded, in order, for the test to look at. A request nobody answers
// is recorded as a problem and the user gives up, so that the run unwinds.
#pragma once

#include "screen/User.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orva::screen {

class TestUser : public User {
public:
    // Called each time a modal window of that resource waits for input.
    using WindowHandler = std::function<Action(const dg::Dialog& window)>;
    using HostHandler = std::function<Action(const Screen& screen)>;
    using AlertHandler = std::function<short(const AlertView& alert)>;
    using SaveHandler = std::function<std::optional<SaveChoice>(const SaveDialogView& dialog)>;
    using FolderHandler = std::function<std::optional<IO::Location>(const FolderDialogView& dialog)>;
    // Whether the save dialog replaces a file that is there.
    using ReplaceHandler = std::function<bool(const ReplaceView& question)>;
    // Whether a request to open something is handed over (all are, unless set).
    using OpenHandler = std::function<bool(const OpenRequest& request)>;

    struct Event {
        enum class Kind { Shown, Closed, Alert, Save, Replace, Folder, Refused, Notice, Open } kind;
        short resource = 0; // of the window, for Shown and Closed
        short item = 0;     // closing item, for Closed
        std::string text;   // alert's large text, dialog title, refusal, notice, what to open or replace
    };

    void OnWindow(short resource, WindowHandler handler) { windows_[resource] = std::move(handler); }
    void OnHost(HostHandler handler) { host_ = std::move(handler); }
    void OnAlert(AlertHandler handler) { alert_ = std::move(handler); }
    void OnSave(SaveHandler handler) { save_ = std::move(handler); }
    void OnReplace(ReplaceHandler handler) { replace_ = std::move(handler); }
    void OnFolder(FolderHandler handler) { folder_ = std::move(handler); }
    void OnOpen(OpenHandler handler) { open_ = std::move(handler); }

    const std::vector<Event>& Events() const { return events_; }
    const std::vector<AlertView>& Alerts() const { return alerts_; }
    const std::vector<SaveDialogView>& SaveDialogs() const { return saves_; }
    const std::vector<FolderDialogView>& FolderDialogs() const { return folders_; }
    // The requests to open something, in order; nothing is opened.
    const std::vector<OpenRequest>& Opened() const { return opened_; }
    // Requests nobody answered.
    const std::vector<std::string>& Problems() const { return problems_; }
    // Events of one kind, as "resource:item" for Closed and the text otherwise.
    std::vector<std::string> Log(Event::Kind kind) const;

    Action NextAction(const Screen& screen) override;
    void Refused(const Action& action, const std::string& reason) override;
    short Alert(const AlertView& alert) override;
    std::optional<SaveChoice> Save(const SaveDialogView& dialog) override;
    bool ConfirmReplace(const ReplaceView& question) override;
    std::optional<IO::Location> ChooseFolder(const FolderDialogView& dialog) override;
    bool Open(const OpenRequest& request) override;
    void WindowShown(const dg::Dialog& window) override;
    void WindowClosed(const dg::Dialog& window, short item) override;
    void Notice(const std::string& text) override;
    bool HasGivenUp() const override { return gaveUp_; }

private:
    void Problem(const std::string& what);

    std::map<short, WindowHandler> windows_;
    HostHandler host_;
    AlertHandler alert_;
    SaveHandler save_;
    ReplaceHandler replace_;
    FolderHandler folder_;
    OpenHandler open_;
    std::vector<Event> events_;
    std::vector<AlertView> alerts_;
    std::vector<SaveDialogView> saves_;
    std::vector<FolderDialogView> folders_;
    std::vector<OpenRequest> opened_;
    std::vector<std::string> problems_;
    bool gaveUp_ = false;
};

} // namespace orva::screen
