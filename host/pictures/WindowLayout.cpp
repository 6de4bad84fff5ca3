/*
 * Computes where texts and icons go, without drawing. LayOutItemText serves buttons and text
 * items, LayOutCell one cell of a list, taking its height from RowHeight and its picture from
 * IconFile. A text may come out larger than its item: the room is returned beside the block so
 * that callers can compare the two.
 */
#include "WindowLayout.hpp"

#include "PictureStyle.hpp"
#include "dg/DialogManager.hpp"

namespace orva::pictures {

namespace {

const typeset::TextStyle kItemStyle{kTextSize, false, PANGO_ALIGN_LEFT};

} // namespace

std::optional<ItemText> LayOutItemText(PangoContext* context, const dg::DialogItem& item) {
    if (item.kind != dg::ItemKind::Button && item.kind != dg::ItemKind::Text)
        return std::nullopt;
    const std::string text = item.text.ToUTF8();
    if (text.empty())
        return std::nullopt;
    const dg::Rect& r = item.rect;
    if (item.kind == dg::ItemKind::Button) {
        typeset::TextBlock block(context, text, kItemStyle);
        // A label wider than its button gets an x left of the button: 100 wide in an 80 wide
        // button starts 10 before it, and is so cut equally on both sides.
        const double x = r.x + (r.width - block.Width()) / 2.0;
        const double y = r.y + (r.height - block.Height()) / 2.0;
        return ItemText{
            std::move(block), x, y, r.width - 2.0 * kButtonPadding, static_cast<double>(r.height), false};
    }
    // A text item tall enough for two lines wraps its text; a lower one is
    // one line, centred in its height.
    const bool wraps = r.height >= 2.0 * typeset::TextBlock::LineHeight(context, kItemStyle);
    // With a line height of 15, an item 30 high wraps at its width and one 29 high stays on one
    // line, for which the width passed is 0.
    typeset::TextBlock block(context, text, kItemStyle, wraps ? r.width : 0.0);
    const double y = wraps ? r.y : r.y + (r.height - block.Height()) / 2.0;
    return ItemText{std::move(block),
                    static_cast<double>(r.x),
                    y,
                    static_cast<double>(r.width),
                    static_cast<double>(r.height),
                    wraps};
}

double RowHeight(PangoContext* context, const dg::ListBox& list) {
    if (list.RowHeight() > 0)
        return list.RowHeight();
    return typeset::TextBlock::LineHeight(context, kItemStyle) + 2.0 * kRowPadding;
}

CellLayout LayOutCell(PangoContext* context, const dg::DialogItem& item, short row, short field) {
    const dg::ListBox& list = item.list;
    const dg::ListCell& cell = list.Cell(row, field);
    const dg::TabField& tab = list.Field(field);
    CellLayout layout;
    layout.rowHeight = RowHeight(context, list);
    // The 1.0 leaves room for the list's border. Rows count from 1, so with a height of 18 the
    // third row starts 37 below the item's top.
    layout.rowTop = item.rect.y + 1.0 + (row - 1) * layout.rowHeight;
    const double left = item.rect.x + 1.0 + tab.begin;
    const double right = item.rect.x + 1.0 + tab.end;
    double textX = left + kRowPadding;
    // The icon's box is reserved even when no file is found for it, so the text starts at the same
    // place either way.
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
    // Measured from where the text really starts, so an icon reduces it; in a field narrower than
    // its icon it falls below zero.
    layout.roomWidth = right - kRowPadding - textX;
    return layout;
}

std::string IconFile(const DG::Icon& icon) {
    const dg::ResourceStore& store = dg::DialogManager::Get().Resources();
    const dg::IconResource* resource = store.FindIcon(icon.GetResModule(), icon.GetResourceId());
    if (resource == nullptr)
        return std::string();
    const std::string folder = store.Folder(icon.GetResModule());
    return folder.empty() ? resource->file : folder + "/" + resource->file;
}

} // namespace orva::pictures
