// The person at a terminal: windows, alerts, save and folder dialogs and
// menus are drawn as text; the person types clicks, list selections, file
// and folder names. Input is read through the main run loop, so timers and
// downloads go on while the host waits. Bad input gets a clear message and
// the prompt again; the end of input makes the user give up.
//
// At a terminal a window is drawn as the person sees it: its texts,
// pictures, buttons, fields, boxes and lists with their values, marks and
// chosen rows, those that take input with their numbers. With details (the
// host's --details), and whenever the input is no terminal (a pipe, a file:
// transcripts stay as they are), it is drawn with its details too: the
// window's kind and size, every item's number and kind, the items hidden
// and those without text; "?" draws them once.
//
// What the person types (a beginning of a text ignores case, in every
// alphabet, as TypedMatch folds it):
//   in a modal window:   ITEM              click the item; tick or clear a check box; choose a radio button
//                        LIST ROW          select a row of a list, a pop-up's row, a radio button of a group
//                        ITEM TEXT         choose a row or radio button by the beginning of its text
//                        FIELD TEXT        type into a field ("TEXT" in quotes keeps blanks, "" empties it)
//                        TEXT              click the button whose text begins so
//                        q or x            click its Cancel button
//     A line is read by its first word. q and x alone are the Cancel
//     button, whatever a button's text begins with. A number that names a
//     field, list, pop-up or radio button gives that item the rest of the
//     line: "3 Anna" types into field 3 even beside a button "3 Anna…".
//     Any other number is an item's when no button's text begins with the
//     whole line: "2 copies" clicks the button "2 copies" where item 2 is
//     a button or check box, or there is no item 2. A line that begins with
//     no number is the beginning of a button's text.
//   when the host waits: ITEM              pick an item of the first menu
//                        MENU.ITEM         pick an item of the menu'th menu
//                        NAME              pick the menu item whose text begins so
//                        @WINDOW ITEM      click an item of a modeless window
//                        @WINDOW LIST ROW  select a row in it (and every form of a modal window)
//                        @WINDOW TEXT      click its button whose text begins so
//                        @WINDOW q         click its Cancel button
//                        @WINDOW x         close it
//                        q                 quit
//   at an alert:         BUTTON            press the button (Enter: the only one)
//                        q                 press the only button, or the one that cancels
//   in the save dialog:  NAME or PATH      save there (Enter: the name offered)
//                        -                 cancel
//   everywhere:          ?                 help
//                        Ctrl-L            draw the screen again
// Other control keys and the escape sequences of arrow and function keys
// are left out of what was typed.
#pragma once

#include "resources/HostTexts.hpp"
#include "screen/LineInput.hpp"
#include "screen/TextDrawing.hpp"
#include "screen/User.hpp"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace orva::screen {

class TerminalUser : public User {
public:
    // The screen is drawn on out; transcript, when given, receives a copy of
    // everything shown and typed. input is not owned. details draws every
    // window with its details at a terminal too.
    TerminalUser(int input, std::ostream& out, std::ostream* transcript = nullptr, bool details = false);

    Action NextAction(const Screen& screen) override;
    void Refused(const Action& action, const std::string& reason) override;
    short Alert(const AlertView& alert) override;
    std::optional<SaveChoice> Save(const SaveDialogView& dialog) override;
    bool ConfirmReplace(const ReplaceView& question) override;
    std::optional<IO::Location> ChooseFolder(const FolderDialogView& dialog) override;
    // Tells the person and starts the desktop opener.
    bool Open(const OpenRequest& request) override;
    void WindowShown(const dg::Dialog& window) override;
    void WindowClosed(const dg::Dialog& window, short item) override;
    void Notice(const std::string& text) override;
    bool HasGivenUp() const override { return gaveUp_; }

private:
    class Interaction;
    using Drawing = std::function<std::string()>;

    // Shows text, on a line of its own when a prompt is waiting on the
    // line before it.
    void Show(const std::string& text);
    // The waiting prompt, unless it is the last thing shown.
    void ShowPromptAgain();
    // Shows the prompt and reads an answer; false at the end of input (the
    // user has then given up). redraw draws what the prompt is about, for
    // Ctrl-L.
    bool Ask(const std::string& prompt, std::string& answer, const Drawing& redraw);
    // Ctrl-L at a terminal, at once: the screen cleared, what the waiting
    // prompt is about drawn again, and the prompt.
    void DrawAgain();
    // The number of the button pressed, or 0 when the input ended; q presses
    // cancel (with one button, that one).
    short AnswerAlert(const AlertView& alert, short cancel, const Drawing& redraw);
    // What was typed for a window: ITEM, ITEM ROW, ITEM TEXT, TEXT, q, x,
    // read as the comment at the top says.
    Action WindowAction(const dg::Dialog& window, const std::string& command, std::string& problem);
    Action HostAction(const Screen& screen, const std::string& answer, std::string& problem);
    // A typed path made absolute against folder (or the current folder).
    static std::string Absolute(const std::string& typed, const std::string& folder);

    // The terminal's width now: drawings wrap to it.
    std::size_t Columns() const;
    // How windows are drawn: for the person at a terminal, or with their details.
    WindowDetail Detail() const;
    // What "?" shows: the windows with their details (when they are not
    // drawn so anyway), then the help.
    std::string HelpWithDetails(const std::vector<const dg::Dialog*>& windows, HostText help) const;

    int inputFd_;
    LineInput input_;
    std::ostream& out_;
    std::ostream* transcript_;
    std::string prompt_;     // shown again after something was drawn during the wait
    Drawing redraw_;         // what prompt_ is about, for Ctrl-L
    short promptWindow_ = 0; // the modal window prompt_ asks for, 0 for none
    bool waiting_ = false;   // prompt_ is waiting for its answer
    bool lineOpen_ = false;  // the last thing shown did not end its line
    std::string lastShown_;
    bool gaveUp_ = false;
    bool details_;
};

} // namespace orva::screen
