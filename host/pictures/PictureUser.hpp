// A fourth user at the screen, who looks before answering: every window,
// alert, save and folder dialog presented to it goes into a PictureBook,
// then the user it stands in front of (a script user playing a tour, a
// test's user) answers. What that user is shown and does is unchanged.
#pragma once

#include "PictureBook.hpp"
#include "screen/User.hpp"

#include <functional>
#include <vector>

namespace orva::pictures {

class PictureUser : public screen::User {
public:
    PictureUser(screen::User& answering, PictureBook& book);

    screen::Action NextAction(const screen::Screen& screen) override;
    void Refused(const screen::Action& action, const std::string& reason) override;
    short Alert(const screen::AlertView& alert) override;
    std::optional<screen::SaveChoice> Save(const screen::SaveDialogView& dialog) override;
    bool ConfirmReplace(const screen::ReplaceView& question) override;
    std::optional<IO::Location> ChooseFolder(const screen::FolderDialogView& dialog) override;
    bool Open(const screen::OpenRequest& request) override;
    void WindowShown(const dg::Dialog& window) override;
    void WindowClosed(const dg::Dialog& window, short item) override;
    void Notice(const std::string& text) override;
    bool HasGivenUp() const override { return answering_.HasGivenUp(); }

private:
    screen::User& answering_;
    PictureBook& book_;
};

} // namespace orva::pictures
