/*
 * Turns a word typed at a window into an action. The fixed words q and x are tried first, then the
 * word is matched against the texts of the visible buttons. Unless that settles on one button, the
 * answer is GiveUp with problem filled in; otherwise problem is left untouched.
 */
#include "screen/WindowAnswers.hpp"

#include "dg/Dialog.hpp"
#include "resources/HostTexts.hpp"
#include "screen/TypedMatch.hpp"
#include "screen/WindowNames.hpp"

#include <vector>

namespace orva::screen {

namespace {

// Item 2 is every dialog's Cancel button, while it is a button shown.
constexpr short kCancelItem = 2;

// Null also when item 2 is hidden or is no button, so q cannot click what the person does not see.
const dg::DialogItem* CancelButton(const dg::Dialog& window) {
    const dg::DialogItem* item = window.FindItem(kCancelItem);
    return item != nullptr && item->kind == dg::ItemKind::Button && item->visible ? item : nullptr;
}

} // namespace

Action WindowWordAction(const dg::Dialog& window, const std::string& word, std::string& problem) {
    // These words win over button texts: a button beginning with "q" needs a longer beginning
    // typed.
    if (word == "q" || (word == "x" && window.IsModal())) {
        if (const dg::DialogItem* cancel = CancelButton(window))
            return Action::Click(window.Id(), cancel->number);
        problem = Format(word == "q" ? HostText::NoCancelButton : HostText::ClosesWithItsButtons,
                         {WindowName(window)});
        return Action::GiveUp();
    }
    if (word == "x")
        return Action::CloseWindow(window.Id());
    // The beginning of the text of a button the window shows.
    std::vector<const dg::DialogItem*> found;
    for (const dg::DialogItem& item : window.Items())
        if (item.kind == dg::ItemKind::Button && item.visible && BeginsWithTyped(item.text.ToUTF8(), word))
            found.push_back(&item);
    if (found.size() == 1)
        return Action::Click(window.Id(), found.front()->number);
    if (found.empty()) {
        problem = Format(HostText::NoButtonNamed, {WindowName(window), Quoted(word)});
        return Action::GiveUp();
    }
    std::string names;
    // With buttons 1 Save and 3 Save As, "sa" lists both, number first.
    for (const dg::DialogItem* item : found)
        names +=
            (names.empty() ? "" : ", ") + std::to_string(item->number) + " " + Quoted(item->text.ToUTF8());
    problem = Format(HostText::AmbiguousButton, {WindowName(window), Quoted(word), names});
    return Action::GiveUp();
}

} // namespace orva::screen
