/*
 * Drives the screen of a host through the menu picks it is given, one action per call, and writes
 * each step to a transcript. NextAction answers an open window through DecideWindow and Take, and
 * only when none is left to answer does it end the round and pick a menu item again or go on to
 * the next. Windows, alerts and file dialogs are places in one graph, nodes_, where each place
 * holds its known and tried answers and the places those answers led to. last_ carries the latest
 * answer from one call to the next, so that Enter can link a newly met place to it. In Explore
 * mode a menu item is picked again while the graph still holds untried answers behind it, within
 * the limits on rounds and answers. Failures are gathered along the way through Fail.
 */
#include "CommandExplorer.hpp"

#include "HostileInput.hpp"
#include "Progress.hpp"
#include "dg/Dialog.hpp"
#include "dg/DialogManager.hpp"
#include "screen/Screen.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace orva::validate {

namespace {

constexpr const char kMissingText[] = "_ERR_NO_";

std::string Quoted(const std::string& text) {
    return "“" + text + "”";
}

std::string WindowLabel(const dg::Dialog& window) {
    return "window " + std::to_string(window.ResourceNumber()) + " " + Quoted(window.Title().ToUTF8());
}

bool IsClick(const std::string& answer) {
    return answer.compare(0, 6, "click ") == 0;
}

// rfind with position 0 can match only at the start, so "uncheck 4" does not begin with "check ",
// and the order in which callers test the two verbs does not matter.
bool Begins(const std::string& answer, const char* verb) {
    return answer.rfind(verb, 0) == 0;
}

// atoi stops at the first character that is no digit. Arguments relies on this: for "row 3 2" it
// passes "3 2" as the first number and gets 3.
short Number(const std::string& text) {
    return static_cast<short>(std::atoi(text.c_str()));
}

// "click 6" -> 6; "row 3 2" -> {3, 2}; "type 5 3" -> {5, 3}.
std::pair<short, short> Arguments(const std::string& answer) {
    const std::size_t first = answer.find(' ');
    const std::size_t second = answer.find(' ', first + 1);
    return {Number(answer.substr(first + 1)),
            second == std::string::npos ? short(0) : Number(answer.substr(second + 1))};
}

// The value typed by "type ITEM K": the K-th hostile text of that field.
std::string TypedValue(const dg::DialogItem& item, short index) {
    // The list is built afresh from the field's limits on each call, so K means the same text when
    // it is offered, labelled and typed only while HostileInput gives the same list for the same
    // limits. K counts from 1, and one outside the list gives an empty text.
    const std::vector<std::string> values = HostileInput(item.field.Limits());
    return index >= 1 && static_cast<std::size_t>(index) <= values.size()
               ? values[static_cast<std::size_t>(index - 1)]
               : std::string();
}

// A typed text for the transcript: line breaks written as \n, a long one cut.
std::string Shown(const std::string& text) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the other bytes are
        // counted and the cut never falls inside a character. At the 41st character the total
        // starts at 40 and the loop from i on adds that one and the rest: a text of 45 characters
        // shows 40 and "(45 characters)".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++characters > 40) {
            std::size_t total = characters - 1;
            for (std::size_t k = i; k < text.size(); ++k)
                total += (static_cast<unsigned char>(text[k]) & 0xC0) != 0x80 ? 1 : 0;
            return shown + "… (" + std::to_string(total) + " characters)";
        }
        shown += text[i] == '\n' ? std::string("\\n") : std::string(1, text[i]);
    }
    return shown;
}

std::string AnswerLabel(const dg::Dialog& window, const std::string& answer) {
    if (answer == "close")
        return "close box";
    // From here on the answer has the form "verb item" or "verb item row". The verbs with a label
    // of their own are taken first; what is left is "row", which pop-up menus and lists share, so
    // the kind of the item found decides the wording.
    const auto [item, row] = Arguments(answer);
    const dg::DialogItem* found = window.FindItem(item);
    const std::string itemText =
        found != nullptr && !found->text.IsEmpty() ? " " + Quoted(found->text.ToUTF8()) : "";
    if (IsClick(answer))
        return "click " + std::to_string(item) + itemText;
    if (Begins(answer, "check "))
        return "tick check box " + std::to_string(item) + itemText;
    if (Begins(answer, "uncheck "))
        return "clear check box " + std::to_string(item) + itemText;
    if (Begins(answer, "select "))
        return "choose radio button " + std::to_string(item) + itemText;
    if (Begins(answer, "type "))
        return "type " + Quoted(found != nullptr ? Shown(TypedValue(*found, row)) : std::string()) +
               " into field " + std::to_string(item);
    if (found != nullptr && found->kind == dg::ItemKind::PopUp) {
        std::string label = "choose row " + std::to_string(row) + " of pop-up menu " + std::to_string(item);
        if (found->popUp.HasRow(row) && !found->popUp.Row(row).IsEmpty())
            label += " " + Quoted(found->popUp.Row(row).ToUTF8());
        return label;
    }
    std::string label = "select row " + std::to_string(row) + " of list " + std::to_string(item);
    if (found != nullptr && found->list.HasCell(row, 1) && !found->list.Cell(row, 1).text.IsEmpty())
        label += " " + Quoted(found->list.Cell(row, 1).text.ToUTF8());
    return label;
}

// What tells one alert from another however often it comes: its title (or
// its message) without the digits that counts and sizes put in, and its
// buttons.
std::string AlertKey(const screen::AlertView& alert) {
    // "Saved 3 files" and "Saved 12 files" both become "Saved  files", so they share one node and
    // their buttons are not explored anew for each count. Digits in button labels are kept.
    std::string key = alert.title.IsEmpty() ? alert.largeText.ToUTF8() : alert.title.ToUTF8();
    std::string kept;
    for (const char c : key)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            kept += c;
    kept += " |";
    for (const GS::UniString& label : alert.buttons)
        kept += " " + label.ToUTF8();
    return "alert " + kept;
}

// The name a save dialog is answered with: the one it offers, kept inside
// the scratch folder, with the first file type's extension when it has none.
std::string FileNameFor(const screen::SaveDialogView& dialog) {
    std::string name = dialog.name.ToUTF8();
    // Only what follows the last slash is kept: "a/b.txt" gives "b.txt". A name that ends in a
    // slash leaves nothing, and "." or ".." would name a folder, so these get a fixed name
    // instead.
    name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..")
        name = "orva-validate";
    // A dot anywhere in the name counts as an extension. Otherwise the first entry of the first
    // filter is added: with "txt;csv" the name "report" becomes "report.txt".
    if (name.find('.') == std::string::npos && !dialog.filters.empty()) {
        const std::string extensions = dialog.filters.front().extensions.ToUTF8();
        const std::string first = extensions.substr(0, extensions.find(';'));
        if (!first.empty())
            name += "." + first;
    }
    return name;
}

IO::Location LocationOf(const std::string& path) {
    return IO::Location(GS::UniString(path.c_str(), GS::CC_UTF8));
}

} // namespace

std::string MenuPick::Describe() const {
    return "menu " + std::to_string(menu) + " " + Quoted(menuTitle) + " item " + std::to_string(item) + " " +
           Quoted(itemText);
}

// Adds an answer once and keeps the order of first sight. DecideWindow goes through known in that
// order when it looks for a click that closed the window before.
void CommandExplorer::Node::Know(const std::string& answer) {
    for (const std::string& known : this->known)
        if (known == answer)
            return;
    this->known.push_back(answer);
}

// Both streams belong to the caller and must outlive the explorer. progress may be null, and then
// no progress records are written.
CommandExplorer::CommandExplorer(Settings settings, std::ostream& transcript, std::ostream* progress)
    : settings_(std::move(settings)), transcript_(transcript), progress_(progress) {}

void CommandExplorer::Say(const std::string& line) {
    transcript_ << line << std::endl; // whole lines reach the file: a crash may come next
}

void CommandExplorer::Fail(const std::string& what, const std::string& after) {
    // The line without its "after" part is what told_ compares. The same fault met again after
    // another answer is therefore dropped, and checks that run over and over, such as those of the
    // menus, report it once per language name.
    const std::string line = settings_.languageName.empty() ? what : settings_.languageName + ": " + what;
    // Told once, with the answer that first brought it.
    if (!told_.insert(line).second)
        return;
    failures_.push_back(after.empty() ? line : line + ", after: " + after);
    Say("  ! " + failures_.back());
}

void CommandExplorer::CheckText(const std::string& where, const std::string& utf8, const std::string& after) {
    if (utf8.find(kMissingText) != std::string::npos)
        Fail(where + " shows " + kMissingText + ", the sign of a text the string lists lack: " + Quoted(utf8),
             after);
}

void CommandExplorer::CheckMenus(const screen::Screen& screen) {
    for (const screen::MenuView& menu : screen.Menus()) {
        const std::string name = "menu " + std::to_string(menu.number);
        CheckText(name + " (its title)", menu.title.ToUTF8());
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            CheckText(name + " item " + std::to_string(i + 1), menu.items[i].text.ToUTF8());
    }
}

// Returns the node of a place, made on first use, and records that the last answer led there.
// These links are what HasUntried follows, so last_ must still hold the answer that brought the
// place up when this is called.
CommandExplorer::Node& CommandExplorer::Enter(const std::string& key) {
    if (!last_.node.empty())
        nodes_[last_.node].children[last_.answer].insert(key);
    return nodes_[key];
}

// The visit belongs to one opening of a window, found by its Id, and holds what must start afresh
// each time: the ways out used up, the restores made and the first state of its controls. What has
// been learnt lives in the node under visit.key, which is built from the resource number and
// modality, so later openings of the same window share it.
CommandExplorer::Visit& CommandExplorer::VisitOf(const dg::Dialog& window) {
    auto found = visits_.find(window.Id());
    if (found != visits_.end())
        return found->second;
    Visit visit;
    visit.key =
        "window " + std::to_string(window.ResourceNumber()) + (window.IsModal() ? " modal" : " modeless");
    // The state is taken before the explorer gives its first answer in this window, so it is what
    // DecideWindow can later put back.
    for (const dg::DialogItem& item : window.Items()) {
        if (item.kind == dg::ItemKind::List)
            visit.firstSelection[item.number] = item.list.Selected();
        if (item.kind == dg::ItemKind::CheckBox)
            visit.firstChecks[item.number] = item.checked;
    }
    // Runs only for a new visit. Later decisions in the same opening add no link, so a window that
    // merely stays open does not become a child of its own answers.
    Enter(visit.key);
    return visits_.emplace(window.Id(), std::move(visit)).first->second;
}

// Answers are only ever added to the tried sets, so a higher count at the end of a round than at
// its start means the round tried something new.
std::size_t CommandExplorer::TriedCount() const {
    std::size_t count = 0;
    for (const auto& [key, node] : nodes_)
        count += node.tried.size();
    return count;
}

// Tells whether some place reached through this answer, directly or through further answers, still
// has a known answer not yet tried. The graph may hold circles, such as a window that leads to an
// alert and back to it; seen stops the search from entering a place twice and must already hold
// the starting key.
bool CommandExplorer::HasUntried(const std::string& key, const std::string& answer,
                                 std::set<std::string>& seen) {
    const auto node = nodes_.find(key);
    if (node == nodes_.end())
        return false;
    const auto children = node->second.children.find(answer);
    if (children == node->second.children.end())
        return false;
    for (const std::string& child : children->second) {
        if (!seen.insert(child).second)
            continue;
        const Node& place = nodes_[child];
        for (const std::string& known : place.known)
            if (place.tried.count(known) == 0)
                return true;
        for (const std::string& known : place.known)
            if (HasUntried(child, known, seen))
                return true;
    }
    return false;
}

// The first offered answer not yet tried wins, so the order of offered is the order of exploring.
// When all have been tried, one is repeated if it leads towards something untried: "click 6" is
// given again when the window it opened still has an untried button. An empty result means nothing
// is left to explore from here.
std::string CommandExplorer::Explore(const std::string& key, const std::vector<std::string>& offered) {
    const Node& node = nodes_[key];
    for (const std::string& answer : offered)
        if (node.tried.count(answer) == 0)
            return answer;
    for (const std::string& answer : offered) {
        std::set<std::string> seen = {key};
        if (HasUntried(key, answer, seen))
            return answer;
    }
    return std::string();
}

screen::Action CommandExplorer::DecideWindow(const dg::Dialog& window) {
    Visit& visit = VisitOf(window);
    // Alerts and dialogs count towards the same total. With a limit of 100, the decision that
    // brings the count to 101 no longer explores but goes to Stuck.
    if (++actions_ > settings_.actionsPerRound)
        return Stuck(window, "its command did not come to an end within " +
                                 std::to_string(settings_.actionsPerRound) + " answers");
    // Rows and the other controls first: they leave the window open. Check
    // boxes come last of them, since they often grey out what they govern:
    // what they govern is tried first, and again once they enable it.
    std::vector<std::string> offered;
    std::vector<std::string> boxes;
    for (const dg::DialogItem& item : window.Items())
        if (item.kind == dg::ItemKind::List && item.visible && item.enabled)
            for (short row = 1; row <= item.list.RowCount(); ++row)
                offered.push_back("row " + std::to_string(item.number) + " " + std::to_string(row));
    for (const dg::DialogItem& item : window.Items()) {
        if (!item.visible || !item.enabled)
            continue;
        // Only visible and enabled items are offered, and the offer is made anew at each decision.
        // A field that a check box enables is thus offered from the next decision on, and becomes
        // known then.
        const std::string number = std::to_string(item.number);
        if (item.kind == dg::ItemKind::PopUp)
            for (short row = 1; row <= item.popUp.RowCount(); ++row)
                offered.push_back("row " + number + " " + std::to_string(row));
        else if (item.kind == dg::ItemKind::Radio)
            offered.push_back("select " + number);
        else if (item.kind == dg::ItemKind::CheckBox)
            for (const char* verb : {"check ", "uncheck "})
                boxes.push_back(verb + number);
        else if (dg::IsEdit(item.kind))
            for (std::size_t value = 1; value <= HostileInput(item.field.Limits()).size(); ++value)
                offered.push_back("type " + number + " " + std::to_string(value));
    }
    // Buttons follow the boxes because a click may close the window and cut short the trying of
    // its other controls. "close" comes last for the same reason.
    offered.insert(offered.end(), boxes.begin(), boxes.end());
    for (const dg::DialogItem& item : window.Items())
        if (item.kind == dg::ItemKind::Button && item.visible && item.enabled)
            offered.push_back("click " + std::to_string(item.number));
    if (!window.IsModal())
        offered.push_back("close");
    Node& node = nodes_[visit.key];
    for (const std::string& answer : offered)
        node.Know(answer);

    // In another mode nothing is explored, and the window is taken straight to its way out.
    std::string answer = settings_.mode == Mode::Explore ? Explore(visit.key, offered) : std::string();
    bool leaving = false;
    if (answer.empty()) {
        // The way out: what closed this window before, its close box, then
        // Cancel, OK and the other buttons, each once.
        std::vector<std::string> ways;
        // WindowClosed fills closers, and only with clicks. An answer learnt in one opening is
        // thus tried first in the next.
        for (const std::string& known : node.known)
            if (node.closers.count(known) != 0)
                ways.push_back(known);
        if (!window.IsModal())
            ways.push_back("close");
        for (const char* button : {"click 2", "click 1"})
            ways.push_back(button);
        for (const std::string& offer : offered)
            if (IsClick(offer))
                ways.push_back(offer);
        // A way must be on offer now and not yet used in this opening. If button 2 is greyed out
        // and button 1 has already failed to close the window, the other buttons follow in turn.
        // Duplicates in ways do no harm, as a used way is passed over wherever it stands.
        for (const std::string& way : ways)
            if (visit.wayOut.count(way) == 0 &&
                std::find(offered.begin(), offered.end(), way) != offered.end()) {
                answer = way;
                leaving = true;
                break;
            }
        if (answer.empty())
            return Stuck(window, "none of its buttons closes it");
    }
    // A list's choice (the language dialog's) must not outlast the window:
    // the row selected when it opened comes back before a button is clicked.
    if (IsClick(answer) && visit.restores < 3) {
        // So do the check boxes, which would grey out a field the next
        // opening should try again.
        for (const auto& [box, checked] : visit.firstChecks) {
            // One control is put back per call, and the click that was chosen is neither taken nor
            // marked as tried: the next call decides again and comes back to a click once the
            // controls match. The limit of three restores covers boxes and lists together, so a
            // window that undoes a restore cannot hold up the click for ever.
            const dg::DialogItem* item = window.FindItem(box);
            if (item != nullptr && item->visible && item->enabled && item->checked != checked) {
                ++visit.restores;
                const std::string restore =
                    std::string(checked ? "check " : "uncheck ") + std::to_string(box);
                Say("  " + WindowLabel(window) + ": " + AnswerLabel(window, restore) + " (as it opened)");
                return screen::Action::Check(window.Id(), box, checked);
            }
        }
        for (const auto& [list, row] : visit.firstSelection) {
            const dg::DialogItem* item = window.FindItem(list);
            // A row of 0 or less means that nothing was selected at first, so there is nothing to
            // put back. The list may also have become shorter since, hence the check against its
            // row count.
            if (row > 0 && item != nullptr && item->visible && item->enabled &&
                item->list.Selected() != row && row <= item->list.RowCount()) {
                ++visit.restores;
                Say("  " + WindowLabel(window) + ": " +
                    AnswerLabel(window, "row " + std::to_string(list) + " " + std::to_string(row)) +
                    " (as it opened)");
                return screen::Action::SelectRow(window.Id(), list, row);
            }
        }
    }
    // Marked only here, after the restores: a way out put off by a restore has not been used up
    // and can be chosen again at the next call.
    if (leaving)
        visit.wayOut.insert(answer);
    return Take(window, visit, answer);
}

// Records the answer before the host carries it out. Whatever comes up because of it, a window, an
// alert or a dialog, then finds it in last_, and WindowShown and WindowClosed find the window it
// was given in through lastWindow_.
screen::Action CommandExplorer::Take(const dg::Dialog& window, Visit& visit, const std::string& answer) {
    nodes_[visit.key].tried.insert(answer);
    last_ = {visit.key, answer};
    lastWindow_ = window.Id();
    answerLabel_ = AnswerLabel(window, answer);
    const std::string label = WindowLabel(window) + ": " + answerLabel_;
    Say("  " + label);
    // The progress file names the answer under way, so that a crash it
    // causes is told with it.
    if (progress_ != nullptr)
        WriteProgress(*progress_, {ProgressRecord::Kind::Answer, 0, 0, label});
    if (answer == "close")
        return screen::Action::CloseWindow(window.Id());
    const auto [item, row] = Arguments(answer);
    if (IsClick(answer))
        return screen::Action::Click(window.Id(), item);
    if (Begins(answer, "check ") || Begins(answer, "uncheck "))
        return screen::Action::Check(window.Id(), item, Begins(answer, "check "));
    if (Begins(answer, "select "))
        return screen::Action::Choose(window.Id(), item, 0);
    if (Begins(answer, "type ")) {
        const dg::DialogItem* field = window.FindItem(item);
        return screen::Action::Type(window.Id(), item,
                                    field != nullptr ? TypedValue(*field, row) : std::string());
    }
    // What is left is "row", for lists and pop-up menus alike.
    return screen::Action::SelectRow(window.Id(), item, row);
}

screen::Action CommandExplorer::Stuck(const dg::Dialog& window, const std::string& why) {
    Fail(WindowLabel(window) + " stays open: " + why);
    // Closing the window from here is not the work of the last answer. Without this, WindowClosed
    // could learn that answer as a closer although it had left the window open.
    lastWindow_ = 0;
    if (!window.IsModal())
        return screen::Action::CloseWindow(window.Id());
    // Closes this modal window with no item, as a user who gave up would.
    return screen::Action::GiveUp();
}

SettleReport CommandExplorer::Settle(const screen::Screen& screen) {
    return SettleRunLoop(Platform::RunLoop::Main(), screen.LoopMode(), settings_.settle,
                         [] { dg::DialogManager::Get().Flush(false); });
}

// Makes the pick itself a node with the single answer "pick". The windows it opens become children
// of that answer, which gives EndRound a root to search from. Setting last_ anew also keeps them
// from being linked to the last answer of the round before.
void CommandExplorer::StartRound(const MenuPick& pick) {
    ++round_;
    ++pickCount_;
    inRound_ = true;
    actions_ = 0;
    // Counted before "pick" is marked as tried, so the first round of an item counts as one with
    // something new even when it opens no window.
    triedAtStart_ = TriedCount();
    const std::string key = "pick " + std::to_string(pick.menu) + "." + std::to_string(pick.item);
    nodes_[key].Know("pick");
    nodes_[key].tried.insert("pick");
    last_ = {key, "pick"};
    lastWindow_ = 0;
    answerLabel_.clear();
    if (progress_ != nullptr)
        WriteProgress(*progress_, {ProgressRecord::Kind::Pick, pick.place, pick.item, pick.Describe()});
    Say("pick " + pick.Describe() + (round_ > 1 ? " (again, " + std::to_string(round_) + ")" : ""));
}

void CommandExplorer::EndRound() {
    inRound_ = false;
    // quiet_ counts the rounds in a row that tried nothing new. With quietRounds at 2, two such
    // rounds end the item even if the graph still shows untried answers, for instance behind a
    // control that is no longer offered.
    quiet_ = TriedCount() > triedAtStart_ ? 0 : quiet_ + 1;
    const MenuPick& pick = picks_[next_];
    const std::string key = "pick " + std::to_string(pick.menu) + "." + std::to_string(pick.item);
    std::set<std::string> seen = {key};
    const bool again = settings_.mode == Mode::Explore && round_ < settings_.roundsPerItem &&
                       quiet_ < settings_.quietRounds && HasUntried(key, "pick", seen);
    // When the item is to be picked again, next_, round_ and quiet_ stay as they are, and
    // NextAction finds the same pick at next_.
    if (!again) {
        ++next_;
        round_ = 0;
        quiet_ = 0;
    }
}

// The order matters: a window that is asking is answered first, then the run loop settles, then
// modeless windows are worked through, and only then does the round end. Their answers thus still
// count for the item that was picked.
screen::Action CommandExplorer::NextAction(const screen::Screen& screen) {
    if (const dg::Dialog* window = screen.Asking())
        return DecideWindow(*window);
    // While a round is on, next_ points to its pick, since EndRound clears inRound_ before it
    // moves next_. Settling happens each time this point is reached, so onSettled may be called
    // more than once in a round.
    if (inRound_) {
        const SettleReport report = Settle(screen);
        if (onSettled)
            onSettled(picks_[next_], report);
    }
    CheckMenus(screen);
    // Windows that come back as often as they are closed would keep the
    // explorer here for ever: past twice the answers of a command it moves on.
    const bool endless = actions_ > 2 * settings_.actionsPerRound;
    // With a limit of 100, Stuck already closes modeless windows once the count passes 100. If
    // they keep coming back until it passes 200, they are left open and the next pick goes ahead;
    // StartRound then sets the count back to 0.
    if (endless)
        Fail((inRound_ ? picks_[next_].Describe() + ": " : std::string()) +
             "its windows come back as often as they are closed");
    for (const dg::Dialog* window : screen.Windows())
        if (!window->IsModal() && !endless)
            return DecideWindow(*window);
    if (inRound_)
        EndRound();
    while (next_ < picks_.size()) {
        const MenuPick& pick = picks_[next_];
        bool enabled = false;
        // The menus are read at the time of the pick, because earlier commands may have disabled
        // or removed the item. Item numbers count from 1, so item 3 is at index 2, and a number
        // outside the menu is treated as disabled.
        for (const screen::MenuView& menu : screen.Menus())
            if (menu.number == pick.menu && pick.item >= 1 &&
                static_cast<std::size_t>(pick.item) <= menu.items.size())
                enabled = menu.items[static_cast<std::size_t>(pick.item - 1)].enabled;
        if (enabled) {
            StartRound(pick);
            return screen::Action::PickMenu(pick.menu, pick.item);
        }
        Say(pick.Describe() + " is disabled or gone: not picked");
        ++next_;
        round_ = 0;
    }
    // What happens from here on (the add-on's end) belongs to no item.
    if (progress_ != nullptr)
        WriteProgress(*progress_, {ProgressRecord::Kind::Done, 0, 0, std::string()});
    return screen::Action::Quit();
}

// next_ moves on only when a round ends or an item is skipped, so at a refused menu pick it still
// points to the item concerned.
void CommandExplorer::Refused(const screen::Action& action, const std::string& reason) {
    if (action.kind == screen::Action::Kind::PickMenu && next_ < picks_.size())
        Fail(picks_[next_].Describe() + ": " + reason);
    else
        Fail("the host refused an answer of the validator: " + reason);
}

// Answers an alert with a button number from 1 to 3 and explores it like a window, under the key
// from AlertKey. Outside Explore mode, past the limit of answers or with nothing left to explore,
// it presses button 1.
short CommandExplorer::Alert(const screen::AlertView& alert) {
    ++actions_;
    const std::string name =
        "the alert " + Quoted(alert.title.IsEmpty() ? alert.largeText.ToUTF8() : alert.title.ToUTF8());
    for (const GS::UniString* text : {&alert.title, &alert.largeText, &alert.smallText})
        CheckText(name, text->ToUTF8());
    for (const GS::UniString& label : alert.buttons)
        CheckText(name + " (a button)", label.ToUTF8());
    if (onAlert)
        onAlert(alert);
    const std::string key = AlertKey(alert);
    Node& node = Enter(key);
    std::vector<std::string> offered;
    for (short button = 1; button <= 3; ++button)
        if (alert.HasButton(button))
            offered.push_back("press " + std::to_string(button));
    for (const std::string& answer : offered)
        node.Know(answer);
    std::string answer = settings_.mode == Mode::Explore && actions_ <= settings_.actionsPerRound
                             ? Explore(key, offered)
                             : std::string();
    if (answer.empty())
        answer = "press 1";
    nodes_[key].tried.insert(answer);
    last_ = {key, answer};
    // The last answer was not given in a window. A window that closes after this alert is
    // therefore not credited to a click, and a text it shows is not told with one.
    lastWindow_ = 0;
    // "press " is six characters long, so the number starts at index 6.
    const short button = Number(answer.substr(6));
    Say("  " + name + ": press " + std::to_string(button) + " " +
        Quoted(alert.buttons[static_cast<std::size_t>(button - 1)].ToUTF8()));
    return button;
}

// A file or folder dialog: "choose" or "cancel", explored like a window's
// buttons while the round has actions left, else cancelled.
std::string CommandExplorer::ChooseOrCancel(const std::string& key) {
    Node& node = Enter(key);
    node.Know("choose");
    node.Know("cancel");
    std::string answer = settings_.mode == Mode::Explore && actions_ <= settings_.actionsPerRound
                             ? Explore(key, {"choose", "cancel"})
                             : std::string();
    // Cancel is the answer that makes no file or folder choice, so it serves whenever exploring is
    // over or not wanted.
    if (answer.empty())
        answer = "cancel";
    nodes_[key].tried.insert(answer);
    last_ = {key, answer};
    lastWindow_ = 0;
    return answer;
}

// The dialog's node is keyed by its title, so dialogs with the same title share what has been
// tried. An empty result tells the host that the dialog was cancelled.
std::optional<screen::SaveChoice> CommandExplorer::Save(const screen::SaveDialogView& dialog) {
    ++actions_;
    const std::string name = "the save dialog " + Quoted(dialog.title.ToUTF8());
    CheckText(name, dialog.title.ToUTF8());
    CheckText(name + " (the name offered)", dialog.name.ToUTF8());
    for (const screen::FileFilterView& filter : dialog.filters)
        CheckText(name + " (a file type)", filter.description.ToUTF8());
    if (ChooseOrCancel("save " + dialog.title.ToUTF8()) == "cancel") {
        Say("  " + name + ": cancel");
        return std::nullopt;
    }
    const std::string path = settings_.savedFolder + "/" + FileNameFor(dialog);
    // Noted when the name is chosen, not when a file is written. A path chosen in several rounds
    // is listed as many times.
    savedFiles_.push_back(path);
    Say("  " + name + ": choose " + Quoted(path));
    return screen::SaveChoice{LocationOf(path), 0};
}

// The files chosen lie in the validator's own scratch folder, where an
// earlier round may have saved the same name: replacing it is always right.
bool CommandExplorer::ConfirmReplace(const screen::ReplaceView& question) {
    // Counts as an answer but leaves last_ alone, so what comes next is still linked to the choice
    // made in the save dialog.
    ++actions_;
    GS::UniString path;
    question.file.ToPath(&path);
    Say("  the question whether to replace " + Quoted(path.ToUTF8()) + ": yes");
    return true;
}

std::optional<IO::Location> CommandExplorer::ChooseFolder(const screen::FolderDialogView& dialog) {
    ++actions_;
    const std::string name = "the folder dialog " + Quoted(dialog.title.ToUTF8());
    CheckText(name, dialog.title.ToUTF8());
    const std::string answer = ChooseOrCancel("folder " + dialog.title.ToUTF8());
    Say("  " + name + ": " + (answer == "cancel" ? "cancel" : "choose " + Quoted(settings_.savedFolder)));
    if (answer == "cancel")
        return std::nullopt;
    return LocationOf(settings_.savedFolder);
}

bool CommandExplorer::Open(const screen::OpenRequest& request) {
    const char* kind = request.kind == screen::OpenRequest::Kind::Address  ? "address"
                       : request.kind == screen::OpenRequest::Kind::Folder ? "folder"
                                                                           : "document";
    Say(std::string("  open ") + kind + " " + Quoted(request.target));
    if (request.kind == screen::OpenRequest::Kind::Address)
        openedAddresses_.push_back(request.target);
    return true; // noted, as a script notes it; nothing is started
}

void CommandExplorer::WindowShown(const dg::Dialog& window) {
    const std::string name = WindowLabel(window);
    Say("  " + name + " shown");
    // What the window shows after an answer in it is told with that answer.
    const std::string after = lastWindow_ == window.Id() ? answerLabel_ : std::string();
    CheckText(name + " (its title)", window.Title().ToUTF8(), after);
    for (const dg::DialogItem& item : window.Items()) {
        if (!item.visible)
            continue;
        const std::string where = name + " item " + std::to_string(item.number);
        CheckText(where, item.text.ToUTF8(), after);
        // A list that gives a field count of 0 is still checked in field 1; HasCell skips the
        // cells that are not there.
        for (short row = 1; row <= item.list.RowCount(); ++row)
            for (short field = 1; field <= std::max<short>(1, item.list.FieldCount()); ++field)
                if (item.list.HasCell(row, field))
                    CheckText(where + " row " + std::to_string(row), item.list.Cell(row, field).text.ToUTF8(),
                              after);
        for (short row = 1; row <= item.popUp.RowCount(); ++row)
            CheckText(where + " row " + std::to_string(row), item.popUp.Row(row).ToUTF8(), after);
    }
    if (onWindowShown)
        onWindowShown(window);
}

void CommandExplorer::WindowClosed(const dg::Dialog& window, short) {
    // Only a click given in this very window, as the latest answer, is learnt as a closer. The
    // close box needs no learning, since DecideWindow adds it to the ways out itself.
    if (lastWindow_ == window.Id() && IsClick(last_.answer))
        nodes_[last_.node].closers.insert(last_.answer);
    Say("  " + WindowLabel(window) + " closed");
}

// Whatever the host has to say counts as a failure, and the same text is told once.
void CommandExplorer::Notice(const std::string& text) {
    Fail("the host said: " + text);
}

} // namespace orva::validate
