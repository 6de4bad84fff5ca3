/*
 * Plays the user by passing each request to the function a test registered for it and recording
 * what was shown. A request is put into the events before its handler runs, so the log holds it
 * even when nobody answers. Where an answer is required and no handler is set, Problem notes the
 * request and sets gaveUp_, and the caller gets the answer that stands for giving up or
 * cancelling.
 */
#include "screen/TestUser.hpp"

#include "dg/Dialog.hpp"
#include "screen/Screen.hpp"

namespace orva::screen {

void TestUser::Problem(const std::string& what) {
    problems_.push_back(what);
    // Nothing in the class sets this back: one unanswered request ends the whole run.
    gaveUp_ = true;
}

// Closed gives the resource and item, such as "32500:1", Shown the resource alone, other kinds the
// stored text.
std::vector<std::string> TestUser::Log(Event::Kind kind) const {
    std::vector<std::string> log;
    for (const Event& e : events_)
        if (e.kind == kind)
            log.push_back(kind == Event::Kind::Closed
                              ? std::to_string(e.resource) + ":" + std::to_string(e.item)
                          : kind == Event::Kind::Shown ? std::to_string(e.resource)
                                                       : e.text);
    return log;
}

// A modal window comes before the host: while one is asking, host_ is not called.
Action TestUser::NextAction(const Screen& screen) {
    if (const dg::Dialog* window = screen.Asking()) {
        auto handler = windows_.find(window->ResourceNumber());
        if (handler == windows_.end()) {
            Problem("no answer for window " + std::to_string(window->ResourceNumber()));
            return Action::GiveUp();
        }
        return handler->second(*window);
    }
    // No host handler counts as a wish to quit, not as a problem, so a test may leave it out.
    if (!host_)
        return Action::Quit();
    return host_(screen);
}

void TestUser::Refused(const Action&, const std::string& reason) {
    events_.push_back({Event::Kind::Refused, 0, 0, reason});
}

short TestUser::Alert(const AlertView& alert) {
    alerts_.push_back(alert);
    events_.push_back({Event::Kind::Alert, 0, 0, alert.largeText.ToUTF8()});
    if (!alert_) {
        Problem("no answer for the alert \"" + alert.largeText.ToUTF8() + "\"");
        // No button has the number 0; it tells the caller that the user gives up.
        return 0;
    }
    return alert_(alert);
}

std::optional<SaveChoice> TestUser::Save(const SaveDialogView& dialog) {
    saves_.push_back(dialog);
    events_.push_back({Event::Kind::Save, 0, 0, dialog.title.ToUTF8()});
    if (!save_) {
        Problem("no answer for the save dialog");
        return std::nullopt;
    }
    return save_(dialog);
}

bool TestUser::ConfirmReplace(const ReplaceView& question) {
    GS::UniString path;
    question.file.ToPath(&path);
    events_.push_back({Event::Kind::Replace, 0, 0, path.ToUTF8()});
    if (!replace_) {
        Problem("no answer for the question whether to replace " + path.ToUTF8());
        return false;
    }
    return replace_(question);
}

std::optional<IO::Location> TestUser::ChooseFolder(const FolderDialogView& dialog) {
    folders_.push_back(dialog);
    events_.push_back({Event::Kind::Folder, 0, 0, dialog.title.ToUTF8()});
    if (!folder_) {
        Problem("no answer for the folder dialog");
        return std::nullopt;
    }
    return folder_(dialog);
}

bool TestUser::Open(const OpenRequest& request) {
    opened_.push_back(request);
    events_.push_back({Event::Kind::Open, 0, 0, request.target});
    // Without a handler the request counts as handed over, and no problem is noted.
    return open_ ? open_(request) : true;
}

void TestUser::WindowShown(const dg::Dialog& window) {
    events_.push_back({Event::Kind::Shown, window.ResourceNumber(), 0, window.Title().ToUTF8()});
}

void TestUser::WindowClosed(const dg::Dialog& window, short item) {
    events_.push_back({Event::Kind::Closed, window.ResourceNumber(), item, window.Title().ToUTF8()});
}

void TestUser::Notice(const std::string& text) {
    events_.push_back({Event::Kind::Notice, 0, 0, text});
}

} // namespace orva::screen
