/*
 * Explores one add-on's menus in one language and has what comes up drawn. ExploreMenus writes the
 * language preference, starts the add-on and serves it through a chain of users: PictureUser faces
 * the host, NamingUser stands behind it and hands each question to the explorer, and its Name
 * tells the shared PictureBook what the next pictures are called after. The preference and the
 * book's first part have to be in place before the host starts, since the add-on may read the one
 * and show something under the other while it starts.
 */
#include "MenuExploration.hpp"

#include "BundleFacts.hpp"
#include "CommandExplorer.hpp"
#include "CommandRun.hpp"
#include "HostUnderTest.hpp"
#include "PictureUser.hpp"
#include "resources/HostLanguage.hpp"
#include "screen/Screen.hpp"

#include <fstream>
#include <sstream>

namespace orva::pictures {

namespace {

// Stands between the picture user and the explorer, and names what is
// drawn after what the explorer does: the book's part after the menu item
// it picks, a window's stage after the answer it gives in that window.
class NamingUser : public screen::User {
public:
    NamingUser(screen::User& explorer, PictureBook& book, std::string language)
        : explorer_(explorer), book_(book), language_(std::move(language)) {}

    screen::Action NextAction(const screen::Screen& screen) override {
        const screen::Action action = explorer_.NextAction(screen);
        // Named before the action goes back to be carried out, so that whatever it brings up is
        // already drawn under its name.
        Name(screen, action);
        return action;
    }
    void Refused(const screen::Action& action, const std::string& reason) override {
        explorer_.Refused(action, reason);
    }
    short Alert(const screen::AlertView& alert) override { return explorer_.Alert(alert); }
    std::optional<screen::SaveChoice> Save(const screen::SaveDialogView& dialog) override {
        return explorer_.Save(dialog);
    }
    bool ConfirmReplace(const screen::ReplaceView& question) override {
        return explorer_.ConfirmReplace(question);
    }
    std::optional<IO::Location> ChooseFolder(const screen::FolderDialogView& dialog) override {
        return explorer_.ChooseFolder(dialog);
    }
    bool Open(const screen::OpenRequest& request) override { return explorer_.Open(request); }
    void WindowShown(const dg::Dialog& window) override { explorer_.WindowShown(window); }
    void WindowClosed(const dg::Dialog& window, short item) override { explorer_.WindowClosed(window, item); }
    void Notice(const std::string& text) override { explorer_.Notice(text); }
    bool HasGivenUp() const override { return explorer_.HasGivenUp(); }

private:
    void Name(const screen::Screen& screen, const screen::Action& action) {
        using Kind = screen::Action::Kind;
        const std::string item = std::to_string(action.item);
        switch (action.kind) {
        case Kind::PickMenu: {
            const std::vector<screen::MenuView> menus = screen.Menus();
            std::size_t place = 0;
            // The place counts from 1: menu number 7 in a list of menus 5 and 7 gives "menu2". A
            // number that is in no menu leaves 0.
            for (std::size_t i = 0; i < menus.size(); ++i)
                if (menus[i].number == action.menu)
                    place = i + 1;
            const std::string part = "menu" + std::to_string(place) + "-item" + item;
            // Begin restarts the part's picture counts, so calling it for the same item again
            // would give out names already used and write over their files. A repeated pick only
            // drops the stage and lets the counts run on: after one alert the next is
            // "menu1-item1-alert-2".
            if (part != part_) {
                part_ = part;
                book_.Begin(part, language_);
            } else {
                book_.SetStage(0, std::string()); // the item picked again
            }
            return;
        }
        case Kind::Click:
            book_.SetStage(action.window, "click" + item);
            return;
        case Kind::SelectRow:
            book_.SetStage(action.window, "row" + item + "-" + std::to_string(action.row));
            return;
        // These leave the stage as it was, so a picture of the window drawn while it closes still
        // carries the last answer given in it.
        case Kind::CloseWindow:
        case Kind::Quit:
        case Kind::GiveUp:
            return;
        default: // an answer to an item of another kind: named by the item
            if (action.window != 0)
                book_.SetStage(action.window, "item" + item);
            return;
        }
    }

    screen::User& explorer_;
    PictureBook& book_;
    std::string language_;
    std::string part_;
};

// The stream is closed before it is tested, so that a failure to flush the last bytes counts as
// well as one to open or write.
bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

bool ExploreMenus(const ExplorationPlace& place, PictureBook& book, ExplorationResult& result,
                  std::string& error) {
    const std::string suffix = LanguageSuffix(place.language);
    const validate::BundleFacts facts = validate::DescribeBundle(place.bundle);
    const std::string preference = validate::PreferenceFile(suffix);
    for (const std::string& name : validate::PreferenceFileNames(facts.identity))
        if (!WriteBytes(place.settings + "/" + name, preference)) {
            error = "cannot write the language preference in " + place.settings;
            return false;
        }

    validate::CommandExplorer::Settings settings;
    settings.savedFolder = place.saved;
    settings.languageName = suffix;
    std::ostringstream transcript;
    validate::CommandExplorer explorer(settings, transcript);
    // Each object is handed the ones made before it. The host comes last so that it is destroyed
    // first, while the users it was given still live.
    NamingUser naming(explorer, book, suffix);
    PictureUser user(naming, book);
    book.Begin("start", suffix);
    validate::HostUnderTest host(place.bundle);
    if (!host.Start(&user, error))
        return false;
    result.addonName = host.Session()->Name().ToUTF8();
    explorer.SetPicks(validate::PicksOf(host, validate::Job{}));
    host.Serve(user);
    const GSErrCode freeData = host.End();
    // Read after End, so that anything the explorer notes while the add-on shuts down is included.
    result.met.insert(result.met.end(), explorer.Failures().begin(), explorer.Failures().end());
    // An error from FreeData is one more finding, not a failure of the exploration: the pictures
    // are drawn by then and the answer stays true.
    if (freeData != NoError)
        result.met.push_back(suffix + ": after the commands FreeData answered " + std::to_string(freeData));
    return true;
}

} // namespace orva::pictures
