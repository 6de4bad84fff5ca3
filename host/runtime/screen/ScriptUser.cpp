#include "screen/ScriptUser.hpp"

#include "HostTexts.hpp"
#include "dg/DialogManager.hpp"
#include "screen/Screen.hpp"
#include "screen/TextDrawing.hpp"
#include "screen/WindowNames.hpp"

#include <cstdlib>
#include <unistd.h>

namespace orva::screen {

namespace {

using Verb = ScriptStep::Verb;
using Property = ScriptStep::Property;
using State = ScriptStep::State;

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
    return std::string();
}

std::string MenuName(const MenuView& menu) {
    return Format(HostText::MenuName, {std::to_string(menu.number), menu.title.ToUTF8()});
}

std::string RowName(const ScriptStep& step) {
    return Format(HostText::ScriptWhatRow, {std::to_string(step.second), std::to_string(step.number)});
}

std::string Seconds(double seconds) {
    std::string s = std::to_string(seconds);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

IO::Location LocationOf(const std::string& path) {
    return IO::Location(GS::UniString(path.c_str(), GS::CC_UTF8));
}

std::string AgainstFolder(const std::string& path, const std::string& folder) {
    if (!path.empty() && path[0] == '/')
        return path;
    std::string base = folder;
    if (base.empty()) {
        char buffer[4096];
        base = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    }
    return (base == "/" ? "" : base) + "/" + path;
}

} // namespace

ScriptUser::ScriptUser(Script script, std::ostream& transcript)
    : script_(std::move(script)), out_(transcript) {}

void ScriptUser::Log(const std::string& text) {
    out_ << text;
    out_.flush();
}

void ScriptUser::Played(const ScriptStep& step) {
    Log(Format(HostText::ScriptStepLine, {std::to_string(step.line), step.source}) + "\n");
    ++next_;
}

bool ScriptUser::Fail(const ScriptStep* step, const std::string& message) {
    if (Failed())
        return false;
    if (step == nullptr && !script_.Steps().empty())
        step = &script_.Steps().back();
    failure_ =
        script_.Name() + ":" + (step != nullptr ? std::to_string(step->line) + ":" : "") + " " + message;
    Log(Format(HostText::ScriptFailedLine, {failure_}) + "\n");
    return false;
}

std::string ScriptUser::Situation(Asked asked, const Screen& screen) const {
    switch (asked) {
    case Asked::Window:
        return Format(HostText::SeenModalWaiting, {WindowName(*screen.Asking())});
    case Asked::Alert:
        return Format(HostText::SeenAlert, {Q(alert_->largeText)});
    case Asked::Save:
        return Format(HostText::SeenSave, {Q(save_->title)});
    case Asked::Folder:
        return Format(HostText::SeenFolder, {Q(folder_->title)});
    case Asked::Host:
        break;
    }
    std::string windows;
    for (const dg::Dialog* window : screen.Windows())
        windows += (windows.empty() ? "" : ", ") + WindowName(*window);
    return windows.empty() ? Text(HostText::SeenHostWaiting)
                           : Format(HostText::SeenHostWaitingWith, {windows});
}

std::string ScriptUser::SubjectName() const {
    switch (subject_.kind) {
    case Subject::Kind::Window: {
        const dg::Dialog* window = dg::DialogManager::Get().Find(subject_.window);
        return window != nullptr ? WindowName(*window) : Text(HostText::SubjectClosedWindow);
    }
    case Subject::Kind::Menu:
        return Format(HostText::SubjectMenu, {std::to_string(subject_.menu)});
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

std::string ScriptUser::Expand(const ScriptStep& step, const std::string& text, bool& ok) {
    std::string out;
    ok = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "${") != 0) {
            out += text[i];
            continue;
        }
        const std::size_t end = text.find('}', i);
        const std::string name = end == std::string::npos ? std::string() : text.substr(i + 2, end - i - 2);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value == nullptr) {
            ok = Fail(&step,
                      Format(HostText::ScriptUnknownVariable,
                             {text.substr(i, end == std::string::npos ? std::string::npos : end - i + 1)}));
            return std::string();
        }
        out += value;
        i = end;
    }
    return out;
}

ScriptUser::Outcome ScriptUser::PlaySubject(const ScriptStep& step, Asked asked, const Screen& screen) {
    switch (step.verb) {
    case Verb::Window: {
        const dg::Dialog* window = nullptr;
        if (asked == Asked::Window && screen.Asking()->ResourceNumber() == step.number)
            window = screen.Asking();
        else if (asked == Asked::Host)
            window = screen.FindWindow(static_cast<short>(step.number));
        if (window == nullptr) {
            Fail(&step, Format(HostText::ScriptExpectedWindow,
                               {std::to_string(step.number), Situation(asked, screen)}));
            return Outcome::Failed;
        }
        subject_ = Subject{Subject::Kind::Window, window->Id(), 0};
        break;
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
            Fail(&step, Format(message, {Situation(asked, screen)}));
            return Outcome::Failed;
        }
        subject_.kind = step.verb == Verb::Alert  ? Subject::Kind::Alert
                        : step.verb == Verb::Save ? Subject::Kind::Save
                                                  : Subject::Kind::Folder;
        break;
    }
    case Verb::Menu: {
        const MenuView* found = nullptr;
        const std::vector<MenuView> menus = screen.Menus();
        for (const MenuView& menu : menus)
            if (step.hasText ? menu.title.ToUTF8() == step.text : menu.number == step.number)
                found = &menu;
        if (found == nullptr) {
            Fail(&step, Format(HostText::ScriptNoSuchMenu,
                               {step.hasText ? Quoted(step.text) : std::to_string(step.number)}));
            return Outcome::Failed;
        }
        subject_ = Subject{Subject::Kind::Menu, 0, found->number};
        menu_ = found->number;
        break;
    }
    default:
        return Outcome::Action;
    }
    Played(step);
    return Outcome::Next;
}

ScriptUser::Outcome ScriptUser::Play(Asked asked, const Screen& screen) {
    for (;;) {
        const ScriptStep* step = Current();
        if (step == nullptr)
            return Outcome::Action;
        switch (step->verb) {
        case Verb::Window:
        case Verb::Alert:
        case Verb::Save:
        case Verb::Folder:
        case Verb::Menu:
            if (PlaySubject(*step, asked, screen) == Outcome::Failed)
                return Outcome::Failed;
            break;
        case Verb::Expect:
            if (!Check(*step, screen))
                return Outcome::Failed;
            Played(*step);
            break;
        case Verb::Wait:
        case Verb::WaitWindow:
        case Verb::WaitClosed: {
            const Screen::WaitEnd end = Wait(*step, screen);
            if (end != Screen::WaitEnd::Done) {
                const bool appear = step->verb == Verb::WaitWindow;
                const HostText message =
                    end == Screen::WaitEnd::TimeUp
                        ? (appear ? HostText::ScriptWindowDidNotAppear : HostText::ScriptWindowDidNotClose)
                        : (appear ? HostText::ScriptWindowCannotAppear : HostText::ScriptWindowCannotClose);
                Fail(step, Format(message, {std::to_string(step->number), Seconds(step->seconds),
                                            Situation(asked, screen)}));
                return Outcome::Failed;
            }
            Played(*step);
            break;
        }
        default:
            return Outcome::Action;
        }
    }
}

Screen::WaitEnd ScriptUser::Wait(const ScriptStep& step, const Screen& screen) {
    using End = Screen::WaitEnd;
    if (step.verb == Verb::Wait) {
        screen.Wait([] { return false; }, step.seconds);
        return End::Done;
    }
    const short number = static_cast<short>(step.number);
    if (step.verb == Verb::WaitClosed)
        return screen.Wait([&] { return screen.FindWindow(number) == nullptr; }, step.seconds);
    const End end = screen.Wait([&] { return screen.FindWindow(number) != nullptr; }, step.seconds);
    if (end == End::Done)
        subject_ = Subject{Subject::Kind::Window, screen.FindWindow(number)->Id(), 0};
    return end;
}

bool ScriptUser::Check(const ScriptStep& step, const Screen& screen) {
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
    case Property::AlertSmall:
    case Property::AlertButton:
    case Property::AlertButtons:
        return subject_.kind == Subject::Kind::Alert && alert_ != nullptr ? CheckAlert(step)
                                                                          : wrong(HostText::NeedAlert);
    case Property::SaveName:
    case Property::Filters:
    case Property::Filter:
        return subject_.kind == Subject::Kind::Save && save_ != nullptr ? CheckFileDialog(step)
                                                                        : wrong(HostText::NeedSave);
    case Property::Folder:
        return (subject_.kind == Subject::Kind::Save && save_ != nullptr) ||
                       (subject_.kind == Subject::Kind::Folder && folder_ != nullptr)
                   ? CheckFileDialog(step)
                   : wrong(HostText::NeedFileDialog);
    default:
        break;
    }
    switch (subject_.kind) {
    case Subject::Kind::Window: {
        const dg::Dialog* window = dg::DialogManager::Get().Find(subject_.window);
        if (window == nullptr)
            return Fail(&step, Text(HostText::ScriptSubjectClosed));
        return CheckWindow(step, *window);
    }
    case Subject::Kind::Menu: {
        const std::vector<MenuView> menus = screen.Menus();
        for (const MenuView& menu : menus)
            if (menu.number == subject_.menu)
                return CheckMenu(step, menu);
        return Fail(&step, Format(HostText::ScriptNoSuchMenu, {std::to_string(subject_.menu)}));
    }
    case Subject::Kind::Alert:
        if (step.property == Property::Title && alert_ != nullptr)
            return CheckAlert(step);
        break;
    case Subject::Kind::Save:
    case Subject::Kind::Folder:
        if (step.property == Property::Title && (save_ != nullptr || folder_ != nullptr))
            return CheckFileDialog(step);
        break;
    case Subject::Kind::None:
        break;
    }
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
    problem = Format(HostText::ScriptExpectedText, {what, Quoted(expected), Quoted(seen)});
    return false;
}
bool SameValue(const std::string& what, const std::string& expected, const std::string& seen,
               std::string& problem) {
    if (expected == seen)
        return true;
    problem = Format(HostText::ScriptExpectedValue, {what, expected, seen});
    return false;
}
bool Contains(const std::string& what, const std::string& part, const std::string& seen,
              std::string& problem) {
    if (seen.find(part) != std::string::npos)
        return true;
    problem = Format(HostText::ScriptExpectedContains, {what, Quoted(part), Quoted(seen)});
    return false;
}
} // namespace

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
        if (step.state == State::Checked || step.state == State::Unchecked)
            return Fail(&step, Text(HostText::ScriptNoCheckMarks));
        const bool visibility = step.state == State::Shown || step.state == State::Hidden;
        const State seen = visibility ? (item->visible ? State::Shown : State::Hidden)
                                      : (item->enabled ? State::Enabled : State::Disabled);
        return SameValue(itemName, StateWord(step.state), StateWord(seen), problem) || Fail(&step, problem);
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
    if (step.number < 1 || static_cast<std::size_t>(step.number) > menu.items.size())
        return Fail(&step, Format(HostText::NoSuchItem, {MenuName(menu), std::to_string(step.number)}));
    const MenuItemView& item = menu.items[static_cast<std::size_t>(step.number - 1)];
    const std::string itemName = Format(HostText::ScriptWhatItem, {std::to_string(step.number)});
    if (step.property == Property::ItemText)
        return SameText(itemName, step.text, item.text.ToUTF8(), problem) || Fail(&step, problem);
    if (step.property == Property::ItemContains)
        return Contains(itemName, step.text, item.text.ToUTF8(), problem) || Fail(&step, problem);
    State seen = State::Shown;
    if (step.state == State::Checked || step.state == State::Unchecked)
        seen = item.checked ? State::Checked : State::Unchecked;
    else if (step.state == State::Enabled || step.state == State::Disabled)
        seen = item.enabled ? State::Enabled : State::Disabled;
    return SameValue(itemName, StateWord(step.state), StateWord(seen), problem) || Fail(&step, problem);
}

bool ScriptUser::CheckAlert(const ScriptStep& step) {
    std::string problem;
    const AlertView& a = *alert_;
    switch (step.property) {
    case Property::Title:
        return SameText(Text(HostText::ScriptWhatTitle), step.text, a.title.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::AlertText:
        return SameText(Text(HostText::ScriptWhatAlertText), step.text, a.largeText.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::AlertSmall:
        return SameText(Text(HostText::ScriptWhatAlertSmall), step.text, a.smallText.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::AlertButton:
        return SameText(Format(HostText::ScriptWhatButton, {std::to_string(step.number)}), step.text,
                        a.buttons[static_cast<std::size_t>(step.number - 1)].ToUTF8(), problem) ||
               Fail(&step, problem);
    default: {
        long count = 0;
        for (short b = 1; b <= 3; ++b)
            count += a.HasButton(b) ? 1 : 0;
        return SameValue(Text(HostText::ScriptWhatButtons), std::to_string(step.number),
                         std::to_string(count), problem) ||
               Fail(&step, problem);
    }
    }
}

bool ScriptUser::CheckFileDialog(const ScriptStep& step) {
    std::string problem;
    const GS::UniString& title = save_ != nullptr ? save_->title : folder_->title;
    const IO::Location& folder = save_ != nullptr ? save_->folder : folder_->folder;
    switch (step.property) {
    case Property::Title:
        return SameText(Text(HostText::ScriptWhatTitle), step.text, title.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::Folder: {
        bool ok = true;
        const std::string expected = Expand(step, step.text, ok);
        return ok && (SameText(Text(HostText::ScriptWhatFolder), expected, PathText(folder), problem) ||
                      Fail(&step, problem));
    }
    case Property::SaveName:
        return SameText(Text(HostText::ScriptWhatName), step.text, save_->name.ToUTF8(), problem) ||
               Fail(&step, problem);
    case Property::Filters:
        return SameValue(Text(HostText::ScriptWhatFilters), std::to_string(step.number),
                         std::to_string(save_->filters.size()), problem) ||
               Fail(&step, problem);
    default: {
        const std::size_t index = static_cast<std::size_t>(step.number - 1);
        const std::string seen =
            index < save_->filters.size() ? save_->filters[index].description.ToUTF8() : std::string();
        return SameText(Format(HostText::ScriptWhatFilter, {std::to_string(step.number)}), step.text, seen,
                        problem) ||
               Fail(&step, problem);
    }
    }
}

bool ScriptUser::CheckOpened(const ScriptStep& step) {
    if (step.second == 0) {
        if (opened_.empty())
            return true;
        return Fail(&step, Format(HostText::ScriptOpenedUnexpected, {DescribeOpenRequest(opened_.front())}));
    }
    bool ok = true;
    const OpenRequest expected{static_cast<OpenRequest::Kind>(step.second - 1), Expand(step, step.text, ok)};
    if (!ok)
        return false;
    if (opened_.empty())
        return Fail(&step, Format(HostText::ScriptNothingOpened, {DescribeOpenRequest(expected)}));
    const OpenRequest seen = opened_.front();
    opened_.pop_front();
    if (seen.kind == expected.kind && seen.target == expected.target)
        return true;
    return Fail(&step, Format(HostText::ScriptOpenedOther,
                              {DescribeOpenRequest(expected), DescribeOpenRequest(seen)}));
}

Action ScriptUser::NextAction(const Screen& screen) {
    if (Failed())
        return Action::GiveUp();
    const Asked asked = screen.Asking() != nullptr ? Asked::Window : Asked::Host;
    if (asked == Asked::Host) {
        // The menus as the host offers them, in the transcript whenever they
        // changed since they were last drawn there.
        const std::string menus = DrawMenus(screen.Menus());
        if (menus != menusDrawn_) {
            Log(menus);
            menusDrawn_ = menus;
        }
    }
    if (Play(asked, screen) == Outcome::Failed)
        return Action::GiveUp();
    const ScriptStep* step = Current();
    if (step == nullptr) {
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
    case Verb::Close: {
        const dg::Dialog* window =
            subject_.kind == Subject::Kind::Window ? dg::DialogManager::Get().Find(subject_.window) : nullptr;
        if (window == nullptr) {
            Fail(step, Text(subject_.kind == Subject::Kind::Window ? HostText::ScriptSubjectClosed
                                                                   : HostText::ScriptNoSubjectWindow));
            return Action::GiveUp();
        }
        Played(*step);
        lastAction_ = step;
        if (step->verb == Verb::Click)
            return Action::Click(window->Id(), static_cast<short>(step->number));
        if (step->verb == Verb::Select)
            return Action::SelectRow(window->Id(), static_cast<short>(step->number),
                                     static_cast<short>(step->second));
        return Action::CloseWindow(window->Id());
    }
    case Verb::Pick:
        if (menu_ == 0) {
            Fail(step, Text(HostText::ScriptNoSubjectMenu));
            return Action::GiveUp();
        }
        Played(*step);
        lastAction_ = step;
        return Action::PickMenu(menu_, static_cast<short>(step->number));
    case Verb::Quit:
        if (asked == Asked::Window) {
            Fail(step, Format(HostText::ScriptCannotQuit, {Situation(asked, screen)}));
            return Action::GiveUp();
        }
        Played(*step);
        return Action::Quit();
    case Verb::Press:
        Fail(step, Format(HostText::ScriptNoAlert, {Situation(asked, screen)}));
        return Action::GiveUp();
    default:
        Fail(step, Format(HostText::ScriptNoFileDialog, {Situation(asked, screen)}));
        return Action::GiveUp();
    }
}

void ScriptUser::Refused(const Action&, const std::string& reason) {
    Fail(lastAction_, Format(HostText::ScriptRefused, {reason}));
}

short ScriptUser::Alert(const AlertView& alert) {
    if (Failed())
        return 0;
    Log(DrawAlert(alert));
    const Subject before = subject_;
    alert_ = &alert;
    short pressed = 0;
    const Screen& screen = Screen::Get();
    if (Play(Asked::Alert, screen) != Outcome::Failed) {
        const ScriptStep* step = Current();
        if (step == nullptr)
            Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(Asked::Alert, screen)}));
        else if (step->verb != Verb::Press)
            Fail(step, Format(step->verb == Verb::Choose || step->verb == Verb::Cancel
                                  ? HostText::ScriptNoFileDialog
                                  : HostText::ScriptAnswerAlert,
                              {Situation(Asked::Alert, screen)}));
        else if (!alert.HasButton(static_cast<short>(step->number)))
            Fail(step, Format(HostText::ScriptNoSuchButton, {std::to_string(step->number)}));
        else {
            Played(*step);
            pressed = static_cast<short>(step->number);
        }
    }
    alert_ = nullptr;
    subject_ = before;
    return pressed;
}

std::optional<SaveChoice> ScriptUser::Save(const SaveDialogView& dialog) {
    if (Failed())
        return std::nullopt;
    Log(DrawSaveDialog(dialog));
    const Subject before = subject_;
    save_ = &dialog;
    std::optional<SaveChoice> choice;
    const Screen& screen = Screen::Get();
    if (Play(Asked::Save, screen) != Outcome::Failed) {
        const ScriptStep* step = Current();
        if (step == nullptr) {
            Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(Asked::Save, screen)}));
        } else if (step->verb == Verb::Cancel) {
            Played(*step);
        } else if (step->verb != Verb::Choose) {
            Fail(step, Format(HostText::ScriptAnswerFileDialog, {Situation(Asked::Save, screen)}));
        } else if (step->second > 0 && static_cast<std::size_t>(step->second) > dialog.filters.size()) {
            Fail(step, Format(HostText::ScriptNoSuchFilter,
                              {std::to_string(step->second), std::to_string(dialog.filters.size())}));
        } else {
            bool ok = true;
            const std::string path = Expand(*step, step->text, ok);
            if (ok) {
                Played(*step);
                choice = SaveChoice{LocationOf(AgainstFolder(path, PathText(dialog.folder))),
                                    step->second > 0 ? static_cast<std::size_t>(step->second - 1) : 0};
            }
        }
    }
    save_ = nullptr;
    subject_ = before;
    return choice;
}

std::optional<IO::Location> ScriptUser::ChooseFolder(const FolderDialogView& dialog) {
    if (Failed())
        return std::nullopt;
    Log(DrawFolderDialog(dialog));
    const Subject before = subject_;
    folder_ = &dialog;
    std::optional<IO::Location> folder;
    const Screen& screen = Screen::Get();
    if (Play(Asked::Folder, screen) != Outcome::Failed) {
        const ScriptStep* step = Current();
        if (step == nullptr) {
            Fail(nullptr, Format(HostText::ScriptEndedWhile, {Situation(Asked::Folder, screen)}));
        } else if (step->verb == Verb::Cancel) {
            Played(*step);
        } else if (step->verb != Verb::Choose) {
            Fail(step, Format(HostText::ScriptAnswerFileDialog, {Situation(Asked::Folder, screen)}));
        } else if (step->second > 0) {
            Fail(step, Text(HostText::ScriptFolderHasNoFilter));
        } else {
            bool ok = true;
            const std::string path = Expand(*step, step->text, ok);
            if (ok) {
                Played(*step);
                folder = LocationOf(AgainstFolder(path, std::string()));
            }
        }
    }
    folder_ = nullptr;
    subject_ = before;
    return folder;
}

bool ScriptUser::Open(const OpenRequest& request) {
    if (Failed())
        return false;
    Log(DrawOpenRequest(request));
    opened_.push_back(request);
    return true;
}

void ScriptUser::WindowShown(const dg::Dialog& window) {
    Log(DrawWindow(window));
}

void ScriptUser::WindowClosed(const dg::Dialog& window, short item) {
    Log(Format(HostText::WindowClosedLine, {WindowName(window), std::to_string(item)}) + "\n");
}

void ScriptUser::Notice(const std::string& text) {
    Log(text + "\n");
}

} // namespace orva::screen
