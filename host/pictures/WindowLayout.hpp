// Where the texts and pictures of a window's items go: each item's text laid
// out in its rectangle as the window shows it (a button's label on one line,
// a text item wrapped when it is tall enough for two lines), and the cells
// of a list's rows. The painter draws these layouts and the fit check
// measures them, so both see the same.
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

// The text of a button or text item; nothing for an item without text or
// of another kind.
std::optional<ItemText> LayOutItemText(PangoContext* context, const dg::DialogItem& item);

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

// The cell of a row (from 1) and field (from 1) of a list item.
CellLayout LayOutCell(PangoContext* context, const dg::DialogItem& list, short row, short field);
// The rows' height: the list's own, or one line's when it has none.
double RowHeight(PangoContext* context, const dg::ListBox& list);

// The file of the icon resource in its module's resources folder, "" when
// the module has no such icon.
std::string IconFile(const DG::Icon& icon);

} // namespace orva::pictures
