// The validator's user at the screen. It picks each menu item it is given
// and answers whatever comes up the way a thorough person would: every
// button, list row, pop-up row, radio button and both states of every check
// box of every window once, the hostile texts of HostileInput typed into
// every field, the close box of a window that stays open, both answers of a
// save or folder dialog (a file in a scratch folder of its own, then
// cancel), every button of an alert.
// An item is picked again as long as something it leads to still has an
// answer that was never given; a window all of whose answers were given is
// closed with a button that closed it before (else Cancel, OK, the others,
// the close box). Everything it sees and does goes into a transcript.
//
// It notes what a user should never meet: a command that answers an error,
// "_ERR_NO_" on the screen (a text missing from the string lists), a window
// none of whose buttons closes it, a host message (a missing dialog). In
// its Dismiss mode it explores nothing and only closes what opens.
#pragma once

#include "LoopSettling.hpp"
#include "platform/loop/RunLoop.hpp"
#include "screen/User.hpp"

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace orva::validate {

struct MenuPick {
    short menu = 0; // as the screen numbers it
    short item = 0;
    short place = 0; // the menu's place among the add-on's menus, from 1: the same in every language
    std::string menuTitle;
    std::string itemText;

    // "menu 32501 “OrvaSuite Library” item 3 “Check for updates…”"
    std::string Describe() const;
};

class CommandExplorer : public screen::User {
public:
    enum class Mode { Explore, Dismiss };

    struct Settings {
        Mode mode = Mode::Explore;
        std::string savedFolder;  // where save and folder dialogs are answered
        std::string languageName; // put before every failure ("fra")
        // After a command, the run loop turns until nothing is left to run
        // or the limit on its clock is reached.
        SettleLimits settle;
        int roundsPerItem = 12;    // picks of one item at most
        int quietRounds = 3;       // picks in a row that met nothing new end it
        int actionsPerRound = 300; // a command that takes more is stuck
    };

    // progress, when given, gets a record of each pick and answer as it is
    // made (Progress.hpp).
    CommandExplorer(Settings settings, std::ostream& transcript, std::ostream* progress = nullptr);

    void SetPicks(std::vector<MenuPick> picks) { picks_ = std::move(picks); }

    // Hooks for the tests that look at more than the explorer does.
    std::function<void(const dg::Dialog&)> onWindowShown;
    std::function<void(const screen::AlertView&)> onAlert;
    std::function<void(const MenuPick&, const SettleReport&)> onSettled;

    const std::vector<std::string>& Failures() const { return failures_; }
    // Addresses the add-on asked to open, and the files it was given.
    const std::vector<std::string>& OpenedAddresses() const { return openedAddresses_; }
    const std::vector<std::string>& SavedFiles() const { return savedFiles_; }
    int Picks() const { return pickCount_; }
    // The item whose command runs now, or null between commands.
    const MenuPick* Current() const { return inRound_ ? &picks_[next_] : nullptr; }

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
    bool HasGivenUp() const override { return false; }

private:
    // A place where the user answers (a kind of window, an alert, a save
    // dialog) and what it learnt there.
    struct Node {
        std::vector<std::string> known; // every answer ever offered, in the order met
        std::set<std::string> tried;
        std::map<std::string, std::set<std::string>> children; // answer -> places it led to
        std::set<std::string> closers;                         // answers that closed the window
        void Know(const std::string& answer);
    };
    // One open window as the explorer met it.
    struct Visit {
        std::string key;
        std::map<short, short> firstSelection; // list item -> row selected when it was first seen
        std::map<short, bool> firstChecks;     // check box -> whether it was checked then
        std::set<std::string> wayOut;          // answers tried to close it
        int restores = 0;
    };
    struct Edge {
        std::string node;
        std::string answer;
    };

    screen::Action DecideWindow(const dg::Dialog& window);
    screen::Action Take(const dg::Dialog& window, Visit& visit, const std::string& answer);
    screen::Action Stuck(const dg::Dialog& window, const std::string& why);
    // The answer to give among those offered now: one never given, else one
    // whose consequences still hold one, else "" (time to leave).
    std::string Explore(const std::string& key, const std::vector<std::string>& offered);
    Visit& VisitOf(const dg::Dialog& window);
    Node& Enter(const std::string& key); // records the place as a consequence of the last answer
    std::string ChooseOrCancel(const std::string& key);
    bool HasUntried(const std::string& key, const std::string& answer, std::set<std::string>& seen);
    std::size_t TriedCount() const;

    SettleReport Settle(const screen::Screen& screen);
    void StartRound(const MenuPick& pick);
    void EndRound();
    // after: the answer in a window that brought it, if any.
    void Fail(const std::string& what, const std::string& after = std::string());
    void CheckText(const std::string& where, const std::string& utf8,
                   const std::string& after = std::string());
    void CheckMenus(const screen::Screen& screen);
    void Say(const std::string& line);

    Settings settings_;
    std::ostream& transcript_;
    std::ostream* progress_;
    std::vector<MenuPick> picks_;
    std::size_t next_ = 0; // the pick being explored
    int round_ = 0;
    int quiet_ = 0;
    bool inRound_ = false;
    std::size_t triedAtStart_ = 0;
    int actions_ = 0;
    int pickCount_ = 0;

    std::map<std::string, Node> nodes_;
    std::map<short, Visit> visits_; // by dialog identifier
    Edge last_;                     // the answer given last
    short lastWindow_ = 0;          // the window it was given in (0: none)
    std::string answerLabel_;       // that answer in words ("type “0” into field 7")

    std::vector<std::string> failures_;
    std::set<std::string> told_;
    std::vector<std::string> openedAddresses_;
    std::vector<std::string> savedFiles_;
};

} // namespace orva::validate
