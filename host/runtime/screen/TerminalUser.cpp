#include "screen/TerminalUser.hpp"

#include "dg/Dialog.hpp"
#include "open/DesktopOpener.hpp"
#include "resources/HostTexts.hpp"
#include "resources/LineReader.hpp"
#include "screen/Screen.hpp"
#include "screen/TerminalWidth.hpp"
#include "screen/TextDrawing.hpp"
#include "screen/TypedMatch.hpp"
#include "screen/TypedPath.hpp"
#include "screen/WindowAnswers.hpp"
#include "screen/WindowNames.hpp"

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orva::screen {

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Strips blanks and tabs at both ends only; a text of nothing else gives an empty string. Once
// begin is found, the search from the end must succeed too, so the length needs no check of its
// own.
std::string Trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return std::string();
    const std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Accepts 1 to 32767, the positive range of a short, so the cast loses nothing. On failure value
// keeps what the caller put there, and callers rely on that: a menu left at 0 means none was
// typed, a filter left at 1 is the default.
bool Positive(const std::string& word, short& value) {
    long v = 0;
    if (!ParseTextInteger(TextToken{word, false}, 1, 32767, v))
        return false;
    value = static_cast<short>(v);
    return true;
}

// stat follows symbolic links, so a link to a folder counts as one. A path that is missing or
// can't be examined gives false, the same as a plain file.
bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

IO::Location LocationOf(const std::string& path) {
    return IO::Location(GS::UniString(path.c_str(), GS::CC_UTF8));
}

// What was typed without the terminal's control keys: the escape sequences
// of arrow, function and Alt keys, and the other control characters (a tab
// counts as a blank). formFeed tells whether Ctrl-L was among them.
std::string WithoutControlKeys(const std::string& typed, bool& formFeed) {
    formFeed = false;
    std::string kept;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // Unsigned, because bytes of UTF-8 characters are above 0x7F: as negative chars they would
        // pass the test for less than 0x20 below and be dropped.
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == 0x1B) {
            // ESC [ parameters intermediates final, ESC O x, or ESC x.
            if (i + 1 < typed.size() && typed[i + 1] == '[') {
                // Moves past ESC and the bracket, then on to the final byte, which the for loop's
                // own step skips. For ESC [ 1 ; 5 C the bytes 1, ; and 5 lie below 0x40 and are
                // passed over, and C (0x43) ends the sequence. An unfinished sequence runs to the
                // end of the text and nothing of it is kept.
                i += 2;
                while (i < typed.size() && !(typed[i] >= 0x40 && typed[i] <= 0x7E))
                    ++i;
            } else if (i + 1 < typed.size() && typed[i + 1] == 'O') {
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (c == '\t') {
            kept += ' ';
            continue;
        }
        // Only sets the flag; the form feed itself is below 0x20 and is dropped by the next test.
        if (c == 0x0C)
            formFeed = true;
        if (c < 0x20 || c == 0x7F)
            continue;
        kept += static_cast<char>(c);
    }
    return kept;
}

// Lists just the buttons the alert has, under their own numbers: with buttons 1 and 3 the list
// shows 1 and 3, not 1 and 2, since these are the numbers AnswerAlert accepts. The buttons array
// counts from 0, hence b - 1.
std::string ButtonList(const AlertView& alert) {
    std::string list;
    for (short b = 1; b <= 3; ++b)
        if (alert.HasButton(b))
            list += (list.empty() ? "" : ", ") + std::to_string(b) + " " +
                    Quoted(alert.buttons[static_cast<std::size_t>(b - 1)].ToUTF8());
    return list;
}

// Whether a window has a field to type into: its prompt says so.
bool TakesTyping(const dg::Dialog& window) {
    for (const dg::DialogItem& item : window.Items())
        if (dg::IsEdit(item.kind) && item.visible)
            return true;
    return false;
}

// The terminal's sequence that clears the screen and puts the cursor at
// its top.
const char kClearScreen[] = "\x1b[H\x1b[2J";

} // namespace

// An alert, dialog or window that comes up while a prompt waits for its
// answer (from a timer or a download) has prompts of its own; the waiting
// one is the one to show again once it is answered (see Ask).
class TerminalUser::Interaction {
public:
    explicit Interaction(TerminalUser& user)
        : user_(user), prompt_(user.prompt_), redraw_(user.redraw_), promptWindow_(user.promptWindow_),
          waiting_(user.waiting_) {
        user.waiting_ = false;
        user.promptWindow_ = 0;
    }
    ~Interaction() {
        user_.prompt_ = prompt_;
        user_.redraw_ = redraw_;
        user_.promptWindow_ = promptWindow_;
        user_.waiting_ = waiting_;
    }
    Interaction(const Interaction&) = delete;
    Interaction& operator=(const Interaction&) = delete;

private:
    TerminalUser& user_;
    const std::string prompt_;
    const Drawing redraw_;
    const short promptWindow_;
    const bool waiting_;
};

TerminalUser::TerminalUser(int input, std::ostream& out, std::ostream* transcript, bool details)
    : inputFd_(input), input_(input), out_(out), transcript_(transcript), details_(details) {
    // At a terminal the host echoes and edits what is typed, so that Ctrl-L
    // draws the screen again at once.
    input_.EchoTo(
        [this](const std::string& echo) {
            out_ << echo;
            out_.flush();
        },
        [this] { DrawAgain(); });
}

void TerminalUser::DrawAgain() {
    out_ << kClearScreen;
    out_.flush();
    lineOpen_ = false;
    if (redraw_)
        Show(redraw_());
    if (waiting_)
        Show(prompt_);
}

// Asked anew for each drawing rather than stored, so a resized terminal is taken into account the
// next time something is shown.
std::size_t TerminalUser::Columns() const {
    return TerminalColumns(inputFd_);
}

WindowDetail TerminalUser::Detail() const {
    return details_ || !input_.IsTerminal() ? WindowDetail::Full : WindowDetail::Person;
}

std::string TerminalUser::HelpWithDetails(const std::vector<const dg::Dialog*>& windows,
                                          HostText help) const {
    std::string shown;
    if (Detail() == WindowDetail::Person && !windows.empty()) {
        for (const dg::Dialog* window : windows)
            shown += DrawWindow(*window, Columns(), WindowDetail::Full);
        shown += Text(HostText::DetailsAbove) + "\n";
    }
    return shown + Text(help) + "\n";
}

void TerminalUser::ShowPromptAgain() {
    if (lineOpen_ && lastShown_ == prompt_)
        return;
    Show(prompt_);
    // What the person had typed follows it again.
    input_.ShowTypedAgain();
}

void TerminalUser::Show(const std::string& text) {
    if (text.empty())
        return;
    lastShown_ = text;
    // Messages and prompts wrap like the drawings, which fit already.
    const std::string shown = (lineOpen_ && text[0] != '\n' ? "\n" : "") + WrapText(text, Columns());
    lineOpen_ = shown.back() != '\n';
    out_ << shown;
    out_.flush();
    // Where typing goes on: after the last line shown, when it is open.
    input_.PromptShown(lineOpen_ ? DisplayColumns(shown.substr(shown.rfind('\n') + 1)) : 0);
    // A screen that can no longer be written is one nobody can answer from.
    if (!out_)
        gaveUp_ = true;
    if (transcript_ != nullptr) {
        *transcript_ << shown;
        transcript_->flush();
    }
}

bool TerminalUser::Ask(const std::string& prompt, std::string& answer, const Drawing& redraw) {
    for (;;) {
        prompt_ = prompt;
        redraw_ = redraw;
        Show(prompt);
        // Typed before this prompt came (at another that is still waiting),
        // the line goes on here: it shows after this prompt too.
        input_.ShowTypedAgain();
        waiting_ = true;
        // Whatever came while the person was typing has been answered: the
        // prompt, which still waits, below it.
        const std::function<void()> resumed = [this] { ShowPromptAgain(); };
        LineInput::Read read = input_.ReadLine(answer, resumed);
        while (read == LineInput::Read::TooLong) {
            lineOpen_ = false;
            Show((input_.IsTerminal() ? "" : "\n") +
                 Format(HostText::LineTooLong, {std::to_string(LineInput::kLineLimit)}) + "\n" + prompt);
            read = input_.ReadLine(answer, resumed);
        }
        waiting_ = false;
        if (read == LineInput::Read::Ended) {
            // An interrupted host ends with no word about the input, below
            // the prompt it leaves.
            if (!Screen::Get().Interrupted()) {
                Show(Text(HostText::InputEnded) + "\n");
            } else if (lineOpen_) {
                out_ << "\n";
                out_.flush();
                lineOpen_ = false;
            }
            gaveUp_ = true;
            return false;
        }
        bool formFeed = false;
        answer = WithoutControlKeys(answer, formFeed);
        // A terminal shows what was typed, and its line end; a pipe does not,
        // so the screen and the transcript show it instead.
        lineOpen_ = false;
        if (!input_.IsTerminal())
            out_ << answer << "\n";
        if (transcript_ != nullptr)
            *transcript_ << answer << "\n";
        answer = Trimmed(answer);
        if (!formFeed)
            return true;
        // Ctrl-L: the screen drawn again, as a terminal program does.
        if (input_.IsTerminal()) {
            out_ << kClearScreen;
            out_.flush();
        }
        if (redraw)
            Show(redraw());
        if (!answer.empty())
            return true;
    }
}

std::string TerminalUser::Absolute(const std::string& typed, const std::string& folder) {
    std::string path = typed;
    if (path.rfind("~/", 0) == 0 && std::getenv("HOME") != nullptr)
        path = std::string(std::getenv("HOME")) + path.substr(1);
    path = PathAgainstFolder(path, folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

namespace {

// A text typed for a field: as it stands, or between double quotes with the
// escapes of the text files (\" \\ \n \t), which keep blanks and allow an
// empty text.
std::string Unquoted(const std::string& typed) {
    if (typed.size() < 2 || typed.front() != '"' || typed.back() != '"')
        return typed;
    std::string text;
    for (std::size_t i = 1; i + 1 < typed.size(); ++i) {
        if (typed[i] == '\\' && i + 2 < typed.size()) {
            const char next = typed[++i];
            text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
            continue;
        }
        text += typed[i];
    }
    return text;
}

// The first word of a line and the rest after its blanks.
std::pair<std::string, std::string> FirstWord(const std::string& line) {
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos)
        return {line, std::string()};
    return {line.substr(0, blank), Trimmed(line.substr(blank))};
}

} // namespace

Action TerminalUser::WindowAction(const dg::Dialog& window, const std::string& command,
                                  std::string& problem) {
    const auto [first, rest] = FirstWord(command);
    short number = 0;
    // No number first: a button's beginning, q or x.
    if (!Positive(first, number))
        return WindowWordAction(window, command, problem);
    const dg::DialogItem* item = window.FindItem(number);
    const dg::ItemKind kind = item != nullptr ? item->kind : dg::ItemKind::Button;
    if (rest.empty()) {
        // A check box toggles, a radio button is chosen, anything else is clicked.
        if (kind == dg::ItemKind::CheckBox)
            return Action::Check(window.Id(), number, !item->checked);
        if (kind == dg::ItemKind::Radio)
            return Action::Choose(window.Id(), number, 0);
        return Action::Click(window.Id(), number);
    }
    if (dg::IsEdit(kind))
        return Action::Type(window.Id(), number, Unquoted(rest));
    short row = 0;
    // An item that takes a row or a text has the rest of the line.
    const bool takesText =
        kind == dg::ItemKind::List || kind == dg::ItemKind::PopUp || kind == dg::ItemKind::Radio;
    if (item != nullptr && takesText) {
        if (Positive(rest, row))
            return Action::SelectRow(window.Id(), number, row);
        return Action::ChooseNamed(window.Id(), number, Unquoted(rest));
    }
    // Where the number names no such item, the line may begin a button's
    // text ("2 copies"); else the number stays an item's, for the dialog
    // manager to say what is wrong with it.
    std::string noButton;
    const Action button = WindowWordAction(window, command, noButton);
    if (noButton.empty())
        return button;
    if (Positive(rest, row))
        return Action::SelectRow(window.Id(), number, row);
    if (item == nullptr)
        return Action::ChooseNamed(window.Id(), number, Unquoted(rest));
    problem = Format(HostText::NotUnderstood, {Quoted(command)});
    return Action::GiveUp();
}

Action TerminalUser::HostAction(const Screen& screen, const std::string& answer, std::string& problem) {
    if (answer == "q")
        return Action::Quit();
    if (answer[0] == '@') {
        const std::vector<const dg::Dialog*> shown = screen.Windows();
        if (shown.empty()) {
            problem = Text(HostText::NoWindowsOpen);
            return Action::GiveUp();
        }
        // With one window open its number may be left out: "@5" clicks its
        // item 5, "@3 2" selects row 2 of its list 3, "@x" closes it.
        const std::string body = Trimmed(answer.substr(1));
        const auto [first, rest] = FirstWord(body);
        short number = 0;
        const bool namesWindow = Positive(first, number) && screen.FindWindow(number) != nullptr;
        const dg::Dialog* window = nullptr;
        std::string command;
        if (namesWindow && (!rest.empty() || shown.size() != 1)) {
            window = screen.FindWindow(number);
            command = rest;
        } else if (shown.size() == 1) {
            window = shown.front();
            command = body;
        } else if (Positive(first, number)) {
            problem = Format(HostText::NoWindowOpen, {std::to_string(number)});
            return Action::GiveUp();
        }
        if (window == nullptr || command.empty()) {
            problem = Format(HostText::NotUnderstood, {Quoted(answer)});
            return Action::GiveUp();
        }
        // Every form of a window's prompt, x closing it.
        return WindowAction(*window, command, problem);
    }
    std::vector<std::string> words = Words(answer);
    const std::vector<MenuView> menus = screen.Menus();
    short item = 0;
    short menu = 0;
    const std::size_t dot = answer.find('.');
    const bool numbered =
        words.size() == 1 && (dot == std::string::npos ? Positive(answer, item)
                                                       : Positive(answer.substr(0, dot), menu) &&
                                                             Positive(answer.substr(dot + 1), item));
    if (numbered) {
        if (menus.empty()) {
            problem = Text(HostText::NoMenus);
            return Action::GiveUp();
        }
        if (menu > static_cast<short>(menus.size())) {
            problem = menus.size() == 1 ? Format(HostText::NoMenuNumberOne, {std::to_string(menu)})
                                        : Format(HostText::NoMenuNumberMany,
                                                 {std::to_string(menu), std::to_string(menus.size())});
            return Action::GiveUp();
        }
        return Action::PickMenu(menus[static_cast<std::size_t>(menu > 0 ? menu - 1 : 0)].number, item);
    }
    // By name: the items whose text begins with what was typed.
    std::vector<Action> found;
    std::string names;
    for (const MenuView& m : menus)
        for (std::size_t i = 0; i < m.items.size(); ++i) {
            const std::string text = m.items[i].text.ToUTF8();
            if (BeginsWithTyped(text, answer)) {
                found.push_back(Action::PickMenu(m.number, static_cast<short>(i + 1)));
                names += (names.empty() ? "" : ", ") + Quoted(text);
            }
        }
    if (found.size() == 1)
        return found[0];
    problem = found.empty() ? Format(HostText::NoMenuItemNamed, {Quoted(answer)})
                            : Format(HostText::AmbiguousMenuItem, {Quoted(answer), names});
    return Action::GiveUp();
}

Action TerminalUser::NextAction(const Screen& screen) {
    const Interaction interaction(*this);
    const dg::Dialog* asking = screen.Asking();
    const Drawing redraw = [&] {
        if (asking != nullptr)
            return DrawWindow(*asking, Columns(), Detail());
        std::string drawing = DrawMenus(screen.Menus(), Columns());
        for (const dg::Dialog* window : screen.Windows())
            drawing += DrawWindow(*window, Columns(), Detail());
        return drawing;
    };
    if (asking == nullptr)
        Show(DrawMenus(screen.Menus(), Columns()));
    promptWindow_ = asking != nullptr ? asking->Id() : 0;
    for (;;) {
        const std::string prompt =
            asking != nullptr
                ? Format(TakesTyping(*asking) ? HostText::ModalPromptInput : HostText::ModalPrompt,
                         {WindowName(*asking)})
                : Text(HostText::HostPrompt);
        std::string answer;
        if (!Ask(prompt, answer, redraw))
            return Action::GiveUp();
        if (answer.empty())
            continue;
        if (answer == "?") {
            Show(asking != nullptr ? HelpWithDetails({asking}, HostText::ModalHelp)
                                   : HelpWithDetails(screen.Windows(), HostText::HostHelp));
            continue;
        }
        std::string problem;
        const Action action =
            asking != nullptr ? WindowAction(*asking, answer, problem) : HostAction(screen, answer, problem);
        if (problem.empty())
            return action;
        Show(problem + "\n");
    }
}

void TerminalUser::Refused(const Action&, const std::string& reason) {
    Show(reason + "\n");
}

// Returns the pressed button, 1 to 3, or 0 when the input has ended. cancel is the button that q
// stands for, 0 if there is none; q is then explained and the prompt repeated.
short TerminalUser::AnswerAlert(const AlertView& alert, short cancel, const Drawing& redraw) {
    short only = 0;
    int count = 0;
    for (short b = 1; b <= 3; ++b)
        if (alert.HasButton(b)) {
            only = b;
            ++count;
        }
    // A lone button also answers to q, whatever the caller passed as cancel, and below it is the
    // one case where Enter alone is an answer.
    if (count == 1)
        cancel = only;
    auto label = [&](short b) { return Quoted(alert.buttons[static_cast<std::size_t>(b - 1)].ToUTF8()); };
    const std::string prompt = count == 1   ? Format(HostText::AlertPromptOne, {label(only)})
                               : cancel > 0 ? Format(HostText::AlertPromptCancel, {label(cancel)})
                                            : Text(HostText::AlertPromptMany);
    for (;;) {
        std::string answer;
        if (!Ask(prompt, answer, redraw))
            return 0;
        short pressed = 0;
        if (answer.empty() && count == 1)
            return only;
        if (answer == "?") {
            Show((count == 1   ? Format(HostText::AlertHelpOne, {label(only)})
                  : cancel > 0 ? Format(HostText::AlertHelpCancel, {ButtonList(alert), label(cancel)})
                               : Format(HostText::AlertHelpMany, {ButtonList(alert)})) +
                 "\n");
            continue;
        }
        if (answer == "q") {
            if (cancel > 0)
                return cancel;
            Show(Text(HostText::AlertNoCancel) + "\n");
            continue;
        }
        if (Positive(answer, pressed) && alert.HasButton(pressed))
            return pressed;
        Show(Format(HostText::NoSuchButton, {Quoted(answer)}) + "\n");
    }
}

short TerminalUser::Alert(const AlertView& alert) {
    const Interaction interaction(*this);
    const Drawing redraw = [&] { return DrawAlert(alert, Columns()); };
    Show(redraw());
    return AnswerAlert(alert, 0, redraw);
}

bool TerminalUser::ConfirmReplace(const ReplaceView& question) {
    const Interaction interaction(*this);
    const Drawing redraw = [&] { return DrawReplaceQuestion(question, Columns()); };
    Show(redraw());
    // Button 2 goes back to the save dialog: what q does.
    return AnswerAlert(ReplaceAlert(question), 2, redraw) == 1;
}

// Empty when the person typed "-" or the input ended. An existing file at the path is not asked
// about here; ConfirmReplace is a request of its own.
std::optional<SaveChoice> TerminalUser::Save(const SaveDialogView& dialog) {
    const Interaction interaction(*this);
    const Drawing redraw = [&] { return DrawSaveDialog(dialog, Columns()); };
    Show(redraw());
    const std::string folder = PathText(dialog.folder);
    const std::string offered = dialog.name.ToUTF8();
    for (;;) {
        const std::string prompt = offered.empty() ? Text(HostText::SaveNamePromptNoDefault)
                                                   : Format(HostText::SaveNamePrompt, {Quoted(offered)});
        std::string answer;
        if (!Ask(prompt, answer, redraw))
            return std::nullopt;
        if (answer == "-")
            return std::nullopt;
        if (answer == "?") {
            Show(Format(HostText::SaveHelp, {folder}) + "\n");
            continue;
        }
        if (answer.empty() && offered.empty()) {
            Show(Text(HostText::NameNeeded) + "\n");
            continue;
        }
        const std::string path = Absolute(answer.empty() ? offered : answer, folder);
        // For /a.txt the last slash is at 0 and the parent comes out empty, which is why the test
        // below puts / in its place.
        const std::string parent = path.substr(0, path.rfind('/'));
        if (!IsFolder(parent.empty() ? "/" : parent)) {
            Show(Format(HostText::NoSuchFolder, {parent}) + "\n");
            continue;
        }
        if (IsFolder(path)) {
            Show(Format(HostText::IsAFolder, {path}) + "\n");
            continue;
        }
        SaveChoice choice{LocationOf(path), 0};
        // Asked only if there is a choice; with one filter or none the index stays 0. Enter leaves
        // filter at 1, so index 0 is taken; with three filters "3" gives index 2, while "4" brings
        // a message and the question again. The path already accepted is kept meanwhile.
        while (dialog.filters.size() > 1) {
            std::string typed;
            if (!Ask(Format(HostText::FilterPrompt, {std::to_string(dialog.filters.size())}), typed, redraw))
                return std::nullopt;
            short filter = 1;
            if (typed.empty() ||
                (Positive(typed, filter) && static_cast<std::size_t>(filter) <= dialog.filters.size())) {
                choice.filter = static_cast<std::size_t>(filter - 1);
                break;
            }
            Show(Format(HostText::NoSuchFilter, {Quoted(typed)}) + "\n");
        }
        return choice;
    }
}

std::optional<IO::Location> TerminalUser::ChooseFolder(const FolderDialogView& dialog) {
    const Interaction interaction(*this);
    const Drawing redraw = [&] { return DrawFolderDialog(dialog, Columns()); };
    Show(redraw());
    // Serves twice: as the answer for plain Enter, and as the base that a relative name is
    // resolved against.
    const std::string offered = PathText(dialog.folder);
    for (;;) {
        const std::string prompt = offered.empty() ? Text(HostText::FolderPromptNoDefault)
                                                   : Format(HostText::FolderPrompt, {Quoted(offered)});
        std::string answer;
        if (!Ask(prompt, answer, redraw))
            return std::nullopt;
        if (answer == "-")
            return std::nullopt;
        if (answer == "?") {
            Show(Format(HostText::FolderHelp, {offered}) + "\n");
            continue;
        }
        if (answer.empty() && offered.empty()) {
            Show(Text(HostText::FolderNeeded) + "\n");
            continue;
        }
        const std::string path = answer.empty() ? offered : Absolute(answer, offered);
        // Checks the offered folder as well as a typed one, since it may not exist on disk.
        if (!IsFolder(path)) {
            Show(Format(HostText::NotAFolder, {path}) + "\n");
            continue;
        }
        return LocationOf(path);
    }
}

bool TerminalUser::Open(const OpenRequest& request) {
    Show(DrawOpenRequest(request));
    const bool started = StartDesktopOpener(request.target);
    if (!started)
        Show(Format(HostText::OpenerNotStarted, {Quoted(DesktopOpenerProgram())}) + "\n");
    // A request can come while no line is being read; then there is no prompt to repeat.
    if (waiting_)
        ShowPromptAgain();
    return started;
}

void TerminalUser::WindowShown(const dg::Dialog& window) {
    Show(DrawWindow(window, Columns(), Detail()));
    // Drawn while the person was typing: the prompt again below it, unless
    // another modal window came, which asks for input itself next.
    if (waiting_ && !(window.IsModal() && window.Id() != promptWindow_))
        ShowPromptAgain();
}

void TerminalUser::WindowClosed(const dg::Dialog& window, short item) {
    Show(DrawWindowClosed(window, item));
    if (waiting_)
        ShowPromptAgain();
}

void TerminalUser::Notice(const std::string& text) {
    Show(text + "\n");
    if (waiting_)
        ShowPromptAgain();
}

} // namespace orva::screen
