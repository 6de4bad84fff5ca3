/*
 * Paints a dialog's current state onto a new canvas. PaintWindow draws the frame, moves the origin
 * below the title bar and hands each visible item to the painter for its kind, in the order of the
 * window's items, so later ones lie over earlier ones. Positions of texts and list cells come from
 * WindowLayout, while this code chooses colours and clipping. Each change of cairo's clip or
 * origin is enclosed in a save and restore.
 */
#include "WindowPicture.hpp"

#include "Drawing.hpp"
#include "IconPainter.hpp"
#include "WindowLayout.hpp"

namespace orva::pictures {

namespace {

void PaintTextItem(cairo_t* cr, PangoContext* context, const dg::DialogItem& item) {
    const std::optional<ItemText> text = LayOutItemText(context, item);
    const dg::Rect& r = item.rect;
    if (item.kind == dg::ItemKind::Button) {
        // The button is drawn with an empty label and the text added from the layout, so its place
        // is the one the layout computed. The text is clipped one pixel inside the border.
        DrawButton(cr, context, r.x, r.y, r.width, r.height, std::string(), item.enabled);
        if (text)
            DrawText(cr, text->block, text->x, text->y, item.enabled ? kTextColour : kDisabledTextColour,
                     r.x + 1, r.y + 1, r.width - 2, r.height - 2);
        return;
    }
    if (text)
        DrawText(cr, text->block, text->x, text->y, item.enabled ? kTextColour : kDisabledTextColour, r.x,
                 r.y, r.width, r.height);
}

void PaintList(cairo_t* cr, PangoContext* context, const dg::DialogItem& item, IconPainter& icons) {
    const dg::Rect& r = item.rect;
    FillBox(cr, r.x, r.y, r.width, r.height, kFieldColour);
    // The clip keeps rows that do not fit from running out of the list. It is lifted before the
    // border is drawn, which goes last so that no row covers it.
    cairo_save(cr);
    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    cairo_clip(cr);
    const dg::ListBox& list = item.list;
    for (short row = 1; row <= list.RowCount(); ++row) {
        const bool selected = list.Selected() == row;
        for (short field = 1; field <= list.FieldCount(); ++field) {
            const CellLayout cell = LayOutCell(context, item, row, field);
            // The bar spans all fields and is painted with the first one only; painting it again
            // for a later field would cover the texts already drawn.
            if (field == 1 && selected)
                FillBox(cr, r.x + 1, cell.rowTop, r.width - 2, cell.rowHeight, kSelectionColour);
            // A cell that names an icon without a file still reaches the icon painter, with an
            // empty path.
            if (!cell.iconFile.empty() || !list.Cell(row, field).icon.IsEmpty())
                icons.Draw(cr, cell.iconFile, cell.iconX, cell.iconY, cell.iconWidth, cell.iconHeight);
            // The selection's colour wins over the disabled one. Clipping to the cell's room keeps
            // a long text out of the next field.
            if (cell.text)
                DrawText(cr, *cell.text, cell.textX, cell.textY,
                         selected       ? kSelectedTextColour
                         : item.enabled ? kTextColour
                                        : kDisabledTextColour,
                         cell.textX, cell.rowTop, cell.roomWidth, cell.rowHeight);
        }
    }
    cairo_restore(cr);
    FrameBox(cr, r.x, r.y, r.width, r.height, kButtonBorderColour);
}

void PaintSeparator(cairo_t* cr, const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    SetColour(cr, kSeparatorColour);
    cairo_set_line_width(cr, 1.0);
    if (r.width >= r.height) {
        // The half pixel centres the one pixel wide line on a pixel row, so it is not smeared over
        // two: an item at y 10 with height 4 gives 12.5, which fills row 12.
        cairo_move_to(cr, r.x, r.y + r.height / 2 + 0.5);
        cairo_line_to(cr, r.x + r.width, r.y + r.height / 2 + 0.5);
    } else {
        cairo_move_to(cr, r.x + r.width / 2 + 0.5, r.y);
        cairo_line_to(cr, r.x + r.width / 2 + 0.5, r.y + r.height);
    }
    cairo_stroke(cr);
}

} // namespace

Canvas PaintWindow(PangoContext* context, const dg::Dialog& window, IconPainter& icons) {
    Canvas canvas(window.Width(), kTitleBarHeight + window.Height());
    cairo_t* cr = canvas.Cr();
    DrawWindowFrame(cr, context, canvas.Width(), canvas.Height(), window.Title().ToUTF8());
    cairo_save(cr);
    // Item rectangles count from the client area's corner, so the origin moves first and the clip
    // is then given in client coordinates.
    cairo_translate(cr, 0, kTitleBarHeight);
    cairo_rectangle(cr, 0, 0, window.Width(), window.Height());
    cairo_clip(cr);
    for (const dg::DialogItem& item : window.Items()) {
        if (!item.visible)
            continue;
        switch (item.kind) {
        case dg::ItemKind::Button:
        case dg::ItemKind::Text:
            PaintTextItem(cr, context, item);
            break;
        case dg::ItemKind::List:
            PaintList(cr, context, item, icons);
            break;
        case dg::ItemKind::Icon:
            icons.Draw(cr, IconFile(item.icon), item.rect.x, item.rect.y, item.rect.width, item.rect.height);
            break;
        case dg::ItemKind::Separator:
            PaintSeparator(cr, item);
            break;
        }
    }
    cairo_restore(cr);
    // Drawn after the restore, in coordinates of the whole canvas, so that items reaching the edge
    // do not cover the frame.
    FrameBox(cr, 0, 0, canvas.Width(), canvas.Height(), kFrameColour);
    return canvas;
}

} // namespace orva::pictures
