/*
 * Records a session as a script that can replay it, and writes the transcript as it goes. The
 * page's answers become steps at once, while acts on windows and menus stay pending until Confirm
 * writes them or Refused drops them. Requests nest on the stack awaits_, whose top entry holds
 * back text shown while the host waits, so that a wait step can be written before it. Nearly every
 * entry point therefore starts with Confirm or EndAwait, and that order must be kept.
 */
#include "SessionRecorder.hpp"

#include "dg/Dialog.hpp"
#include "platform/loop/Clock.hpp"
#include "resources/HostTexts.hpp"
#include "screen/Script.hpp"
#include "screen/TextDrawing.hpp"

#include <cmath>

namespace orva::web {

namespace {

// A replay's wait ends as soon as nothing is left to happen, so it may be
// generous: what came late in the session comes late in the replay too.
constexpr double kWaitMargin = 5.0;

double Now() {
    return Platform::Steady().Now();
}

const char* OpenedWord(screen::OpenRequest::Kind kind) {
    switch (kind) {
    case screen::OpenRequest::Kind::Document:
        return "document";
    case screen::OpenRequest::Kind::Folder:
        return "folder";
    case screen::OpenRequest::Kind::Address:
        return "address";
    }
    return "document";
}

} // namespace

SessionRecorder::SessionRecorder(std::ostream& transcript)
    : out_(transcript), header_(Text(HostText::WebScriptHeader)) {}

void SessionRecorder::Write(const std::string& text) {
    // Flushed each time, so that the transcript is complete up to here even if the host ends
    // abruptly.
    out_ << text;
    out_.flush();
}

void SessionRecorder::Step(const std::string& source) {
    // Numbered before the step is added: with three steps recorded, the next is firstLine_ + 3.
    Write(Format(HostText::ScriptStepLine, {std::to_string(firstLine_ + steps_.size()), source}) + "\n");
    steps_.push_back(source);
}

void SessionRecorder::Confirm() {
    for (const std::string& step : pending_)
        Step(step);
    pending_.clear();
}

void SessionRecorder::Show(const std::string& text) {
    Confirm();
    // Text that arrives during an await is held, because its wait step belongs before it and the
    // length of that wait is not known yet.
    if (!awaits_.empty() && awaits_.back().awaiting) {
        awaits_.back().held += text;
        awaits_.back().lastShown = Now();
        return;
    }
    Write(text);
}

void SessionRecorder::Opened(const screen::OpenRequest& request) {
    Show(screen::DrawOpenRequest(request));
    unchecked_.push_back(request);
}

std::string SessionRecorder::WaitStep() const {
    const Await& a = awaits_.back();
    // Begun at 10.0 and last shown at 12.3, the await took 2.3 seconds: rounded up to 3, plus the
    // margin, that gives "wait 8".
    return "wait " + std::to_string(static_cast<long>(std::ceil(a.lastShown - a.since) + kWaitMargin));
}

void SessionRecorder::EndAwait() {
    if (awaits_.empty() || !awaits_.back().awaiting)
        return;
    Await& a = awaits_.back();
    a.awaiting = false;
    // Nothing came while waiting, so a replay has nothing to wait for.
    if (a.held.empty())
        return;
    Step(WaitStep());
    const std::string held = std::move(a.held);
    a.held.clear();
    Write(held);
}

void SessionRecorder::CheckOpened() {
    // The openings seen since the last act become checks ahead of the next one; clearing the list
    // keeps each from being checked twice.
    for (const screen::OpenRequest& request : unchecked_)
        Step(std::string("expect opened ") + OpenedWord(request.kind) + " " +
             screen::ScriptText(request.target));
    unchecked_.clear();
}

void SessionRecorder::RequestBegins(bool keepsSubject) {
    Confirm();
    Await a;
    a.keepsSubject = keepsSubject;
    a.outerSubject = subject_;
    // A request inside an await closes the outer one first, writing what it held; resumes tells
    // RequestEnds to start it again.
    if (!awaits_.empty() && awaits_.back().awaiting) {
        EndAwait();
        a.resumes = true;
    }
    awaits_.push_back(a);
}

void SessionRecorder::RequestEnds() {
    if (awaits_.empty())
        return;
    const Await a = awaits_.back();
    awaits_.pop_back();
    if (a.keepsSubject)
        subject_ = a.outerSubject;
    if (a.resumes && !awaits_.empty()) {
        awaits_.back().awaiting = true;
        // Counted afresh, so the time spent in the inner request is not part of the next wait.
        awaits_.back().since = Now();
    }
}

void SessionRecorder::AwaitBegins() {
    Confirm();
    if (awaits_.empty())
        awaits_.emplace_back();
    Await& a = awaits_.back();
    if (a.awaiting)
        return; // the await goes on: the page's last message was not an answer
    a.awaiting = true;
    a.since = Now();
    a.lastShown = a.since;
    a.held.clear();
}

void SessionRecorder::Press(short button) {
    EndAwait();
    CheckOpened();
    Step("alert");
    Step("press " + std::to_string(button));
    // With no subject left, the next Act names its window again.
    subject_ = Subject{};
}

void SessionRecorder::Choose(const char* subject, const std::string& path, std::size_t filter,
                             std::size_t filters) {
    EndAwait();
    CheckOpened();
    Step(subject);
    // The filter is counted from 0 here and from 1 in the script: index 1 of 3 gives "filter 2".
    // With a single filter or none it is left out.
    Step("choose " + screen::ScriptText(path) + (filters > 1 ? " filter " + std::to_string(filter + 1) : ""));
    subject_ = Subject{};
}

void SessionRecorder::Cancel(const char* subject) {
    EndAwait();
    CheckOpened();
    Step(subject);
    Step("cancel");
    subject_ = Subject{};
}

void SessionRecorder::Replace(bool yes) {
    EndAwait();
    CheckOpened();
    Step(yes ? "replace yes" : "replace no");
}

void SessionRecorder::Act(const dg::Dialog& window, const std::string& step) {
    EndAwait();
    CheckOpened();
    // Saved before anything changes, so that Refused can put both back along with dropping the
    // steps.
    pendingSubject_ = subject_;
    pendingMenu_ = menu_;
    // "window N" names the modal window that asks, or the front window of
    // that resource while the host waits: the one the page acted on.
    if (subject_.window != window.Id()) {
        pending_.push_back("window " + std::to_string(window.ResourceNumber()));
        subject_.window = window.Id();
    }
    pending_.push_back(step);
}

void SessionRecorder::Pick(short menu, short item) {
    EndAwait();
    CheckOpened();
    pendingSubject_ = subject_;
    pendingMenu_ = menu_;
    if (menu_ != menu) {
        pending_.push_back("menu " + std::to_string(menu));
        menu_ = menu;
        // Another menu also ends the window's turn as subject, so a later Act writes its "window"
        // step anew.
        subject_ = Subject{};
    }
    pending_.push_back("pick " + std::to_string(item));
}

void SessionRecorder::Refused() {
    pending_.clear();
    subject_ = pendingSubject_;
    menu_ = pendingMenu_;
}

void SessionRecorder::Finished() {
    Confirm();
    EndAwait();
    Write(Text(HostText::ScriptFinished) + "\n");
}

std::string SessionRecorder::Script() const {
    std::string script = header_ + "\n\n";
    for (const std::string& step : steps_)
        script += step + "\n";
    // A wait still under way is added to the text only, not to steps_: the session goes on, and
    // EndAwait will record the final length.
    if (!awaits_.empty() && awaits_.back().awaiting && !awaits_.back().held.empty())
        script += WaitStep() + "\n";
    return script;
}

} // namespace orva::web
