// The person at a terminal: windows, alerts, save and folder dialogs and
// menus are drawn as text; the person types clicks, list selections, file
// and folder names. Input is read through the main run loop, so timers and
// downloads go on while the host waits. Bad input gets a clear message and
// the prompt again; the end of input makes the user give up.
//
// What the person types:
//   in a modal window:   ITEM              click the item
//                        LIST ROW          select a row of a list
//   when the host waits: ITEM              pick an item of the first menu
//                        MENU.ITEM         pick an item of the menu'th menu
//                        NAME              pick the menu item whose text begins so
//                        @WINDOW ITEM      click an item of a modeless window
//                        @WINDOW LIST ROW  select a row in it
//                        @WINDOW x         close it
//                        q                 quit
//   everywhere:          ?                 help
#pragma once

#include "screen/LineInput.hpp"
#include "screen/User.hpp"

#include <ostream>
#include <string>

namespace orva::screen {

class TerminalUser : public User {
public:
    // The screen is drawn on out; transcript, when given, receives a copy of
    // everything shown and typed. input is not owned.
    TerminalUser(int input, std::ostream& out, std::ostream* transcript = nullptr);

    Action NextAction(const Screen& screen) override;
    void Refused(const Action& action, const std::string& reason) override;
    short Alert(const AlertView& alert) override;
    std::optional<SaveChoice> Save(const SaveDialogView& dialog) override;
    std::optional<IO::Location> ChooseFolder(const FolderDialogView& dialog) override;
    // Tells the person and starts the desktop opener.
    bool Open(const OpenRequest& request) override;
    void WindowShown(const dg::Dialog& window) override;
    void WindowClosed(const dg::Dialog& window, short item) override;
    void Notice(const std::string& text) override;
    bool HasGivenUp() const override { return gaveUp_; }

private:
    void Show(const std::string& text);
    // Shows the prompt and reads an answer; false at the end of input (the
    // user has then given up).
    bool Ask(const std::string& prompt, std::string& answer);
    Action ModalAction(const dg::Dialog& window, const std::string& answer, std::string& problem);
    Action HostAction(const Screen& screen, const std::string& answer, std::string& problem);
    // A typed path made absolute against folder (or the current folder).
    static std::string Absolute(const std::string& typed, const std::string& folder);

    // The terminal's width now: drawings wrap to it.
    std::size_t Columns() const;

    int inputFd_;
    LineInput input_;
    std::ostream& out_;
    std::ostream* transcript_;
    std::string prompt_; // shown again after something was drawn during the wait
    bool waiting_ = false;
    bool gaveUp_ = false;
};

} // namespace orva::screen
