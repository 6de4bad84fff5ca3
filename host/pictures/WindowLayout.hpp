// Where the texts and pictures of a window's items go: each item's text laid
// out in its rectangle as the window shows it (a button's label on one line,
// a text item wrapped when it is tall enough for two lines, a field's value
// inside its frame, a check box's or radio button's text beside its mark, a
// pop-up's chosen row beside its arrow, a group box's caption in its top
// edge), and the cells of a list's rows. The painter draws these layouts
// and the fit check measures them, so both see the same.
#pragma once

#include "TextBlock.hpp"
#include "dg/Dialog.hpp"

#include <optional>
#include <string>

namespace orva::pictures {

// An item's text as laid out in its rectangle, in client coordinates.
struct ItemText {
    typeset::TextBlock block;
    double x = 0.0; // where the block's top left corner is drawn
    double y = 0.0;
    double roomWidth = 0.0; // what the item offers the text
    double roomHeight = 0.0;
    bool wraps = false; // laid out over several lines at roomWidth
};

// The text of an item as it shows it; nothing for an item without text or
// of a kind that shows none (a list's rows are cells, below).
std::optional<ItemText> LayOutItemText(PangoContext* context, const dg::DialogItem& item);
// A pop-up's row (from 1) as the pop-up shows it when that row is chosen.
std::optional<ItemText> LayOutPopUpRow(PangoContext* context, const dg::DialogItem& popUp, short row);

// A box in client coordinates.
struct Box {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// A check box's square or a radio button's circle: at the item's left end,
// centred in its height.
Box MarkBox(const dg::DialogItem& item);
// The arrow at a pop-up's right end: the box of its triangle, which points
// down from the box's top edge to the middle of its bottom edge.
Box PopUpArrow(const dg::DialogItem& item);

// A group box: its frame, whose top edge runs through the middle of the
// caption's line, and the gap the caption (laid out by LayOutItemText)
// leaves in that edge.
struct GroupBoxLayout {
    Box frame;
    std::optional<Box> gap;
};
GroupBoxLayout LayOutGroupBox(PangoContext* context, const dg::DialogItem& item,
                              const std::optional<ItemText>& caption);

// One cell of a list row: its icon's box and its text.
struct CellLayout {
    std::string iconFile; // "" without an icon
    double iconX = 0.0, iconY = 0.0, iconWidth = 0.0, iconHeight = 0.0;
    std::optional<typeset::TextBlock> text;
    double textX = 0.0, textY = 0.0;
    double roomWidth = 0.0; // from the text's start to the field's end
    double rowTop = 0.0;
    double rowHeight = 0.0;
};

// Where a field (from 1) of a list item lies, from the list's inner left
// edge: where the add-on placed it; a list's only field that was never
// placed spans the list; one of several that was never placed has no room
// (the fit check says so).
struct FieldBounds {
    double begin = 0.0;
    double end = 0.0;
};
FieldBounds FieldOf(const dg::DialogItem& list, short field);

// The cell of a row (from 1) and field (from 1) of a list item.
CellLayout LayOutCell(PangoContext* context, const dg::DialogItem& list, short row, short field);
// The rows' height: the list's own, or one line's when it has none.
double RowHeight(PangoContext* context, const dg::ListBox& list);

// The file of the icon resource in its module's resources folder, "" when
// the module has no such icon.
std::string IconFile(const DG::Icon& icon);

} // namespace orva::pictures
