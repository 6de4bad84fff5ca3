/*
 * Computes where texts, marks, frames and list cells lie from the rectangles of a dialog's items,
 * measuring the texts with Pango through TextBlock. LayOutItemText chooses the layout by the
 * item's kind and hands pop-ups to LayOutPopUpRow; its result for a group box is then passed to
 * LayOutGroupBox, which opens the frame around the caption. LayOutCell combines RowHeight, FieldOf
 * and IconFile for one cell of a list. Texts are not shortened to fit: a layout carries the text
 * at its measured size beside the room it has, and the caller compares the two.
 */
#include "WindowLayout.hpp"

#include "PictureStyle.hpp"
#include "dg/DialogManager.hpp"

#include <algorithm>

namespace orva::pictures {

namespace {

// Shared by every measurement here, so changing it also moves the two-line threshold, the default
// row height and the frame of a group box without a caption.
const typeset::TextStyle kItemStyle{kTextSize, false, PANGO_ALIGN_LEFT};

} // namespace

namespace {

// One line of text beginning at x, centred in the item's height, with room
// up to roomWidth.
ItemText OneLine(PangoContext* context, const std::string& text, const dg::Rect& r, double x,
                 double roomWidth) {
    // No width is given, so the text is not wrapped to the item. A block 14 high in an item at y
    // 10 and 20 high starts at 10 + (20 - 14) / 2 = 13; one taller than the item starts above it.
    // The height is read before the block is moved into the result.
    typeset::TextBlock block(context, text, kItemStyle);
    const double y = r.y + (r.height - block.Height()) / 2.0;
    return ItemText{std::move(block), x, y, roomWidth, static_cast<double>(r.height), false};
}

// A text wrapped to the width from the top of a box.
ItemText Wrapped(PangoContext* context, const std::string& text, double x, double y, double width,
                 double height) {
    // The height is only recorded as the room on offer: a text that wraps to more lines runs on
    // below it.
    typeset::TextBlock block(context, text, kItemStyle, width);
    return ItemText{std::move(block), x, y, width, height, true};
}

bool TallForTwoLines(PangoContext* context, double height) {
    return height >= 2.0 * typeset::TextBlock::LineHeight(context, kItemStyle);
}

} // namespace

std::optional<ItemText> LayOutItemText(PangoContext* context, const dg::DialogItem& item) {
    // Comes before the test for an empty text because a pop-up shows its chosen row, not the
    // item's own text.
    if (item.kind == dg::ItemKind::PopUp)
        return LayOutPopUpRow(context, item, item.popUp.Chosen());
    const std::string text = item.text.ToUTF8();
    // A group box without a caption ends here too, and LayOutGroupBox then leaves its top edge
    // unbroken.
    if (text.empty())
        return std::nullopt;
    const dg::Rect& r = item.rect;
    switch (item.kind) {
    case dg::ItemKind::Button: {
        // The label is centred in the full width, while the room leaves out the padding on both
        // sides. In a button at x 100 and 80 wide, a label 50 wide starts at 115; one wider than
        // the button starts left of its edge.
        typeset::TextBlock block(context, text, kItemStyle);
        const double x = r.x + (r.width - block.Width()) / 2.0;
        const double y = r.y + (r.height - block.Height()) / 2.0;
        return ItemText{
            std::move(block), x, y, r.width - 2.0 * kButtonPadding, static_cast<double>(r.height), false};
    }
    case dg::ItemKind::Text:
        // A text item tall enough for two lines wraps its text; a lower one
        // is one line, centred in its height.
        if (TallForTwoLines(context, r.height))
            return Wrapped(context, text, r.x, r.y, r.width, r.height);
        return OneLine(context, text, r, r.x, r.width);
    case dg::ItemKind::Edit:
    case dg::ItemKind::IntEdit:
    case dg::ItemKind::RealEdit:
        // A field of several lines wraps inside its frame; a one-line field
        // does not, so that a value too wide for it is seen.
        if (item.field.Limits().multiline)
            return Wrapped(context, text, r.x + kFieldPadding, r.y + kFieldPadding,
                           r.width - 2.0 * kFieldPadding, r.height - 2.0 * kFieldPadding);
        return OneLine(context, text, r, r.x + kFieldPadding, r.width - 2.0 * kFieldPadding);
    case dg::ItemKind::CheckBox:
    case dg::ItemKind::Radio: {
        // The text starts after the mark that MarkBox places at the same left end, and its room is
        // what remains up to the item's right edge.
        const double x = r.x + kMarkSize + kMarkGap;
        if (TallForTwoLines(context, r.height))
            return Wrapped(context, text, x, r.y, r.x + r.width - x, r.height);
        return OneLine(context, text, r, x, r.x + r.width - x);
    }
    case dg::ItemKind::GroupBox: {
        typeset::TextBlock block(context, text, kItemStyle);
        // LayOutGroupBox takes the gap's start back from this x, so the inset and the gap must
        // stay part of it.
        const double x = r.x + kGroupCaptionInset + kGroupCaptionGap;
        return ItemText{std::move(block),
                        x,
                        static_cast<double>(r.y),
                        r.width - 2.0 * (kGroupCaptionInset + kGroupCaptionGap),
                        static_cast<double>(r.height),
                        false};
    }
    default:
        return std::nullopt;
    }
}

// A row the pop-up does not have, or an empty one, gives nothing. Any other row is laid out
// whether or not it is chosen, so each can be measured in turn.
std::optional<ItemText> LayOutPopUpRow(PangoContext* context, const dg::DialogItem& popUp, short row) {
    if (!popUp.popUp.HasRow(row))
        return std::nullopt;
    const std::string text = popUp.popUp.Row(row).ToUTF8();
    if (text.empty())
        return std::nullopt;
    const dg::Rect& r = popUp.rect;
    // The arrow's strip is taken off the room as well as the padding, so a text that fits does not
    // run under the arrow.
    return OneLine(context, text, r, r.x + kFieldPadding, r.width - 2.0 * kFieldPadding - kPopUpArrowWidth);
}

// The mark is centred in the whole height even when the label wraps, though a wrapped label starts
// at the item's top.
Box MarkBox(const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    return {static_cast<double>(r.x), r.y + (r.height - kMarkSize) / 2.0, kMarkSize, kMarkSize};
}

// The box is 8 by 5, its centre 2 to the left of the middle of the arrow's strip. In an item at y
// 0 and 20 high it reaches from 8 to 13.
Box PopUpArrow(const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    const double centre = r.x + r.width - kPopUpArrowWidth / 2.0 - 2.0;
    return {centre - 4.0, r.y + r.height / 2.0 - 2.0, 8.0, 5.0};
}

GroupBoxLayout LayOutGroupBox(PangoContext* context, const dg::DialogItem& item,
                              const std::optional<ItemText>& caption) {
    const dg::Rect& r = item.rect;
    const double captionHeight =
        caption ? caption->block.Height() : typeset::TextBlock::LineHeight(context, kItemStyle);
    // Lowering the top by half the caption leaves the bottom edge in place: a box at y 20 and 100
    // high with a caption 16 high gets a frame from 28, 92 high, still ending at 120. Without a
    // caption one line's height stands in.
    const double top = r.y + captionHeight / 2.0;
    GroupBoxLayout layout;
    layout.frame = {static_cast<double>(r.x), top, static_cast<double>(r.width), r.y + r.height - top};
    // The gap is cut to the caption's room, so an overlong caption opens at most the box's width
    // less the inset on both sides, and the corners of the frame remain.
    if (caption)
        layout.gap = Box{caption->x - kGroupCaptionGap, static_cast<double>(r.y),
                         std::min(caption->block.Width(), caption->roomWidth) + 2.0 * kGroupCaptionGap,
                         caption->block.Height()};
    return layout;
}

double RowHeight(PangoContext* context, const dg::ListBox& list) {
    if (list.RowHeight() > 0)
        return list.RowHeight();
    return typeset::TextBlock::LineHeight(context, kItemStyle) + 2.0 * kRowPadding;
}

// The bounds count from inside the list's frame of 1 pixel, which LayOutCell adds back. A single
// unplaced field in a list 202 wide reaches from 0 to 200.
FieldBounds FieldOf(const dg::DialogItem& item, short field) {
    const dg::TabField& tab = item.list.Field(field);
    if (tab.placed)
        return {static_cast<double>(tab.begin), static_cast<double>(tab.end)};
    if (item.list.FieldCount() == 1)
        return {0.0, item.rect.width - 2.0}; // inside the list's frame
    // Begin and end are both 0, so LayOutCell arrives at a negative room: minus twice the row
    // padding for a cell without an icon.
    return {};
}

CellLayout LayOutCell(PangoContext* context, const dg::DialogItem& item, short row, short field) {
    const dg::ListBox& list = item.list;
    const dg::ListCell& cell = list.Cell(row, field);
    const FieldBounds bounds = FieldOf(item, field);
    CellLayout layout;
    layout.rowHeight = RowHeight(context, list);
    // Rows count from 1 and no scrolling enters: in a list at y 50 with rows 18 high, row 3 starts
    // at 50 + 1 + 2 * 18 = 87. Rows past the list's height get places below it.
    layout.rowTop = item.rect.y + 1.0 + (row - 1) * layout.rowHeight;
    const double left = item.rect.x + 1.0 + bounds.begin;
    const double right = item.rect.x + 1.0 + bounds.end;
    double textX = left + kRowPadding;
    // The icon's box is half as wide again as it is high, and the text moves right by it. Both
    // hold even when IconFile finds no file.
    if (!cell.icon.IsEmpty()) {
        layout.iconFile = IconFile(cell.icon);
        layout.iconHeight = layout.rowHeight - 2.0 * kRowPadding;
        layout.iconWidth = layout.iconHeight * 1.5;
        layout.iconX = left + kRowPadding;
        layout.iconY = layout.rowTop + kRowPadding;
        textX = layout.iconX + layout.iconWidth + kRowPadding;
    }
    const std::string text = cell.text.ToUTF8();
    if (!text.empty()) {
        layout.text.emplace(context, text, kItemStyle);
        layout.textX = textX;
        layout.textY = layout.rowTop + (layout.rowHeight - layout.text->Height()) / 2.0;
    }
    // Set for an empty cell too, and measured from the text's start, so an icon makes it smaller.
    layout.roomWidth = right - kRowPadding - textX;
    return layout;
}

// Looks the icon up in the dialog manager's store, so its module's resources must be there
// already. When the store gives no folder for the module, the file name is returned alone;
// otherwise "res" and "a.png" give "res/a.png".
std::string IconFile(const DG::Icon& icon) {
    const dg::ResourceStore& store = dg::DialogManager::Get().Resources();
    const dg::IconResource* resource = store.FindIcon(icon.GetResModule(), icon.GetResourceId());
    if (resource == nullptr)
        return std::string();
    const std::string folder = store.Folder(icon.GetResModule());
    return folder.empty() ? resource->file : folder + "/" + resource->file;
}

} // namespace orva::pictures
