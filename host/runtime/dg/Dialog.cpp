/*
 * Holds the state of one open dialog, copied from its resource and then changed by setters that
 * first compare the new value with the old. A real change calls Touch, which raises the revision
 * the manager compares to decide whether the user must be told. Title and item texts follow the
 * language until an add-on sets them, and lists are changed from outside, with the caller
 * reporting the change.
 */
#include "dg/Dialog.hpp"

namespace orva::dg {

namespace {
GS::UniString FromUtf8(const std::string& text) {
    return GS::UniString(text.c_str(), GS::CC_UTF8);
}
} // namespace

// Copies what it needs from the resource in the language of the opening, and keeps no reference to
// it; that is why SetLanguage has to be given the resource again.
Dialog::Dialog(const Opening& opening, const DialogResource& resource)
    : opening_(opening), resourceNumber_(resource.number),
      title_(FromUtf8(resource.title.For(opening.language))), width_(resource.width),
      height_(resource.height) {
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
        items_.push_back(std::move(item));
    }
}

const DialogItem* Dialog::FindItem(short number) const {
    for (const auto& item : items_)
        if (item.number == number)
            return &item;
    return nullptr;
}

DialogItem* Dialog::Item(short number) {
    // The cast is sound because this method runs on a non-const dialog, whose items are not const
    // either.
    return const_cast<DialogItem*>(FindItem(number));
}

bool Dialog::IsSettled() const {
    if (moveGrowDepth_ > 0)
        return false;
    for (const auto& item : items_)
        if (item.kind == ItemKind::List && !item.list.Drawing())
            return false;
    return true;
}

void Dialog::SetTitle(const GS::UniString& title) {
    // Cleared before the comparison: even setting the very same text makes the title the add-on's
    // own, and later language changes leave it alone. SetItemText treats an item's text likewise.
    fixedTitle_ = false;
    if (title_ == title)
        return;
    title_ = title;
    Touch();
}

void Dialog::SetClientSize(short width, short height) {
    // Sizes that are not positive are ignored, so the dialog keeps its last usable size.
    if (width <= 0 || height <= 0 || (width == width_ && height == height_))
        return;
    width_ = width;
    height_ = height;
    Touch();
}

void Dialog::BeginMoveGrow() {
    ++moveGrowDepth_;
}

void Dialog::EndMoveGrow() {
    if (moveGrowDepth_ == 0)
        return; // an unmatched end changes nothing
    --moveGrowDepth_;
    // Raised even if nothing moved or an outer pair is still open; IsSettled goes on returning
    // false until the depth is back to 0.
    Touch();
}

void Dialog::SetFocus(short item) {
    // DG_NO_ITEM takes the focus away; a number without an item leaves the focus where it was.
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
    target->fixedText = false;
    if (target->text == text)
        return;
    target->text = text;
    Touch();
}

void Dialog::SetLanguage(const DialogResource& resource, int language) {
    opening_.language = language;
    bool changed = false;
    // Replaces one text and notes whether it differed, so that a whole language change raises the
    // revision at most once, and not at all when both languages read the same.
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
            if (const ItemResource* r = resource.FindItem(item.number))
                show(item.text, r->text, language);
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
    // Looks at the focused item itself rather than at the number passed in, so hiding through
    // DG_ALL_ITEMS is covered too.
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

void Dialog::Redraw(short item) {
    if (item == DG_ALL_ITEMS || FindItem(item) != nullptr)
        Touch();
}

ListBox* Dialog::List(short item) {
    DialogItem* target = Item(item);
    return target != nullptr && target->kind == ItemKind::List ? &target->list : nullptr;
}

void Dialog::RequestClose(short item) {
    // The first request wins: a later one cannot replace the item that RunModal will return.
    if (closeRequested_)
        return;
    closeRequested_ = true;
    closeItem_ = item;
}

void Dialog::MarkShown() {
    // Showing a window again is no change, so the revision rises just the first time.
    if (shown_)
        return;
    shown_ = true;
    Touch();
}

} // namespace orva::dg
