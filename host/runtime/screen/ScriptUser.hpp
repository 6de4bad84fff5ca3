// The user that plays a script (see Script.hpp and the README): each
// request of the host is met by the script's next steps, which check what
// is shown and say what to do. On anything unexpected the user fails with a
// message naming the script's line and what was seen instead, and gives
// up, so that the run unwinds and the host can end with a failure. A
// readable transcript of what was shown and done goes to the given stream.
//
// ${NAME} in a quoted text is expanded when its step is played; a variable
// the environment lacks fails that step. A wait ends as soon as a step
// nested in it has failed. Steps left after "quit" fail the run.
#pragma once

#include "screen/Screen.hpp"
#include "screen/Script.hpp"
#include "screen/User.hpp"

#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace orva::screen {

class ScriptUser : public User {
public:
    ScriptUser(Script script, std::ostream& transcript);

    bool Failed() const { return !failure_.empty(); }
    // "FILE:LINE: what was expected, and what was seen", in the host's language.
    const std::string& Failure() const { return failure_; }
    // Every step was played.
    bool Finished() const { return cursor_ >= script_.Steps().size(); }

    Action NextAction(const Screen& screen) override;
    void Refused(const Action& action, const std::string& reason) override;
    short Alert(const AlertView& alert) override;
    std::optional<SaveChoice> Save(const SaveDialogView& dialog) override;
    // Answered by a "replace yes" or "replace no" step.
    bool ConfirmReplace(const ReplaceView& question) override;
    std::optional<IO::Location> ChooseFolder(const FolderDialogView& dialog) override;
    // Writes the request into the transcript and keeps it for the script's
    // "expect opened" steps; nothing is opened.
    bool Open(const OpenRequest& request) override;
    void WindowShown(const dg::Dialog& window) override;
    void WindowClosed(const dg::Dialog& window, short item) override;
    void Notice(const std::string& text) override;
    // A step failed, or the transcript could not be written.
    bool HasGivenUp() const override { return Failed() || transcriptLost_; }

private:
    // What the host asked for, and so what is up on the screen.
    enum class Asked { Window, Host, Alert, Save, Replace, Folder };
    struct Subject {
        enum class Kind { None, Window, Menu, Alert, Save, Folder } kind = Kind::None;
        short window = 0; // dialog identifier
        short menu = 0;   // menu number
    };
    // What the steps are about, and the alert or file dialog being answered.
    // An alert or file dialog that comes up while a step is under way (a
    // wait, a pick, a click) is answered by the steps that follow; once it is
    // answered the steps are about what they were about before.
    struct Context {
        Subject subject;
        const AlertView* alert = nullptr;
        const SaveDialogView* save = nullptr;
        const ReplaceView* replace = nullptr;
        const FolderDialogView* folder = nullptr;
    };
    class NestedContext;
    // An action handed to the host, and the step it came from: a refusal
    // names that step's line, even when windows opened and closed in between.
    struct HandedOut {
        Action action;
        const ScriptStep* step;
    };

    // The script's position is one cursor, shared by every request of the
    // host however they nest: a step is taken (written to the transcript and
    // passed) when it begins, so a request that comes while it is under way
    // gets the steps after it, and no step is played twice or skipped.
    const ScriptStep* Peek() const { return Finished() ? nullptr : &script_.Steps()[cursor_]; }
    const ScriptStep& Take();

    // Takes and plays the steps that are not an answer to the request (names,
    // checks, waits); false when one failed. Then Peek() is the caller's to
    // answer, or the script has ended.
    bool Play(Asked asked, const Screen& screen);
    bool PlaySubject(const ScriptStep& step, Asked asked, const Screen& screen);
    bool PlayWait(const ScriptStep& step, Asked asked, const Screen& screen);
    bool Check(const ScriptStep& step, const Screen& screen);
    bool CheckWindow(const ScriptStep& step, const dg::Dialog& window);
    bool CheckMenu(const ScriptStep& step, const MenuView& menu);
    bool CheckAlert(const ScriptStep& step);
    bool CheckFileDialog(const ScriptStep& step);
    bool CheckOpened(const ScriptStep& step);
    Action HandOut(const ScriptStep& step, Action action);
    // The host may end: every step must have been played.
    Action Quit(const ScriptStep* quit, const Screen& screen);
    bool Fail(const ScriptStep* step, const std::string& message);
    std::string Situation(Asked asked, const Screen& screen) const;
    std::string SubjectName() const;
    std::string Expand(const ScriptStep& step, const std::string& text, bool& ok);
    void Log(const std::string& text);

    Script script_;
    std::ostream& out_;
    std::size_t cursor_ = 0; // the next step to take
    Context context_;
    short menu_ = 0; // the menu last named: what "pick" picks from
    std::vector<HandedOut> handedOut_;
    std::deque<OpenRequest> opened_; // requests no "expect opened" step has looked at yet
    std::string menusDrawn_;         // the menus as the transcript last showed them
    std::string failure_;
    bool transcriptLost_ = false;
};

} // namespace orva::screen
