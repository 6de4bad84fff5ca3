/*
 * Opens dialogs under small numbers, runs the modal ones in a loop and carries the user's actions
 * to them. An action goes from the loop through Deliver, which picks the window, to a handler that
 * checks the item, changes the dialog and sends the add-on's callback a message. Callbacks run in
 * the middle of these methods and may open or close dialogs, so shared pointers keep a dialog
 * alive and the order lists hold numbers that Find resolves. Flush compares each shown window's
 * revision with the one in told_ to decide what the user must hear of.
 */
#include "dg/DialogManager.hpp"

#include "dg/InputRefusal.hpp"
#include "resources/HostTexts.hpp"
#include "resources/LineReader.hpp"
#include "screen/Screen.hpp"
#include "screen/TypedMatch.hpp"
#include "screen/User.hpp"
#include "screen/WindowNames.hpp"

#include <algorithm>

namespace orva::dg {

namespace {
screen::User* TheUser() {
    return screen::Screen::Get().GetUser();
}

// RunModal asks this on every turn before it uses the user for an action.
bool UserCanAnswer() {
    return screen::Screen::Get().AnsweringUser() != nullptr;
}

void Erase(std::vector<short>& ids, short id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}
} // namespace

DialogManager& DialogManager::Get() {
    static DialogManager manager;
    return manager;
}

short DialogManager::NewId() {
    // Identifiers are not reused while they might still be remembered: a
    // closed window's number names nothing until the numbers wrap.
    for (int tries = 0; tries < 32767; ++tries) {
        // Numbers run from 1 to 32767 and then start again at 1, so 0 stays free to mean no
        // dialog. After 32767, with 1 still open, the next number is 2. The loop's limit lets each
        // number be tried once.
        lastId_ = static_cast<short>(lastId_ >= 32767 ? 1 : lastId_ + 1);
        if (open_.count(lastId_) == 0)
            return lastId_;
    }
    return 0;
}

// Null means that the resource is missing, which the user is told, or that no number is free.
std::shared_ptr<Dialog> DialogManager::Open(bool modal, GSResModule resModule, short resId,
                                            GSResModule iconModule, DGDialCallBack callback,
                                            DGUserData userData) {
    const DialogResource* resource = resources_.FindDialog(resModule, resId);
    if (resource == nullptr) {
        if (screen::User* user = TheUser())
            user->Notice(Format(HostText::MissingDialog, {std::to_string(resId)}));
        return nullptr;
    }
    const short id = NewId();
    if (id == 0)
        return nullptr;
    Dialog::Opening opening;
    opening.id = id;
    opening.modal = modal;
    opening.resModule = resModule;
    opening.iconModule = iconModule;
    opening.callback = callback;
    opening.userData = userData;
    opening.language = resources_.Language(resModule);
    auto dialog = std::make_shared<Dialog>(opening, *resource);
    // Entered before any message is sent, so the callback can already address the dialog by its
    // number during DG_MSG_INIT.
    open_[id] = dialog;
    return dialog;
}

// The language is asked back from the store rather than passed on, because -1 stands for the
// host's language and is no language to look texts up in. The resource is looked up again since a
// dialog keeps only its number.
void DialogManager::SetModuleLanguage(GSResModule module, int language) {
    resources_.SetLanguage(module, language);
    for (auto& [id, dialog] : open_) {
        if (dialog->ResModule() != module || !dialog->IsOpen())
            continue;
        if (const DialogResource* resource = resources_.FindDialog(module, dialog->ResourceNumber()))
            dialog->SetLanguage(*resource, resources_.Language(module));
    }
}

// Without a callback the answer is 0, which Click takes as a wish to stay open.
short DialogManager::Dispatch(Dialog& dialog, short message, short item) {
    if (dialog.Callback() == nullptr)
        return 0;
    return dialog.Callback()(message, dialog.Id(), item, dialog.UserData(), 0);
}

short DialogManager::RunModal(GSResModule resModule, short resId, GSResModule iconModule,
                              DGDialCallBack callback, DGUserData userData) {
    std::shared_ptr<Dialog> dialog = Open(true, resModule, resId, iconModule, callback, userData);
    if (!dialog)
        return 0;
    // On the stack before DG_MSG_INIT, so a modal dialog that the callback opens lands above this
    // one and is the top while it runs.
    modalStack_.push_back(dialog->Id());
    Dispatch(*dialog, DG_MSG_INIT, 0);
    // Marked only after DG_MSG_INIT, so a Flush during the callback does not show a window that is
    // still being filled.
    dialog->MarkShown();
    // A close requested during DG_MSG_INIT skips the loop, and the user is asked nothing. A modal
    // dialog run from a callback turns its own loop inside this one.
    while (!dialog->CloseRequested()) {
        // With nobody to answer, the loop would have no action to wait for, so the dialog ends
        // with 0, as it does when the user gives up.
        if (!UserCanAnswer()) {
            dialog->RequestClose(0);
            break;
        }
        // Forced, because the user is about to act and needs the present state even of a window in
        // the middle of a change.
        Flush(true);
        screen::User& user = *TheUser();
        const screen::Action action = user.NextAction(screen::Screen::Get());
        if (action.kind == screen::Action::Kind::GiveUp) {
            dialog->RequestClose(0);
            break;
        }
        // A refused action does not end the dialog: the user hears the reason and the loop asks
        // again.
        std::string reason;
        if (!Deliver(action, reason))
            user.Refused(action, reason);
    }
    const short result = dialog->CloseItem();
    Close(dialog, result);
    return result;
}

// The dialog is open but not shown yet; it joins the window order in ShowModeless. The local
// pointer keeps the object alive for the IsOpen test even if the callback closed it and the map
// let it go.
short DialogManager::OpenModeless(GSResModule resModule, short resId, GSResModule iconModule,
                                  DGDialCallBack callback, DGUserData userData) {
    std::shared_ptr<Dialog> dialog = Open(false, resModule, resId, iconModule, callback, userData);
    if (!dialog)
        return 0;
    Dispatch(*dialog, DG_MSG_INIT, 0);
    // The callback may have closed it already.
    return dialog->IsOpen() ? dialog->Id() : 0;
}

void DialogManager::ShowModeless(short id) {
    Dialog* dialog = Find(id);
    if (dialog == nullptr || dialog->IsModal() || dialog->IsClosing())
        return;
    // Removing before inserting keeps each number in the list once. With 3 in front of 5, showing
    // 5 gives 5, 3. The revision rises only the first time, so coming to the front again is no
    // change for Flush.
    Erase(modelessOrder_, id);
    modelessOrder_.insert(modelessOrder_.begin(), id);
    dialog->MarkShown();
}

// Modal dialogs are left alone here: theirs ends through a close request, which lets RunModal
// leave its loop with a result.
void DialogManager::CloseModeless(short id) {
    auto it = open_.find(id);
    if (it == open_.end() || it->second->IsModal())
        return;
    Close(it->second, 0);
}

void DialogManager::Close(std::shared_ptr<Dialog> dialog, short item) {
    if (!dialog->IsOpen() || dialog->IsClosing())
        return; // a close from inside the close message
    // Marked before the message so that a close from the callback returns at the top. The dialog
    // counts as open until the callback is back, so Find still reaches it while DG_MSG_CLOSE is
    // answered.
    dialog->MarkClosing();
    Dispatch(*dialog, DG_MSG_CLOSE, item);
    dialog->MarkClosed();
    open_.erase(dialog->Id());
    Erase(modalStack_, dialog->Id());
    Erase(modelessOrder_, dialog->Id());
    // Dropping the entry also tells whether the user ever heard of the window; one closed before
    // it was told of vanishes without a word.
    const bool seen = told_.erase(dialog->Id()) != 0;
    if (seen)
        if (screen::User* user = TheUser())
            user->WindowClosed(*dialog, item);
}

Dialog* DialogManager::Find(short id) {
    auto it = open_.find(id);
    return it != open_.end() && it->second->IsOpen() ? it->second.get() : nullptr;
}

const Dialog* DialogManager::Find(short id) const {
    return const_cast<DialogManager*>(this)->Find(id);
}

// The top counts from the moment it is opened, even while DG_MSG_INIT runs and it is not shown
// yet.
const Dialog* DialogManager::TopModal() const {
    return modalStack_.empty() ? nullptr : Find(modalStack_.back());
}

// With 2 and 7 on the modal stack, 7 on top, and modeless windows 9 and 4, the order is 7, 2, 9,
// 4.
std::vector<const Dialog*> DialogManager::ShownWindows() const {
    std::vector<const Dialog*> windows;
    for (auto it = modalStack_.rbegin(); it != modalStack_.rend(); ++it)
        if (const Dialog* d = Find(*it); d != nullptr && d->IsShown())
            windows.push_back(d);
    for (short id : modelessOrder_)
        if (const Dialog* d = Find(id); d != nullptr && d->IsShown())
            windows.push_back(d);
    return windows;
}

void DialogManager::Flush(bool force) {
    screen::User* user = TheUser();
    if (user == nullptr)
        return;
    for (const Dialog* window : ShownWindows()) {
        auto told = told_.find(window->Id());
        // Revisions are compared, not counted: if the user was told 4 and the window is now at 6,
        // both changes arrive in one telling.
        if (told != told_.end() && told->second == window->Revision())
            continue;
        // A window passed over keeps its old entry in told_, so it is still due at a later Flush.
        if (!force && !window->IsSettled())
            continue;
        // Recorded before the call: a change made while the user is being told leaves a new
        // difference for the next Flush.
        told_[window->Id()] = window->Revision();
        user->WindowShown(*window);
    }
}

// True means that the action was delivered, not that something changed: typing that the field
// turns down also ends in true.
bool DialogManager::Deliver(const screen::Action& action, std::string& reason) {
    using Kind = screen::Action::Kind;
    const Dialog* top = TopModal();
    // These actions belong to no window, so they are refused before action.window is looked at.
    if (action.kind == Kind::Quit || action.kind == Kind::PickMenu) {
        reason = top != nullptr ? Format(HostText::ModalWaiting, {screen::WindowName(*top)})
                                : Text(HostText::NotAWindowAction);
        return false;
    }
    if (action.kind == Kind::GiveUp)
        return true;
    auto it = open_.find(action.window);
    if (it == open_.end() || !it->second->IsOpen() || !it->second->IsShown()) {
        reason = Text(HostText::NoSuchWindow);
        return false;
    }
    std::shared_ptr<Dialog> dialog = it->second; // kept alive while its callback runs
    // While a modal dialog is up, it alone takes actions; modeless windows and modal ones further
    // down wait behind it.
    if (top != nullptr && top != dialog.get()) {
        reason = Format(HostText::BehindModal, {screen::WindowName(*dialog), screen::WindowName(*top)});
        return false;
    }
    switch (action.kind) {
    case Kind::Click:
        return Click(*dialog, action.item, reason);
    case Kind::SelectRow:
        return SelectRow(*dialog, action.item, action.row, reason);
    case Kind::Type:
        return Type(*dialog, action.item, action.text, reason);
    case Kind::Check:
        return Check(*dialog, action.item, action.row != 0, reason);
    case Kind::Choose:
        return Choose(*dialog, action.item, action.row, action.text, reason);
    case Kind::CloseWindow:
        if (dialog->IsModal()) {
            reason = Text(HostText::ModalHasNoCloseBox);
            return false;
        }
        Close(dialog, 0);
        return true;
    default:
        return false;
    }
}

namespace {
// Why an item cannot take the user's action, or "" when it can.
std::string ItemRefusal(const Dialog& dialog, short number) {
    // The first reason that applies is given, so an item both hidden and disabled is reported as
    // hidden.
    const DialogItem* item = dialog.FindItem(number);
    if (item == nullptr)
        return Format(HostText::NoSuchItem, {screen::WindowName(dialog), std::to_string(number)});
    if (!item->visible)
        return Format(HostText::ItemHidden, {std::to_string(number)});
    if (!item->enabled)
        return Format(HostText::ItemDisabled, {std::to_string(number)});
    return std::string();
}
} // namespace

bool DialogManager::Click(Dialog& dialog, short number, std::string& reason) {
    reason = ItemRefusal(dialog, number);
    if (!reason.empty())
        return false;
    const DialogItem* item = dialog.FindItem(number);
    if (item->kind != ItemKind::Button) {
        reason = Format(HostText::NotClickable, {std::to_string(number), screen::KindName(item->kind)});
        return false;
    }
    const short answer = Dispatch(dialog, DG_MSG_CLICK, number);
    // In a modal dialog a non-zero answer closes it and becomes its result: an answer of 1 makes
    // RunModal return 1. If the callback has already requested a close, that earlier item stands.
    // A modeless dialog's answer is not used.
    if (dialog.IsModal() && answer != 0 && dialog.IsOpen())
        dialog.RequestClose(answer);
    return true;
}

bool DialogManager::SelectRow(Dialog& dialog, short number, short row, std::string& reason) {
    reason = ItemRefusal(dialog, number);
    if (!reason.empty())
        return false;
    const ItemKind kind = dialog.FindItem(number)->kind;
    // Choose sends list items back here and handles these two kinds itself, so the two methods
    // cannot call each other without end.
    if (kind == ItemKind::PopUp || kind == ItemKind::Radio)
        return Choose(dialog, number, row, std::string(), reason);
    ListBox* list = dialog.List(number);
    if (list == nullptr) {
        reason = Format(HostText::NotAList, {std::to_string(number)});
        return false;
    }
    if (row < 1 || row > list->RowCount()) {
        reason = Format(HostText::NoSuchRow,
                        {std::to_string(number), std::to_string(row), std::to_string(list->RowCount())});
        return false;
    }
    if (!list->Select(row))
        return true; // already selected: nothing changes, nothing to tell
    // The revision is raised before the message: a callback that runs a modal dialog causes a
    // Flush, which then finds this change already marked.
    dialog.Touch();
    Dispatch(dialog, DG_MSG_CHANGE, number);
    return true;
}

bool DialogManager::Type(Dialog& dialog, short number, const std::string& typed, std::string& reason) {
    reason = ItemRefusal(dialog, number);
    if (!reason.empty())
        return false;
    const DialogItem* item = dialog.FindItem(number);
    if (!IsEdit(item->kind)) {
        reason = Format(HostText::NotTypable, {std::to_string(number), screen::KindName(item->kind)});
        return false;
    }
    // Bytes that are no UTF-8 would read as the empty text and empty the field.
    if (!IsValidUtf8(typed) || typed.find('\0') != std::string::npos) {
        reason = Format(HostText::TypedNotText, {std::to_string(number)});
        return false;
    }
    // c_str() ends at the first null byte, so typing that contains one is turned away above rather
    // than cut short here.
    const GS::UniString text(typed.c_str(), GS::CC_UTF8);
    bool changed = false;
    const EditVerdict verdict = dialog.TypeInto(number, text, changed);
    if (verdict != EditVerdict::Accepted) {
        // Told as a field tells it when it is left: the value stays.
        TellRefusedInput(*item, verdict, text);
        return true;
    }
    if (changed)
        Dispatch(dialog, DG_MSG_CHANGE, number);
    return true;
}

bool DialogManager::Check(Dialog& dialog, short number, bool checked, std::string& reason) {
    reason = ItemRefusal(dialog, number);
    if (!reason.empty())
        return false;
    const ItemKind kind = dialog.FindItem(number)->kind;
    if (kind == ItemKind::Radio) {
        // Row 0 with an empty text tells Choose to take the addressed button itself. Clearing is
        // refused because a user leaves a radio button by choosing another of its group.
        if (checked)
            return Choose(dialog, number, 0, std::string(), reason);
        reason = Format(HostText::RadioNotCleared, {std::to_string(number)});
        return false;
    }
    if (kind != ItemKind::CheckBox) {
        reason = Format(HostText::NotACheckBox, {std::to_string(number), screen::KindName(kind)});
        return false;
    }
    if (dialog.SetChecked(number, checked))
        Dispatch(dialog, DG_MSG_CHANGE, number);
    return true;
}

namespace {

// The one of texts (numbered from 1) that begins with wanted: the one that
// is wanted exactly when several begin so, case aside in every alphabet (as
// a person's typing is matched everywhere). 0 with the reason when none is,
// or several are.
short ChoiceNamed(const std::vector<std::string>& texts, const std::string& wanted, short number,
                  std::string& reason) {
    // Rows that merely begin with wanted are gathered, while an equal text returns at once, even
    // after such hits. With "Wall" and "Wall thick", "wall" gives 1, "wall t" gives 2, and "wal"
    // fits both and gives 0.
    std::vector<short> found;
    const std::string folded = screen::FoldedForMatching(wanted);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string text = screen::FoldedForMatching(texts[i]);
        if (text == folded)
            return static_cast<short>(i + 1);
        if (text.rfind(folded, 0) == 0)
            found.push_back(static_cast<short>(i + 1));
    }
    // Every text begins with the empty string, so a single hit for an empty wanted is no choice.
    if (found.size() == 1 && !wanted.empty())
        return found.front();
    // The reason lists all choices when none fits, but only the fitting ones when several do.
    std::string names;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (found.empty() || std::find(found.begin(), found.end(), i + 1) != found.end())
            names += (names.empty() ? "" : ", ") + std::to_string(i + 1) + " " + screen::Quoted(texts[i]);
    reason = Format(found.empty() || wanted.empty() ? HostText::NoChoiceNamed : HostText::SeveralChoicesNamed,
                    {std::to_string(number), screen::Quoted(wanted), names});
    return 0;
}

} // namespace

bool DialogManager::Choose(Dialog& dialog, short number, short row, const std::string& text,
                           std::string& reason) {
    reason = ItemRefusal(dialog, number);
    if (!reason.empty())
        return false;
    const DialogItem* item = dialog.FindItem(number);
    // Filled in row order, so that the position ChoiceNamed answers is also the row number. For a
    // list, the first cell of a row is its name.
    std::vector<std::string> texts;
    if (item->kind == ItemKind::List) {
        for (short r = 1; r <= item->list.RowCount(); ++r)
            texts.push_back(item->list.Cell(r, 1).text.ToUTF8());
    } else if (item->kind == ItemKind::PopUp) {
        for (short r = 1; r <= item->popUp.RowCount(); ++r)
            texts.push_back(item->popUp.Row(r).ToUTF8());
    } else if (item->kind == ItemKind::Radio) {
        for (const DialogItem* button : dialog.RadioGroup(item->group))
            texts.push_back(button->text.ToUTF8());
    } else {
        reason = Format(HostText::NotChoosable, {std::to_string(number), screen::KindName(item->kind)});
        return false;
    }
    // A text takes precedence: the row that came with it is overwritten by the one found.
    if (!text.empty()) {
        row = ChoiceNamed(texts, text, number, reason);
        if (row == 0)
            return false;
    }
    // SelectRow does the range test for lists, so a row of 0 is refused there.
    if (item->kind == ItemKind::List)
        return SelectRow(dialog, number, row, reason);
    if (item->kind == ItemKind::PopUp) {
        if (!item->popUp.HasRow(row)) {
            reason = Format(HostText::NoSuchPopUpRow, {std::to_string(number), std::to_string(row),
                                                       std::to_string(item->popUp.RowCount())});
            return false;
        }
        if (dialog.PopUpOf(number)->Choose(row)) {
            dialog.Touch();
            Dispatch(dialog, DG_MSG_CHANGE, number);
        }
        return true;
    }
    short chosen = number;
    // For radio buttons the row counts within the group, whichever of its buttons was addressed.
    // In a group of items 11, 12 and 15, row 3 chooses 15; row 0 keeps the addressed one.
    if (row != 0) {
        const std::vector<const DialogItem*> group = dialog.RadioGroup(item->group);
        if (row < 1 || static_cast<std::size_t>(row) > group.size()) {
            reason = Format(HostText::NoSuchRadioButton,
                            {std::to_string(number), std::to_string(row), std::to_string(group.size())});
            return false;
        }
        chosen = group[static_cast<std::size_t>(row - 1)]->number;
        // Checked a second time because the chosen button can be hidden or disabled while the
        // addressed one is usable.
        reason = ItemRefusal(dialog, chosen);
        if (!reason.empty())
            return false;
    }
    // The message names the button now chosen, not the one addressed. The buttons that were
    // cleared send none, and neither does a button that was chosen already.
    if (dialog.SetChecked(chosen, true))
        Dispatch(dialog, DG_MSG_CHANGE, chosen);
    return true;
}

// A count rather than a flag, so that with nested windows ModalWindowUp stays true until the
// outermost scope has ended.
DialogManager::ModalWindowScope::ModalWindowScope() {
    ++DialogManager::Get().otherModalWindows_;
}

// As a destructor this runs on every way out of the scope, an early return or an exception
// included, which keeps the count balanced.
DialogManager::ModalWindowScope::~ModalWindowScope() {
    --DialogManager::Get().otherModalWindows_;
}

} // namespace orva::dg
