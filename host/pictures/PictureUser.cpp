/*
 * Stands between the screen and another user, passing each call on and recording some of them in a
 * PictureBook. Alerts, save dialogs, folder dialogs and windows are recorded; the other calls are
 * only forwarded. Nothing is recorded once the answering user has given up. Both objects are held
 * by reference and must outlive this one.
 */
#include "PictureUser.hpp"

#include "screen/Screen.hpp"

namespace orva::pictures {

PictureUser::PictureUser(screen::User& answering, PictureBook& book) : answering_(answering), book_(book) {}

screen::Action PictureUser::NextAction(const screen::Screen& screen) {
    return answering_.NextAction(screen);
}

void PictureUser::Refused(const screen::Action& action, const std::string& reason) {
    answering_.Refused(action, reason);
}

// Recorded before the answer is asked for, so an alert at which the answering user gives up is
// still in the book.
short PictureUser::Alert(const screen::AlertView& alert) {
    if (!answering_.HasGivenUp())
        book_.AddAlert(alert);
    return answering_.Alert(alert);
}

std::optional<screen::SaveChoice> PictureUser::Save(const screen::SaveDialogView& dialog) {
    if (!answering_.HasGivenUp())
        book_.AddSave(dialog);
    return answering_.Save(dialog);
}

bool PictureUser::ConfirmReplace(const screen::ReplaceView& question) {
    return answering_.ConfirmReplace(question);
}

std::optional<IO::Location> PictureUser::ChooseFolder(const screen::FolderDialogView& dialog) {
    if (!answering_.HasGivenUp())
        book_.AddFolder(dialog);
    return answering_.ChooseFolder(dialog);
}

bool PictureUser::Open(const screen::OpenRequest& request) {
    return answering_.Open(request);
}

// Here the other user is told first, so a window that makes it give up is not recorded.
void PictureUser::WindowShown(const dg::Dialog& window) {
    answering_.WindowShown(window);
    if (!answering_.HasGivenUp())
        book_.AddWindow(window);
}

void PictureUser::WindowClosed(const dg::Dialog& window, short item) {
    answering_.WindowClosed(window, item);
}

void PictureUser::Notice(const std::string& text) {
    answering_.Notice(text);
}

} // namespace orva::pictures
