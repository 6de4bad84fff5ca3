/*
 * Turns a dialog resource into live items in one language and applies later changes to them.
 * Setters look for a real difference before they call Touch, so repeating a value leaves the
 * revision alone; Redraw and a matched EndMoveGrow raise it without such a test. For an edit item
 * the field holds the content and the item's text is a copy, read back after the field changes.
 * The fixed flags part the texts that follow the language from those the add-on or the user has
 * set.
 */
#include "dg/Dialog.hpp"

namespace orva::dg {

namespace {
GS::UniString FromUtf8(const std::string& text) {
    return GS::UniString(text.c_str(), GS::CC_UTF8);
}
} // namespace

// Items keep the resource's order, and RadioGroup passes that order on to callers that count
// buttons by row.
Dialog::Dialog(const Opening& opening, const DialogResource& resource)
    : opening_(opening), resourceNumber_(resource.number),
      title_(FromUtf8(resource.title.For(opening.language))), width_(resource.width),
      height_(resource.height) {
    // The vector is filled here and does not grow afterwards, so pointers to items stay good for
    // as long as the dialog lives.
    items_.reserve(resource.items.size());
    for (const ItemResource& r : resource.items) {
        DialogItem item;
        item.number = r.number;
        item.kind = r.kind;
        item.rect = r.rect;
        item.text = FromUtf8(r.text.For(opening.language));
        item.visible = !r.hidden;
        item.enabled = !r.disabled;
        if (r.kind == ItemKind::Icon)
            item.icon = DG::Icon(opening.iconModule, r.icon);
        // The limits go in before the text, and the text is then read back, so the item shows what
        // the field really holds.
        if (IsEdit(r.kind)) {
            item.field = EditField(r.limits);
            item.field.SetText(item.text);
            item.text = item.field.Text();
            // A number is no fixed text: it does not change with the language.
            item.fixedText = r.kind == ItemKind::Edit;
        }
        item.checked = r.checked;
        item.group = r.group;
        items_.push_back(std::move(item));
    }
}

// A linear search: if two items share a number, the first in resource order is found.
const DialogItem* Dialog::FindItem(short number) const {
    for (const auto& item : items_)
        if (item.number == number)
            return &item;
    return nullptr;
}

// The cast is sound because this method is not const, so the items it reaches are not const
// either.
DialogItem* Dialog::Item(short number) {
    return const_cast<DialogItem*>(FindItem(number));
}

// One list with its drawing off, or one open move-grow bracket, holds back the whole window.
bool Dialog::IsSettled() const {
    if (moveGrowDepth_ > 0)
        return false;
    for (const auto& item : items_)
        if (item.kind == ItemKind::List && !item.list.Drawing())
            return false;
    return true;
}

// The flag falls even when the text is equal: a title the add-on sets to the resource's own
// wording stays put when the language changes.
void Dialog::SetTitle(const GS::UniString& title) {
    fixedTitle_ = false;
    if (title_ == title)
        return;
    title_ = title;
    Touch();
}

// If either side is zero or negative, neither is taken over.
void Dialog::SetClientSize(short width, short height) {
    if (width <= 0 || height <= 0 || (width == width_ && height == height_))
        return;
    width_ = width;
    height_ = height;
    Touch();
}

void Dialog::BeginMoveGrow() {
    ++moveGrowDepth_;
}

// Brackets nest. After two begins, the first end leaves a depth of 1 and the window unsettled, the
// second settles it; each of them raises the revision.
void Dialog::EndMoveGrow() {
    if (moveGrowDepth_ == 0)
        return; // an unmatched end changes nothing
    --moveGrowDepth_;
    Touch();
}

// DG_NO_ITEM takes the focus away from every item; a number that names no item leaves the focus
// where it was.
void Dialog::SetFocus(short item) {
    if (item != DG_NO_ITEM && FindItem(item) == nullptr)
        return;
    if (focus_ == item)
        return;
    focus_ = item;
    Touch();
}

void Dialog::SetItemText(short item, const GS::UniString& text) {
    DialogItem* target = Item(item);
    if (target == nullptr)
        return;
    // Cleared before the comparison, as with the title, so setting an equal text still cuts the
    // item off from the language.
    target->fixedText = false;
    if (IsEdit(target->kind)) {
        if (!target->field.SetText(text))
            return;
        target->text = target->field.Text();
        Touch();
        return;
    }
    if (target->text == text)
        return;
    target->text = text;
    Touch();
}

// Only texts whose flag still stands are replaced, and the flags stay set, so the next change of
// language reaches them too. However many texts change, the revision rises once.
void Dialog::SetLanguage(const DialogResource& resource, int language) {
    opening_.language = language;
    bool changed = false;
    const auto show = [&changed](GS::UniString& shown, const LocalisedText& text, int l) {
        GS::UniString now = FromUtf8(text.For(l));
        if (shown == now)
            return;
        shown = std::move(now);
        changed = true;
    };
    if (fixedTitle_)
        show(title_, resource.title, language);
    for (DialogItem& item : items_)
        if (item.fixedText)
            if (const ItemResource* r = resource.FindItem(item.number)) {
                show(item.text, r->text, language);
                // The field must take the new text as well, or its content and the item's text
                // would drift apart.
                if (IsEdit(item.kind)) {
                    item.field.SetText(item.text);
                    item.text = item.field.Text();
                }
            }
    if (changed)
        Touch();
}

void Dialog::SetItemVisible(short item, bool visible) {
    bool changed = false;
    for (auto& i : items_)
        if ((item == DG_ALL_ITEMS || i.number == item) && i.visible != visible) {
            i.visible = visible;
            changed = true;
        }
    // Tested after the loop on the item's final state, so hiding some other item does not disturb
    // a visible focused one.
    if (!visible && focus_ != DG_NO_ITEM && FindItem(focus_) != nullptr && !FindItem(focus_)->visible)
        focus_ = DG_NO_ITEM; // a hidden item cannot keep the focus
    if (changed)
        Touch();
}

void Dialog::SetItemEnabled(short item, bool enabled) {
    bool changed = false;
    for (auto& i : items_)
        if ((item == DG_ALL_ITEMS || i.number == item) && i.enabled != enabled) {
            i.enabled = enabled;
            changed = true;
        }
    if (!enabled && focus_ != DG_NO_ITEM && FindItem(focus_) != nullptr && !FindItem(focus_)->enabled)
        focus_ = DG_NO_ITEM;
    if (changed)
        Touch();
}

// Raises the revision although no state changes, which makes the window count as changed when
// revisions are compared.
void Dialog::Redraw(short item) {
    if (item == DG_ALL_ITEMS || FindItem(item) != nullptr)
        Touch();
}

ListBox* Dialog::List(short item) {
    DialogItem* target = Item(item);
    return target != nullptr && target->kind == ItemKind::List ? &target->list : nullptr;
}

const EditField* Dialog::Field(short item) const {
    const DialogItem* target = FindItem(item);
    return target != nullptr && IsEdit(target->kind) ? &target->field : nullptr;
}

namespace {
// Runs change on the item's field and keeps the item's text to it.
template <typename Change> bool ChangeField(DialogItem* item, Change change) {
    // The tests run left to right, so change is called only on the field of an existing edit item.
    // When it answers false, text and flag stay as they were.
    if (item == nullptr || !IsEdit(item->kind) || !change(item->field))
        return false;
    item->text = item->field.Text();
    item->fixedText = false;
    return true;
}
} // namespace

bool Dialog::SetFieldValue(short item, double value) {
    const bool changed = ChangeField(Item(item), [&](EditField& f) { return f.SetValue(value); });
    if (changed)
        Touch();
    return changed;
}

bool Dialog::SetFieldRange(short item, bool minimum, double value) {
    DialogItem* target = Item(item);
    if (target == nullptr || !IsEdit(target->kind))
        return false;
    // A copy, since the calls below alter the field's own limits and there would be nothing left
    // to compare with.
    const EditLimits before = target->field.Limits();
    if (minimum)
        target->field.SetMinimum(value);
    else
        target->field.SetMaximum(value);
    const EditLimits& after = target->field.Limits();
    // The range is shown with the field: a new range is a change even when
    // the value stays.
    if (after.minimum == before.minimum && after.maximum == before.maximum)
        return false;
    target->text = target->field.Text();
    Touch();
    return true;
}

bool Dialog::SetFieldMinimum(short item, double minimum) {
    return SetFieldRange(item, true, minimum);
}

bool Dialog::SetFieldMaximum(short item, double maximum) {
    return SetFieldRange(item, false, maximum);
}

EditVerdict Dialog::TypeInto(short item, const GS::UniString& typed, bool& changed) {
    // Set first so that the caller reads a definite answer on the early return too, where a
    // missing or non-edit item yields NotANumber.
    changed = false;
    DialogItem* target = Item(item);
    if (target == nullptr || !IsEdit(target->kind))
        return EditVerdict::NotANumber;
    const EditVerdict verdict = target->field.Type(typed, changed);
    if (changed) {
        target->text = target->field.Text();
        target->fixedText = false;
        Touch();
    }
    return verdict;
}

bool Dialog::SetChecked(short item, bool checked) {
    DialogItem* target = Item(item);
    if (target == nullptr || (target->kind != ItemKind::CheckBox && target->kind != ItemKind::Radio) ||
        target->checked == checked)
        return false;
    target->checked = checked;
    // The loop runs only when the button goes from clear to chosen. With buttons 4, 5 and 6 in one
    // group and 4 chosen, choosing 5 marks 5, clears 4 and raises the revision once.
    if (checked && target->kind == ItemKind::Radio)
        for (DialogItem& other : items_)
            if (other.kind == ItemKind::Radio && other.group == target->group && other.number != item)
                other.checked = false;
    Touch();
    return true;
}

std::vector<const DialogItem*> Dialog::RadioGroup(short group) const {
    std::vector<const DialogItem*> buttons;
    for (const DialogItem& item : items_)
        if (item.kind == ItemKind::Radio && item.group == group)
            buttons.push_back(&item);
    return buttons;
}

PopUp* Dialog::PopUpOf(short item) {
    DialogItem* target = Item(item);
    return target != nullptr && target->kind == ItemKind::PopUp ? &target->popUp : nullptr;
}

// The first request wins: after RequestClose(1), a RequestClose(2) is ignored and CloseItem stays
// 1.
void Dialog::RequestClose(short item) {
    if (closeRequested_)
        return;
    closeRequested_ = true;
    closeItem_ = item;
}

void Dialog::MarkShown() {
    if (shown_)
        return;
    shown_ = true;
    Touch();
}

} // namespace orva::dg
