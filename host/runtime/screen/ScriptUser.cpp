/*
 * Plays a script against the running host in place of a person and keeps a transcript of the steps
 * taken, what came up and what failed. One cursor runs through the steps. NextAction and the
 * questions Alert, Save, ConfirmReplace and ChooseFolder all first let Play work through the
 * subject, expect and wait steps, and then read the step it stopped at as their answer. context_
 * holds what the steps are about and the view being answered, and each question puts it back when
 * it returns. The first failure is the one kept, and from then on the questions return their
 * refusing answer without playing further steps.
 */
#include "screen/ScriptUser.hpp"

#include "dg/DialogManager.hpp"
#include "resources/HostTexts.hpp"
#include "screen/Screen.hpp"
#include "screen/TextDrawing.hpp"
#include "screen/TypedPath.hpp"
#include "screen/WindowNames.hpp"

#include <cstdlib>
#include <unistd.h>

namespace orva::screen {

namespace {

using Verb = ScriptStep::Verb;
using Property = ScriptStep::Property;
using State = ScriptStep::State;

// For texts shown inside messages: converts to UTF-8 and quotes, so that an empty text or one with
// spaces at its ends still shows.
std::string Q(const GS::UniString& text) {
    return Quoted(text.ToUTF8());
}

std::string StateWord(State state) {
    switch (state) {
    case State::Shown:
        return Text(HostText::StateWordShown);
    case State::Hidden:
        return Text(HostText::StateWordHidden);
    case State::Enabled:
        return Text(HostText::StateWordEnabled);
    case State::Disabled:
        return Text(HostText::StateWordDisabled);
    case State::Checked:
        return Text(HostText::StateWordChecked);
    case State::Unchecked:
        return Text(HostText::StateWordUnchecked);
    }
    // Reached only by a value outside the enumeration, since each named state returns above.
    return std::string();
}

std::string MenuName(const MenuView& menu) {
    return Format(HostText::MenuName, {std::to_string(menu.number), menu.title.ToUTF8()});
}

// For row properties the step's second number is the row and its first the list item: row 3 of
// item 5 has second 3 and number 5, and the message takes the row first.
std::string RowName(const ScriptStep& step) {
    return Format(HostText::ScriptWhatRow, {std::to_string(step.second), std::to_string(step.number)});
}

// std::to_string writes six decimals, so the zeros at the end are cut and then a point left bare:
// 1.5 goes from "1.500000" to "1.5", and 2 from "2.000000" through "2." to "2". The point stops
// the cut, so the zeros of a whole number such as 10 stay.
std::string Seconds(double seconds) {
    std::string s = std::to_string(seconds);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// The path's bytes are read as UTF-8, which is how script texts and expanded variables are handled
// here.
IO::Location LocationOf(const std::string& path) {
    return IO::Location(GS::UniString(path.c_str(), GS::CC_UTF8));
}

} // namespace

// The script is taken over, while the transcript stays the caller's stream and has to outlive this
// object.
ScriptUser::ScriptUser(Script script, std::ostream& transcript)
    : script_(std::move(script)), out_(transcript) {}

// Flushes after each text, so that the transcript is complete up to the last step even if the
// process ends abruptly. The flush also brings out a write error that buffering would hide, which
// the test of the stream below relies on.
void ScriptUser::Log(const std::string& text) {
    out_ << text;
    out_.flush();
    // A transcript that can no longer be written is a run nobody can follow:
    // the script goes no further.
    if (!out_)
        transcriptLost_ = true;
}

// Moves the cursor on and writes the step to the transcript as it stands in the script, with
// ${NAME} not expanded. Call it only when Peek() has returned a step, as the index is not checked.
// The reference points into script_ and stays good after the cursor has moved, so callers go on
// using a step they have taken.
const ScriptStep& ScriptUser::Take() {
    const ScriptStep& step = script_.Steps()[cursor_++];
    Log(Format(HostText::ScriptStepLine, {std::to_string(step.line), step.source}) + "\n");
    return step;
}

// Records a failure and returns false, so that a check can end with "return Fail(...)". Only the
// first failure counts: what goes wrong after it is mostly its consequence and would hide the
// cause.
bool ScriptUser::Fail(const ScriptStep* step, const std::string& message) {
    if (Failed())
        return false;
    // With no step to blame, as when the script ends too early, the last step gives the line. Only
    // an empty script leaves the line out.
    if (step == nullptr && !script_.Steps().empty())
        step = &script_.Steps().back();
    failure_ =
        script_.Name() + ":" + (step != nullptr ? std::to_string(step->line) + ":" : "") + " " + message;
    Log(Format(HostText::ScriptFailedLine, {failure_}) + "\n");
    return false;
}

// Words what the host is waiting for, to complete a failure message. The case must match what is
// really pending: Window needs screen.Asking() to be set, and the others read the view pointer in
// context_ that the matching question method sets before it calls Play.
std::string ScriptUser::Situation(Asked asked, const Screen& screen) const {
    switch (asked) {
    case Asked::Window:
        return Format(HostText::SeenModalWaiting, {WindowName(*screen.Asking())});
    case Asked::Alert:
        return Format(HostText::SeenAlert, {Q(context_.alert->largeText)});
    case Asked::Save:
        return Format(HostText::SeenSave, {Q(context_.save->title)});
    case Asked::Replace: {
        GS::UniString path;
        context_.replace->file.ToPath(&path);
        return Format(HostText::SeenReplace, {Q(path)});
    }
    case Asked::Folder:
        return Format(HostText::SeenFolder, {Q(context_.folder->title)});
    case Asked::Host:
        break;
    }
    // With nothing asking, the open windows are listed, separated by commas, so that the message
    // shows what the script could have turned to.
    std::string windows;
    for (const dg::Dialog* window : screen.Windows())
        windows += (windows.empty() ? "" : ", ") + WindowName(*window);
    return windows.empty() ? Text(HostText::SeenHostWaiting)
                           : Format(HostText::SeenHostWaitingWith, {windows});
}

std::string ScriptUser::SubjectName() const {
    switch (context_.subject.kind) {
    case Subject::Kind::Window: {
        // The subject keeps a window's id and not a pointer, since the window may close between
        // two steps. Looking it up each time turns a closed window into a wording instead of a
        // dangling pointer.
        const dg::Dialog* window = dg::DialogManager::Get().Find(context_.subject.window);
        return window != nullptr ? WindowName(*window) : Text(HostText::SubjectClosedWindow);
    }
    case Subject::Kind::Menu:
        return Format(HostText::SubjectMenu, {std::to_string(context_.subject.menu)});
    case Subject::Kind::Alert:
        return Text(HostText::SubjectAlert);
    case Subject::Kind::Save:
        return Text(HostText::SubjectSave);
    case Subject::Kind::Folder:
        return Text(HostText::SubjectFolder);
    case Subject::Kind::None:
        break;
    }
    return Text(HostText::SubjectNone);
}

// Replaces each ${NAME} by the variable's value and sets ok. On failure it has already called Fail
// and returns an empty text, so callers must test ok and not the text, which may rightly be empty.
std::string ScriptUser::Expand(const ScriptStep& step, const std::string& text, bool& ok) {
    std::string out;
    ok = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "$${" is "${" itself, so that a script can say it.
        if (text.compare(i, 3, "$${") == 0) {
            // For "$${A}" this writes "${" and skips to the "A", so the result is "${A}". Without
            // this case the second "$" would start a variable.
            out += "${";
            i += 2;
            continue;
        }
        if (text.compare(i, 2, "${") != 0) {
            out += text[i];
            continue;
        }
        // In "a${HOME}b" the "$" is at 1 and the brace at 7, so the name is the 4 characters from
        // 3. A missing brace gives an empty name, which fails below just as "${}" does.
        const std::size_t end = text.find('}', i);
        const std::string name = end == std::string::npos ? std::string() : text.substr(i + 2, end - i - 2);
        // A variable that is set but empty gives an empty text and is no failure; only one that is
        // not set fails.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value == nullptr) {
            ok = Fail(&step,
                      Format(HostText::ScriptUnknownVariable,
                             {text.substr(i, end == std::string::npos ? std::string::npos : end - i + 1)}));
            return std::string();
        }
        out += value;
        // Goes on after the closing brace. The value itself is not looked through again, so a "${"
        // inside it stays as it is.
        i = end;
    }
    return out;
}

// Makes a window, an open question or a menu the subject of the next steps. The subject changes
// only on success. An alert, save or folder step succeeds only while that very question is open,
// so it also checks that the question came up.
bool ScriptUser::PlaySubject(const ScriptStep& step, Asked asked, const Screen& screen) {
    switch (step.verb) {
    case Verb::Window: {
        const dg::Dialog* window = nullptr;
        // While a modal window asks, only that window can be named; with the host waiting, any
        // window found by its number can. During an alert or file dialog neither branch applies
        // and the step fails.
        if (asked == Asked::Window && screen.Asking()->ResourceNumber() == step.number)
            window = screen.Asking();
        else if (asked == Asked::Host)
            window = screen.FindWindow(static_cast<short>(step.number));
        if (window == nullptr)
            return Fail(&step, Format(HostText::ScriptExpectedWindow,
                                      {std::to_string(step.number), Situation(asked, screen)}));
        context_.subject = Subject{Subject::Kind::Window, window->Id(), 0};
        return true;
    }
    case Verb::Alert:
    case Verb::Save:
    case Verb::Folder: {
        const Asked wanted = step.verb == Verb::Alert  ? Asked::Alert
                             : step.verb == Verb::Save ? Asked::Save
                                                       : Asked::Folder;
        if (asked != wanted) {
            const HostText message = step.verb == Verb::Alert  ? HostText::ScriptExpectedAlert
                                     : step.verb == Verb::Save ? HostText::ScriptExpectedSave
                                                               : HostText::ScriptExpectedFolder;
            return Fail(&step, Format(message, {Situation(asked, screen)}));
        }
        // Only the kind changes. The view itself was put into context_ by the question method that
        // is now playing, so there is nothing else to look up.
        context_.subject.kind = step.verb == Verb::Alert  ? Subject::Kind::Alert
                                : step.verb == Verb::Save ? Subject::Kind::Save
                                                          : Subject::Kind::Folder;
        return true;
    }
    default: {
        // The remaining subject verb is Menu. It does not depend on what is being asked, so a menu
        // can also be looked at while a question is open.
        bool expanded = true;
        const std::string title = Expand(step, step.text, expanded);
        if (!expanded)
            return false;
        // Points into the local list of menus below, so only the number is kept beyond this block.
        // The loop does not stop at a match: of two menus with the same title the later one is
        // taken.
        const MenuView* found = nullptr;
        const std::vector<MenuView> menus = screen.Menus();
        for (const MenuView& menu : menus)
            if (step.hasText ? menu.title.ToUTF8() == title : menu.number == step.number)
                found = &menu;
        if (found == nullptr)
            return Fail(&step, Format(HostText::ScriptNoSuchMenu,
                                      {step.hasText ? Quoted(title) : std::to_string(step.number)}));
        context_.subject = Subject{Subject::Kind::Menu, 0, found->number};
        // Kept beside the subject for the pick step. It is not part of context_, so it survives a
        // later change of subject and the end of a nested question.
        menu_ = found->number;
        return true;
    }
    }
}

// Plays the steps that need no answer from the host and stops before the first one that does. True
// means the cursor stands at such a step or at the end of the script, which the caller tells apart
// with Peek(); false means the caller must give up.
bool ScriptUser::Play(Asked asked, const Screen& screen) {
    for (;;) {
        // An interrupted host plays no further step, and none failed.
        if (Failed() || screen.Interrupted())
            return false;
        // Looked up anew on each round, because a wait step can let nested questions use up
        // several steps before it returns.
        const ScriptStep* step = Peek();
        if (step == nullptr)
            return true;
        switch (step->verb) {
        case Verb::Window:
        case Verb::Alert:
        case Verb::Save:
        case Verb::Folder:
        case Verb::Menu:
            if (!PlaySubject(Take(), asked, screen))
                return false;
            break;
        case Verb::Expect:
            if (!Check(Take(), screen))
                return false;
            break;
        case Verb::Wait:
        case Verb::WaitWindow:
        case Verb::WaitClosed:
            if (!PlayWait(Take(), asked, screen))
                return false;
            break;
        // An action or an answer is left untaken, since only the caller knows whether it fits what
        // is being asked.
        default:
            return true;
        }
    }
}

// Lets the run loop turn until the condition holds or the time is up. The steps that follow may be
// played inside this call, so the cursor can be further on when it returns.
bool ScriptUser::PlayWait(const ScriptStep& step, Asked asked, const Screen& screen) {
    using End = Screen::WaitEnd;
    // Whatever comes up while the loop turns is answered by the steps after
    // this one; once one of them has failed there is nothing left to wait for.
    const short number = static_cast<short>(step.number);
    // A plain wait has only this condition, so it runs its full time unless a nested step fails.
    std::function<bool()> done = [this] { return Failed(); };
    // The conditions refer to locals of this method, which is sound because Wait is called and
    // finished within it.
    if (step.verb == Verb::WaitWindow)
        done = [&] { return Failed() || screen.FindWindow(number) != nullptr; };
    else if (step.verb == Verb::WaitClosed)
        done = [&] { return Failed() || screen.FindWindow(number) == nullptr; };
    const End end = screen.Wait(done, step.seconds);
    // A failure from a nested step is already recorded, and an interruption is no failure, so
    // neither adds a message here.
    if (Failed() || end == End::Interrupted)
        return false;
    if (step.verb == Verb::Wait)
        return true;
    if (end == End::Done) {
        // The window that appeared becomes the subject, so the steps after "wait window N" can act
        // on it without a "window N" between them. The end was Done without a failure, so the
        // condition had found the window.
        if (step.verb == Verb::WaitWindow)
            context_.subject = Subject{Subject::Kind::Window, screen.FindWindow(number)->Id(), 0};
        return true;
    }
    // Time running out is worded as "did not", any other remaining end as "cannot", so the reader
    // sees whether a longer wait could help.
    const bool appear = step.verb == Verb::WaitWindow;
    const HostText message =
        end == End::TimeUp
            ? (appear ? HostText::ScriptWindowDidNotAppear : HostText::ScriptWindowDidNotClose)
            : (appear ? HostText::ScriptWindowCannotAppear : HostText::ScriptWindowCannotClose);
    return Fail(&step, Format(message, {std::to_string(step.number), Seconds(step.seconds),
                                        Situation(asked, screen)}));
}

// Sends an expectation to the check that fits. Properties that belong to one kind of subject are
// sorted out first; the rest mean different things for a window and a menu and go by the current
// subject.
bool ScriptUser::Check(const ScriptStep& written, const Screen& screen) {
    // Every quoted text of a script may name the environment's variables.
    ScriptStep step = written;
    bool expanded = true;
    step.text = Expand(written, written.text, expanded);
    if (!expanded)
        return false;
    auto wrong = [&](HostText needed) {
        return Fail(&step, Format(HostText::ScriptWrongSubject, {Text(needed), SubjectName()}));
    };
    switch (step.property) {
    case Property::Opened:
        return CheckOpened(step);
    case Property::NoWindow:
        if (const dg::Dialog* window = screen.FindWindow(static_cast<short>(step.number)))
            return Fail(
                &step, Format(HostText::ScriptStillOpen, {std::to_string(step.number), WindowName(*window)}));
        return true;
    case Property::AlertText:
    case Property::AlertContains:
    case Property::AlertSmall:
    case Property::AlertButton:
    case Property::AlertButtons:
        // The subject alone is not enough: the view pointer must be there too, as CheckAlert reads
        // it without a test. The file dialog properties below follow the same rule.
        return context_.subject.kind == Subject::Kind::Alert && context_.alert != nullptr
                   ? CheckAlert(step)
                   : wrong(HostText::NeedAlert);
    case Property::SaveName:
    case Property::Filters:
    case Property::Filter:
        return context_.subject.kind == Subject::Kind::Save && context_.save != nullptr
                   ? CheckFileDialog(step)
                   : wrong(HostText::NeedSave);
    // Both file dialogs have a folder, while the name and the filters above belong to the save
    // dialog alone.
    case Property::Folder:
        return (context_.subject.kind == Subject::Kind::Save && context_.save != nullptr) ||
                       (context_.subject.kind == Subject::Kind::Folder && context_.folder != nullptr)
                   ? CheckFileDialog(step)
                   : wrong(HostText::NeedFileDialog);
    default:
        break;
    }
    switch (context_.subject.kind) {
    case Subject::Kind::Window: {
        const dg::Dialog* window = dg::DialogManager::Get().Find(context_.subject.window);
        if (window == nullptr)
            return Fail(&step, Text(HostText::ScriptSubjectClosed));
        return CheckWindow(step, *window);
    }
    case Subject::Kind::Menu: {
        // The menus are fetched again for each check, so an expectation sees their present state
        // and not the one at the time of the menu step.
        const std::vector<MenuView> menus = screen.Menus();
        for (const MenuView& menu : menus)
            if (menu.number == context_.subject.menu)
                return CheckMenu(step, menu);
        return Fail(&step, Format(HostText::ScriptNoSuchMenu, {std::to_string(context_.subject.menu)}));
    }
    case Subject::Kind::Alert:
        if (step.property == Property::Title && context_.alert != nullptr)
            return CheckAlert(step);
        break;
    case Subject::Kind::Save:
    case Subject::Kind::Folder:
        if (step.property == Property::Title && (context_.save != nullptr || context_.folder != nullptr))
            return CheckFileDialog(step);
        break;
    case Subject::Kind::None:
        break;
    }
    // The four properties named here are those that both CheckWindow and CheckMenu answer, so the
    // message offers either subject.
    return wrong(step.property == Property::ItemText || step.property == Property::ItemContains ||
                         step.property == Property::ItemState || step.property == Property::Title
                     ? HostText::NeedWindowOrMenu
                     : HostText::NeedWindow);
}

namespace {
// Compares and, on a difference, words the failure.
bool SameText(const std::string& what, const std::string& expected, const std::string& seen,
              std::string& problem) {
    if (expected == seen)
        return true;
    // The callers write "SameText(...) || Fail(&step, problem)". The right side runs only after a
    // difference, when problem has been filled in.
    problem = Format(HostText::ScriptExpectedText, {what, Quoted(expected), Quoted(seen)});
    return false;
}
// As SameText, but for numbers and state words, which the message shows without quotes.
bool SameValue(const std::string& what, const std::string& expected, const std::string& seen,
               std::string& problem) {
    if (expected == seen)
        return true;
    problem = Format(HostText::ScriptExpectedValue, {what, expected, seen});
    return false;
}
bool Contains(const std::string& what, const std::string& part, const std::string& seen,
              std::string& problem) {
    // An empty part is found in any text, so expecting one always passes.
    if (seen.find(part) != std::string::npos)
        return true;
    problem = Format(HostText::ScriptExpectedContains, {what, Quoted(part), Quoted(seen)});
    return false;
}
} // namespace

// Works in three stages: properties of the window itself, then those of an item, which must exist,
// then those of a list, which need the item to be one. Each stage may rely on what the one before
// has made sure of.
bool ScriptUser::CheckWindow(const ScriptStep& step, const dg::Dialog& window) {
    std::string problem;
    const std::string itemName = Format(HostText::ScriptWhatItem, {std::to_string(step.number)});
    switch (step.property) {
    case Property::Title:
        return SameText(Text(HostText::ScriptWhatTitle), step.text, window.Title().ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::Size:
        return SameValue(Text(HostText::ScriptWhatSize),
                         std::to_string(step.number) + " × " + std::to_string(step.second),
                         std::to_string(window.Width()) + " × " + std::to_string(window.Height()), problem) ||
               Fail(&step, problem);
    case Property::Focus: {
        // Any negative item means that nothing has the focus, so an expected -1 is shown as the
        // word for none. Rows and choices further down use 0 for that instead.
        auto name = [](long item) { return item < 0 ? Text(HostText::ScriptNone) : std::to_string(item); };
        return SameValue(Text(HostText::ScriptWhatFocus), name(step.number), name(window.Focus()), problem) ||
               Fail(&step, problem);
    }
    default:
        break;
    }
    const dg::DialogItem* item = window.FindItem(static_cast<short>(step.number));
    if (item == nullptr)
        return Fail(&step, Format(HostText::NoSuchItem, {WindowName(window), std::to_string(step.number)}));
    switch (step.property) {
    case Property::ItemText:
        return SameText(itemName, step.text, item->text.ToUTF8(), problem) || Fail(&step, problem);
    case Property::ItemContains:
        return Contains(itemName, step.text, item->text.ToUTF8(), problem) || Fail(&step, problem);
    case Property::ItemState: {
        if (step.state == State::Checked || step.state == State::Unchecked) {
            // Only check boxes and radio buttons have a mark, so asking for one elsewhere is
            // reported as a mistake in the step rather than as "unchecked".
            if (item->kind != dg::ItemKind::CheckBox && item->kind != dg::ItemKind::Radio)
                return Fail(&step, Format(HostText::ScriptNoCheckMarks,
                                          {std::to_string(step.number), KindName(item->kind)}));
            return SameValue(itemName, StateWord(step.state),
                             StateWord(item->checked ? State::Checked : State::Unchecked), problem) ||
                   Fail(&step, problem);
        }
        // The state expected decides which of two separate flags is read. A hidden item can thus
        // still pass "enabled".
        const bool visibility = step.state == State::Shown || step.state == State::Hidden;
        const State seen = visibility ? (item->visible ? State::Shown : State::Hidden)
                                      : (item->enabled ? State::Enabled : State::Disabled);
        return SameValue(itemName, StateWord(step.state), StateWord(seen), problem) || Fail(&step, problem);
    }
    case Property::ItemValue: {
        const std::string what = Format(HostText::ScriptWhatValue, {std::to_string(step.number)});
        if (dg::IsEdit(item->kind))
            return SameText(what, step.text, item->text.ToUTF8(), problem) || Fail(&step, problem);
        if (item->kind == dg::ItemKind::PopUp) {
            // Rows count from 1 and 0 means nothing chosen, for which no row may be read. Such a
            // pop-up compares as an empty text.
            const std::string chosen =
                item->popUp.Chosen() > 0 ? item->popUp.Row(item->popUp.Chosen()).ToUTF8() : std::string();
            return SameText(what, step.text, chosen, problem) || Fail(&step, problem);
        }
        return Fail(&step,
                    Format(HostText::ScriptNoValue, {std::to_string(step.number), KindName(item->kind)}));
    }
    case Property::ItemChosen: {
        auto name = [](long row) { return row == 0 ? Text(HostText::ScriptNone) : std::to_string(row); };
        // Stays 0, shown as none, when nothing is chosen.
        long chosen = 0;
        if (item->kind == dg::ItemKind::PopUp) {
            chosen = item->popUp.Chosen();
        } else if (item->kind == dg::ItemKind::Radio) {
            // The step may name any button of the group: the answer is the place of the checked
            // one, counted from 1. With the third of four checked, i is 2 and chosen becomes 3.
            const std::vector<const dg::DialogItem*> group = window.RadioGroup(item->group);
            for (std::size_t i = 0; i < group.size(); ++i)
                if (group[i]->checked)
                    chosen = static_cast<long>(i + 1);
        } else if (item->kind == dg::ItemKind::List) {
            chosen = item->list.Selected();
        } else {
            return Fail(&step,
                        Format(HostText::NotChoosable, {std::to_string(step.number), KindName(item->kind)}));
        }
        return SameValue(Format(HostText::ScriptWhatChosen, {std::to_string(step.number)}), name(step.second),
                         name(chosen), problem) ||
               Fail(&step, problem);
    }
    default:
        break;
    }
    if (item->kind != dg::ItemKind::List)
        return Fail(&step, Format(HostText::NotAList, {std::to_string(step.number)}));
    const dg::ListBox& list = item->list;
    switch (step.property) {
    case Property::ItemRows:
        return SameValue(Format(HostText::ScriptWhatRows, {std::to_string(step.number)}),
                         std::to_string(step.second), std::to_string(list.RowCount()), problem) ||
               Fail(&step, problem);
    case Property::ItemSelected: {
        auto name = [](long row) { return row == 0 ? Text(HostText::ScriptNone) : std::to_string(row); };
        return SameValue(Format(HostText::ScriptWhatSelected, {std::to_string(step.number)}),
                         name(step.second), name(list.Selected()), problem) ||
               Fail(&step, problem);
    }
    case Property::RowIcon:
    case Property::RowText: {
        // The cell is asked for before it is read, so a row beyond the end gives a message with
        // the real row count.
        if (!list.HasCell(static_cast<short>(step.second), 1))
            return Fail(&step,
                        Format(HostText::NoSuchRow, {std::to_string(step.number), std::to_string(step.second),
                                                     std::to_string(list.RowCount())}));
        const dg::ListCell& cell = list.Cell(static_cast<short>(step.second), 1);
        if (step.property == Property::RowText)
            return SameText(RowName(step), step.text, cell.text.ToUTF8(), problem) || Fail(&step, problem);
        return SameValue(Format(HostText::ScriptWhatRowIcon,
                                {std::to_string(step.second), std::to_string(step.number)}),
                         std::to_string(step.third), std::to_string(cell.icon.GetResourceId()), problem) ||
               Fail(&step, problem);
    }
    default:
        return Fail(&step, Format(HostText::ScriptWrongSubject, {Text(HostText::NeedMenu), SubjectName()}));
    }
}

// The menu's counterpart of CheckWindow. Title and item count come first, and the three item
// properties go on to the range check below.
bool ScriptUser::CheckMenu(const ScriptStep& step, const MenuView& menu) {
    std::string problem;
    switch (step.property) {
    case Property::Title:
        return SameText(Text(HostText::ScriptWhatTitle), step.text, menu.title.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::MenuItems:
        return SameValue(Text(HostText::ScriptWhatMenuItems), std::to_string(step.number),
                         std::to_string(menu.items.size()), problem) ||
               Fail(&step, problem);
    case Property::ItemText:
    case Property::ItemContains:
    case Property::ItemState:
        break;
    default:
        return Fail(&step, Format(HostText::ScriptWrongSubject, {Text(HostText::NeedWindow), SubjectName()}));
    }
    // Items count from 1 in scripts and from 0 in the vector, so item 1 is at index 0. Testing for
    // less than 1 first keeps a negative number from becoming a huge unsigned one.
    if (step.number < 1 || static_cast<std::size_t>(step.number) > menu.items.size())
        return Fail(&step, Format(HostText::NoSuchItem, {MenuName(menu), std::to_string(step.number)}));
    const MenuItemView& item = menu.items[static_cast<std::size_t>(step.number - 1)];
    const std::string itemName = Format(HostText::ScriptWhatItem, {std::to_string(step.number)});
    if (step.property == Property::ItemText)
        return SameText(itemName, step.text, item.text.ToUTF8(), problem) || Fail(&step, problem);
    if (step.property == Property::ItemContains)
        return Contains(itemName, step.text, item.text.ToUTF8(), problem) || Fail(&step, problem);
    // An item within the range counts as shown, so "hidden" fails for it. The other four states
    // are read from the item's flags.
    State seen = State::Shown;
    if (step.state == State::Checked || step.state == State::Unchecked)
        seen = item.checked ? State::Checked : State::Unchecked;
    else if (step.state == State::Enabled || step.state == State::Disabled)
        seen = item.enabled ? State::Enabled : State::Disabled;
    return SameValue(itemName, StateWord(step.state), StateWord(seen), problem) || Fail(&step, problem);
}

// Needs context_.alert to be set, which Check makes sure of for each property it sends here.
bool ScriptUser::CheckAlert(const ScriptStep& step) {
    std::string problem;
    const AlertView& a = *context_.alert;
    switch (step.property) {
    case Property::Title:
        return SameText(Text(HostText::ScriptWhatTitle), step.text, a.title.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::AlertText:
        return SameText(Text(HostText::ScriptWhatAlertText), step.text, a.largeText.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::AlertContains:
        return Contains(Text(HostText::ScriptWhatAlertText), step.text, a.largeText.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::AlertSmall:
        return SameText(Text(HostText::ScriptWhatAlertSmall), step.text, a.smallText.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::AlertButton:
        return SameText(Format(HostText::ScriptWhatButton, {std::to_string(step.number)}), step.text,
                        a.buttons[static_cast<std::size_t>(step.number - 1)].ToUTF8(), problem) ||
               Fail(&step, problem);
    default: {
        // Counts the buttons present among places 1 to 3, so an alert with an OK and a Cancel
        // gives 2.
        long count = 0;
        for (short b = 1; b <= 3; ++b)
            count += a.HasButton(b) ? 1 : 0;
        return SameValue(Text(HostText::ScriptWhatButtons), std::to_string(step.number),
                         std::to_string(count), problem) ||
               Fail(&step, problem);
    }
    }
}

// Serves both file dialogs: the save dialog's view is used when there is one, otherwise the folder
// dialog's. One of them must be set. The name and the filters are read from the save view
// directly, since Check lets those through only for a save dialog.
bool ScriptUser::CheckFileDialog(const ScriptStep& step) {
    std::string problem;
    const GS::UniString& title = context_.save != nullptr ? context_.save->title : context_.folder->title;
    const IO::Location& folder = context_.save != nullptr ? context_.save->folder : context_.folder->folder;
    switch (step.property) {
    case Property::Title:
        return SameText(Text(HostText::ScriptWhatTitle), step.text, title.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::Folder:
        return SameText(Text(HostText::ScriptWhatFolder), step.text, PathText(folder), problem) ||
               Fail(&step, problem);
    case Property::SaveName:
        return SameText(Text(HostText::ScriptWhatName), step.text, context_.save->name.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::Filters:
        return SameValue(Text(HostText::ScriptWhatFilters), std::to_string(step.number),
                         std::to_string(context_.save->filters.size()), problem) ||
               Fail(&step, problem);
    default: {
        // A filter number beyond the list compares as an empty text, so the failure shows "" as
        // what was seen.
        const std::size_t index = static_cast<std::size_t>(step.number - 1);
        const std::string seen = index < context_.save->filters.size()
                                     ? context_.save->filters[index].description.ToUTF8()
                                     : std::string();
        return SameText(Format(HostText::ScriptWhatFilter, {std::to_string(step.number)}), step.text, seen,
                        problem) ||
               Fail(&step, problem);
    }
    }
}

// Compares with the requests that Open has queued, oldest first. A named expectation takes one
// request off the queue whether it matches or not; "nothing" takes none and means that no request
// is still waiting to be expected.
bool ScriptUser::CheckOpened(const ScriptStep& step) {
    if (step.second == 0) {
        if (opened_.empty())
            return true;
        return Fail(&step, Format(HostText::ScriptOpenedUnexpected, {DescribeOpenRequest(opened_.front())}));
    }
    // The step stores the kind plus 1 to leave 0 for "nothing", so a second of 1 is the kind with
    // value 0.
    const OpenRequest expected{static_cast<OpenRequest::Kind>(step.second - 1), step.text};
    if (opened_.empty())
        return Fail(&step, Format(HostText::ScriptNothingOpened, {DescribeOpenRequest(expected)}));
    const OpenRequest seen = opened_.front();
    opened_.pop_front();
    if (seen.kind == expected.kind && seen.target == expected.target)
        return true;
    return Fail(&step, Format(HostText::ScriptOpenedOther,
                              {DescribeOpenRequest(expected), DescribeOpenRequest(seen)}));
}

// Keeps what the steps were about while they answer a nested alert or file
// dialog, and brings it back once it is answered.
class ScriptUser::NestedContext {
public:
    // Copies the context at once, so it must be created before the question puts its own view into
    // context_. The destructor then runs on each way out, and no pointer to a finished question's
    // view is left behind. The cursor is not put back: steps used inside stay used.
    explicit NestedContext(ScriptUser& user) : user_(user), outer_(user.context_) {}
    ~NestedContext() { user_.context_ = outer_; }
    NestedContext(const NestedContext&) = delete;
    NestedContext& operator=(const NestedContext&) = delete;

private:
    ScriptUser& user_;
    const Context outer_;
};

// Remembers which step an action came from, so that Refused can name the line later. The step must
// be the script's own and not a copy, as its address is kept.
Action ScriptUser::HandOut(const ScriptStep& step, Action action) {
    handedOut_.push_back({action, &step});
    return action;
}

Action ScriptUser::Quit(const ScriptStep* quit, const Screen& screen) {
    if (const ScriptStep* left = Peek()) {
        // Nothing is played once the host has ended.
        Fail(left, Format(HostText::ScriptStepAfterQuit,
                          {std::to_string(quit->line), Situation(Asked::Host, screen)}));
        return Action::GiveUp();
    }
    Log(Text(HostText::ScriptFinished) + "\n");
    return Action::Quit();
}

// Gives the host its next action when a window or the host itself waits. Alerts and file dialogs
// do not come through here; they have their own methods below.
Action ScriptUser::NextAction(const Screen& screen) {
    if (Failed() || screen.Interrupted())
        return Action::GiveUp();
    const Asked asked = screen.Asking() != nullptr ? Asked::Window : Asked::Host;
    if (asked == Asked::Host) {
        // The menus as the host offers them, in the transcript whenever they
        // changed since they were last drawn there.
        const std::string menus = DrawMenus(screen.Menus());
        // Compared as drawn, so a change that does not show in the drawing adds nothing to the
        // transcript.
        if (menus != menusDrawn_) {
            Log(menus);
            menusDrawn_ = menus;
        }
    }
    if (!Play(asked, screen))
        return Action::GiveUp();
    const ScriptStep* step = Peek();
    if (step == nullptr) {
        // A script may end without a quit step, but not while a modal window still waits for an
        // answer.
        if (asked == Asked::Window) {
            Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(asked, screen)}));
            return Action::GiveUp();
        }
        Log(Text(HostText::ScriptFinished) + "\n");
        return Action::Quit();
    }
    switch (step->verb) {
    case Verb::Click:
    case Verb::Select:
    case Verb::Type:
    case Verb::Check:
    case Verb::Close: {
        // Looked up by id again, since earlier steps may have closed the window. The two messages
        // below tell a closed window from a subject that is no window.
        const dg::Dialog* window = context_.subject.kind == Subject::Kind::Window
                                       ? dg::DialogManager::Get().Find(context_.subject.window)
                                       : nullptr;
        if (window == nullptr) {
            Fail(step,
                 Text(context_.subject.kind == Subject::Kind::Window ? HostText::ScriptSubjectClosed
                                                                     : HostText::ScriptNoSubjectWindow));
            return Action::GiveUp();
        }
        // Taken only now that there is a window to act on. The pointer to the step stays good, as
        // steps are never removed from the script.
        Take();
        const short item = static_cast<short>(step->number);
        bool expanded = true;
        const std::string text = Expand(*step, step->text, expanded);
        if (!expanded)
            return Action::GiveUp();
        switch (step->verb) {
        case Verb::Click:
            return HandOut(*step, Action::Click(window->Id(), item));
        case Verb::Select:
            // Three forms of select: by text, by the item alone, as for a radio button, and by
            // row. A row of 0 means none was given and is passed on as the bare form.
            if (step->hasText)
                return HandOut(*step, Action::ChooseNamed(window->Id(), item, text));
            if (step->second == 0)
                return HandOut(*step, Action::Choose(window->Id(), item, 0));
            return HandOut(*step, Action::SelectRow(window->Id(), item, static_cast<short>(step->second)));
        case Verb::Type:
            return HandOut(*step, Action::Type(window->Id(), item, text));
        case Verb::Check:
            return HandOut(*step, Action::Check(window->Id(), item, step->second != 0));
        default:
            return HandOut(*step, Action::CloseWindow(window->Id()));
        }
    }
    case Verb::Pick:
        // 0 means that no menu step has been played yet.
        if (menu_ == 0) {
            Fail(step, Text(HostText::ScriptNoSubjectMenu));
            return Action::GiveUp();
        }
        Take();
        return HandOut(*step, Action::PickMenu(menu_, static_cast<short>(step->number)));
    case Verb::Quit:
        if (asked == Asked::Window) {
            Fail(step, Format(HostText::ScriptCannotQuit, {Situation(asked, screen)}));
            return Action::GiveUp();
        }
        // The step is taken before the call, because Quit treats whatever Peek() still returns as
        // left over.
        return Quit(&Take(), screen);
    // Alert() takes the press steps itself, so one that is met here has no alert to answer.
    case Verb::Press:
        Fail(step, Format(HostText::ScriptNoAlert, {Situation(asked, screen)}));
        return Action::GiveUp();
    case Verb::Replace:
        Fail(step, Format(HostText::ScriptNoReplaceQuestion, {Situation(asked, screen)}));
        return Action::GiveUp();
    // Only choose and cancel are left at this point, and no file dialog is open to receive them.
    default:
        Fail(step, Format(HostText::ScriptNoFileDialog, {Situation(asked, screen)}));
        return Action::GiveUp();
    }
}

void ScriptUser::Refused(const Action& action, const std::string& reason) {
    const ScriptStep* step = nullptr;
    for (auto it = handedOut_.rbegin(); it != handedOut_.rend() && step == nullptr; ++it)
        if (it->action == action)
            step = it->step;
    Fail(step, Format(HostText::ScriptRefused, {reason}));
}

// Returns the number of the button pressed, or 0 when the script failed or was interrupted. The
// steps before the press may check the alert's texts.
short ScriptUser::Alert(const AlertView& alert) {
    if (Failed())
        return 0;
    Log(DrawAlert(alert));
    const NestedContext nested(*this);
    // The subject is still the outer one here. The script needs an alert step before it can expect
    // anything of the alert's own texts or buttons.
    context_.alert = &alert;
    const Screen& screen = Screen::Get();
    if (!Play(Asked::Alert, screen))
        return 0;
    const ScriptStep* step = Peek();
    if (step == nullptr) {
        Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(Asked::Alert, screen)}));
        return 0;
    }
    // A choose or cancel here gets the message that no file dialog is open, other verbs the one
    // that the alert has to be answered first.
    if (step->verb != Verb::Press) {
        Fail(step,
             Format(step->verb == Verb::Choose || step->verb == Verb::Cancel ? HostText::ScriptNoFileDialog
                                                                             : HostText::ScriptAnswerAlert,
                    {Situation(Asked::Alert, screen)}));
        return 0;
    }
    Take();
    // An alert need not have all its buttons, and pressing one that is absent would give the
    // caller an answer no person could give.
    if (!alert.HasButton(static_cast<short>(step->number))) {
        Fail(step, Format(HostText::ScriptNoSuchButton, {std::to_string(step->number)}));
        return 0;
    }
    return static_cast<short>(step->number);
}

// No value stands both for "cancel" and for a failed script; Failed() tells them apart.
std::optional<SaveChoice> ScriptUser::Save(const SaveDialogView& dialog) {
    if (Failed())
        return std::nullopt;
    Log(DrawSaveDialog(dialog));
    const NestedContext nested(*this);
    context_.save = &dialog;
    const Screen& screen = Screen::Get();
    if (!Play(Asked::Save, screen))
        return std::nullopt;
    const ScriptStep* step = Peek();
    if (step == nullptr) {
        Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(Asked::Save, screen)}));
        return std::nullopt;
    }
    if (step->verb != Verb::Choose && step->verb != Verb::Cancel) {
        Fail(step, Format(HostText::ScriptAnswerFileDialog, {Situation(Asked::Save, screen)}));
        return std::nullopt;
    }
    Take();
    if (step->verb == Verb::Cancel)
        return std::nullopt;
    // A second of 0 means that the step names no filter. Numbers count from 1, so with two filters
    // "filter 2" passes and "filter 3" fails.
    if (step->second > 0 && static_cast<std::size_t>(step->second) > dialog.filters.size()) {
        Fail(step, Format(HostText::ScriptNoSuchFilter,
                          {std::to_string(step->second), std::to_string(dialog.filters.size())}));
        return std::nullopt;
    }
    bool ok = true;
    const std::string path = Expand(*step, step->text, ok);
    if (!ok)
        return std::nullopt;
    // The path is worked out against the folder the dialog shows. "filter 2" becomes index 1, and
    // with no filter named the first one, index 0, is chosen.
    return SaveChoice{LocationOf(PathAgainstFolder(path, PathText(dialog.folder))),
                      step->second > 0 ? static_cast<std::size_t>(step->second - 1) : 0};
}

// False covers both "replace no" and any failure, so a script that goes wrong never agrees to
// replacing a file.
bool ScriptUser::ConfirmReplace(const ReplaceView& question) {
    if (Failed())
        return false;
    Log(DrawReplaceQuestion(question));
    const NestedContext nested(*this);
    context_.replace = &question;
    const Screen& screen = Screen::Get();
    if (!Play(Asked::Replace, screen))
        return false;
    const ScriptStep* step = Peek();
    if (step == nullptr) {
        Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(Asked::Replace, screen)}));
        return false;
    }
    if (step->verb != Verb::Replace) {
        Fail(step, Format(HostText::ScriptAnswerReplace, {Situation(Asked::Replace, screen)}));
        return false;
    }
    // Taking the step and reading its answer are one here: 1 stands for yes and 0 for no.
    return Take().number == 1;
}

// Goes the same way as Save, with no value for a cancel or a failure, but gives back only a
// location.
std::optional<IO::Location> ScriptUser::ChooseFolder(const FolderDialogView& dialog) {
    if (Failed())
        return std::nullopt;
    Log(DrawFolderDialog(dialog));
    const NestedContext nested(*this);
    context_.folder = &dialog;
    const Screen& screen = Screen::Get();
    if (!Play(Asked::Folder, screen))
        return std::nullopt;
    const ScriptStep* step = Peek();
    if (step == nullptr) {
        Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(Asked::Folder, screen)}));
        return std::nullopt;
    }
    if (step->verb != Verb::Choose && step->verb != Verb::Cancel) {
        Fail(step, Format(HostText::ScriptAnswerFileDialog, {Situation(Asked::Folder, screen)}));
        return std::nullopt;
    }
    Take();
    if (step->verb == Verb::Cancel)
        return std::nullopt;
    // The script's choose step is shared with the save dialog, so a filter can be written here
    // too. It is refused rather than ignored, as a folder dialog has none.
    if (step->second > 0) {
        Fail(step, Text(HostText::ScriptFolderHasNoFilter));
        return std::nullopt;
    }
    bool ok = true;
    const std::string path = Expand(*step, step->text, ok);
    if (!ok)
        return std::nullopt;
    return LocationOf(PathAgainstFolder(path, PathText(dialog.folder)));
}

// Draws the request into the transcript and queues it for a later "expect" to compare in
// CheckOpened. After a failure it returns false and queues nothing.
bool ScriptUser::Open(const OpenRequest& request) {
    if (Failed())
        return false;
    Log(DrawOpenRequest(request));
    opened_.push_back(request);
    return true;
}

// Only writes to the transcript, as do the two methods below. They do not ask Failed() first, so
// windows that close after a failure still show up there.
void ScriptUser::WindowShown(const dg::Dialog& window) {
    Log(DrawWindow(window));
}

void ScriptUser::WindowClosed(const dg::Dialog& window, short item) {
    Log(DrawWindowClosed(window, item));
}

void ScriptUser::Notice(const std::string& text) {
    Log(text + "\n");
}

} // namespace orva::screen
