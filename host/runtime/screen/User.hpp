// The user at the screen: the one interface through which the host shows
// its windows, alerts, save and folder dialogs and menus, and learns what
// the person (or a script, or a test) does. The dialog manager never talks
// to a terminal directly.
//
// Whoever is asked for input may turn the main run loop while it waits
// (Screen::Wait), so that timers and downloads go on behind a modal window.
#pragma once

#include "screen/Action.hpp"
#include "screen/Views.hpp"

#include <optional>
#include <string>

namespace orva::dg {
class Dialog;
}

namespace orva::screen {

class Screen;

class User {
public:
    virtual ~User() = default;

    // The next action. When screen.Asking() names a modal window only
    // actions on it are accepted; otherwise the host waits for a command
    // (menus and modeless windows).
    virtual Action NextAction(const Screen& screen) = 0;
    // The last action could not be done; reason says why, in the host's
    // language. The user is asked again.
    virtual void Refused(const Action& action, const std::string& reason) = 0;

    // A modal alert: the number of the button pressed (one the alert has),
    // or 0 to give up.
    virtual short Alert(const AlertView& alert) = 0;
    // The save dialog: the file chosen, or nothing when cancelled.
    virtual std::optional<SaveChoice> Save(const SaveDialogView& dialog) = 0;
    // The save dialog's question whether to replace the file chosen, which is
    // there: true to replace it; false to go back to the save dialog.
    virtual bool ConfirmReplace(const ReplaceView& question) = 0;
    // The folder dialog: the folder chosen, or nothing when cancelled.
    virtual std::optional<IO::Location> ChooseFolder(const FolderDialogView& dialog) = 0;

    // The host is asked to open a document, folder or web address with the
    // user's default application: carried out, or only noted by a user that
    // plays or tests. True when it was handed over.
    virtual bool Open(const OpenRequest& request) = 0;

    // A window appeared or changed while shown.
    virtual void WindowShown(const dg::Dialog& window) = 0;
    // A window closed; item is its closing item (0 when closed otherwise).
    virtual void WindowClosed(const dg::Dialog& window, short item) = 0;
    // Something the host tells the user that is not a window (a resource
    // that cannot be read, for instance).
    virtual void Notice(const std::string& text) = 0;

    // Once true, the user answers nothing any more: modal windows close at
    // once with no item, so that the command under way unwinds, and the
    // host ends with a failure.
    virtual bool HasGivenUp() const = 0;
};

} // namespace orva::screen
