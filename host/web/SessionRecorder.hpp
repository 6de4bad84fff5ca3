// A web session written down as a script, and the host's transcript as
// the replay of that script writes it: the same drawings (screen/TextDrawing),
// the same step lines, the same order. The page acts whenever the person
// clicks, while a script acts at once; so what happens while the page is
// awaited (a download's result, a timer's window) is held back, and comes out
// after a "wait" step, which is where a replay sees it.
//
// Steps name what they act on only when the script's subject changes, as a
// person writes a script: "window N" before the first click in a window,
// "menu N" before a pick from another menu; an alert, save or folder dialog
// answered in between leaves the subject as it was, as it does for a script.
#pragma once

#include "screen/Views.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace orva::dg {
class Dialog;
}

namespace orva::web {

class SessionRecorder {
public:
    explicit SessionRecorder(std::ostream& transcript);

    // What a script's transcript shows (a drawing, a notice): written, or
    // held back while the page is awaited.
    void Show(const std::string& text);
    // Something was handed over to be opened: shown, and checked by an
    // "expect opened" step before the next answer.
    void Opened(const screen::OpenRequest& request);

    // The host asks something of the page (a command, a modal window's
    // action, an alert's button, a dialog's answer); requests nest. While a
    // request is awaited, what is shown is held; it is written after a "wait"
    // step once the answer comes or another request begins within it.
    // keepsSubject: an alert or a file dialog, after which the steps are
    // about what they were about before it.
    void RequestBegins(bool keepsSubject);
    void RequestEnds();
    void AwaitBegins();

    // Answers, written at once after the wait and the checks they follow.
    // The modal alert, the save and folder dialogs keep the subject of the
    // steps around them.
    void Press(short button); // an alert's
    void Choose(const char* subject, const std::string& path, std::size_t filter, std::size_t filters);
    void Cancel(const char* subject); // "save" or "folder"
    void Replace(bool yes);

    // An action on a window or menu, which the host may still refuse: held
    // until the next thing is shown or asked (Confirm), or dropped with
    // what it named (Refused).
    void Act(const dg::Dialog& window, const std::string& step);
    void Pick(short menu, short item);
    void Refused();
    // The page quit: the script's end.
    void Finished();

    // The script so far: the header and every step taken, and a wait for
    // what is held back at this moment.
    std::string Script() const;

private:
    struct Subject {
        short window = 0; // dialog identifier, 0 for none
    };
    void Confirm();
    void Step(const std::string& source);
    // The await of the request on top ends: what it held comes out after a
    // "wait" step.
    void EndAwait();
    // "expect opened" for what was opened since the last answer.
    void CheckOpened();
    std::string WaitStep() const;
    void Write(const std::string& text);

    std::ostream& out_;
    std::string header_;
    std::vector<std::string> steps_;
    std::size_t firstLine_ = 3; // the header, an empty line, then the steps

    // The request being awaited, and those it interrupted.
    struct Await {
        bool keepsSubject = false;
        Subject outerSubject;
        bool resumes = false; // it interrupted its outer request's await
        bool awaiting = false;
        double since = 0.0;     // steady clock, when the await began
        double lastShown = 0.0; // when something held was last shown
        std::string held;
    };
    std::vector<Await> awaits_;

    // What the steps are about, as the script user keeps it.
    Subject subject_;
    short menu_ = 0; // the menu named last

    // An action not yet confirmed: its steps, and what to go back to.
    std::vector<std::string> pending_;
    Subject pendingSubject_;
    short pendingMenu_ = 0;
    std::vector<screen::OpenRequest> unchecked_;
};

} // namespace orva::web
