/*
 * Draws a dialog as a picture: PaintWindow makes a canvas, draws the window's frame, then shifts
 * and clips the Cairo context to the client area and hands each visible item to the painter for
 * its kind. The painters ask the layout functions where texts, marks and cells go, and only draw
 * at the places they get back. They all share one Cairo context, so each sets its own colour and
 * line width before drawing a path, and whoever sets a clip restores it. What is drawn later
 * covers what came before, so fills come before borders and texts, and group boxes before all
 * other items.
 */
#include "WindowPicture.hpp"

#include "Drawing.hpp"
#include "IconPainter.hpp"
#include "WindowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace orva::pictures {

namespace {

void PaintTextItem(cairo_t* cr, PangoContext* context, const dg::DialogItem& item) {
    const std::optional<ItemText> text = LayOutItemText(context, item);
    const dg::Rect& r = item.rect;
    // The button's face is drawn without a caption, and the laid out text then goes on top of it.
    // Its bounds are the rectangle less one pixel on each side, so a button of 80 by 20 gives its
    // text 78 by 18 and keeps its border.
    if (item.kind == dg::ItemKind::Button) {
        DrawButton(cr, context, r.x, r.y, r.width, r.height, std::string(), item.enabled);
        if (text)
            DrawText(cr, text->block, text->x, text->y, item.enabled ? kTextColour : kDisabledTextColour,
                     r.x + 1, r.y + 1, r.width - 2, r.height - 2);
        return;
    }
    // A plain text has no border to spare, so it gets the whole rectangle.
    if (text)
        DrawText(cr, text->block, text->x, text->y, item.enabled ? kTextColour : kDisabledTextColour, r.x,
                 r.y, r.width, r.height);
}

void PaintList(cairo_t* cr, PangoContext* context, const dg::DialogItem& item, IconPainter& icons) {
    const dg::Rect& r = item.rect;
    FillBox(cr, r.x, r.y, r.width, r.height, kFieldColour);
    cairo_save(cr);
    cairo_rectangle(cr, r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    // Rows and cells are cut one pixel inside the list's edge: a list at x 10 and 100 wide shows
    // them from 11 to 109.
    cairo_clip(cr);
    const dg::ListBox& list = item.list;
    // Rows and fields both count from 1, as the list's own calls do.
    for (short row = 1; row <= list.RowCount(); ++row) {
        const bool selected = list.Selected() == row;
        for (short field = 1; field <= list.FieldCount(); ++field) {
            const CellLayout cell = LayOutCell(context, item, row, field);
            // The selection is painted once per row, with the first field and before any icon or
            // text of that row. It comes ahead of the check for unplaced fields, so a selected row
            // is marked across its full width even when its first field was never placed.
            if (field == 1 && selected)
                FillBox(cr, r.x + 1, cell.rowTop, r.width - 2, cell.rowHeight, kSelectionColour);
            const FieldBounds bounds = FieldOf(item, field);
            if (bounds.end <= bounds.begin)
                continue; // never placed: the fit check tells
            // An icon that is set but has no file still goes to the icon painter, with an empty
            // file name; only a cell with neither is passed over.
            if (!cell.iconFile.empty() || !list.Cell(row, field).icon.IsEmpty())
                icons.Draw(cr, cell.iconFile, cell.iconX, cell.iconY, cell.iconWidth, cell.iconHeight);
            // Selection decides the colour before the enabled state does, so a selected row in a
            // disabled list keeps the selected colour.
            if (cell.text)
                DrawText(cr, *cell.text, cell.textX, cell.textY,
                         selected       ? kSelectedTextColour
                         : item.enabled ? kTextColour
                                        : kDisabledTextColour,
                         cell.textX, cell.rowTop, cell.roomWidth, cell.rowHeight);
        }
    }
    // The clip must go before the border is drawn, since the border lies on the very pixels the
    // clip leaves out.
    cairo_restore(cr);
    FrameBox(cr, r.x, r.y, r.width, r.height, kButtonBorderColour);
}

void PaintSeparator(cairo_t* cr, const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    SetColour(cr, kSeparatorColour);
    cairo_set_line_width(cr, 1.0);
    // The longer side gives the direction, and a square counts as horizontal. The added half
    // centres the one pixel line on a row of pixels: at y 10 with height 4 it runs at 12.5 and
    // fills the row from 12 to 13, where a line at 12 would blur over two rows.
    if (r.width >= r.height) {
        cairo_move_to(cr, r.x, r.y + r.height / 2 + 0.5);
        cairo_line_to(cr, r.x + r.width, r.y + r.height / 2 + 0.5);
    } else {
        cairo_move_to(cr, r.x + r.width / 2 + 0.5, r.y);
        cairo_line_to(cr, r.x + r.width / 2 + 0.5, r.y + r.height);
    }
    cairo_stroke(cr);
}

Colour TextColour(const dg::DialogItem& item) {
    return item.enabled ? kTextColour : kDisabledTextColour;
}

void PaintField(cairo_t* cr, PangoContext* context, const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    FillBox(cr, r.x, r.y, r.width, r.height, item.enabled ? kFieldColour : kDisabledButtonColour);
    // The border goes over the filled box, and the text is then held one pixel inside it.
    FrameBox(cr, r.x, r.y, r.width, r.height, kFieldBorderColour);
    if (const std::optional<ItemText> text = LayOutItemText(context, item))
        DrawText(cr, text->block, text->x, text->y, TextColour(item), r.x + 1, r.y + 1, r.width - 2,
                 r.height - 2);
}

void PaintMark(cairo_t* cr, PangoContext* context, const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    const Box mark = MarkBox(item);
    // The outline is moved in by half a pixel so that its stroke stays within the mark's box: a
    // box at 20 that is 14 wide gives x 20.5 and size 13, and the stroke covers 20 to 34. The size
    // comes from the width alone, so the mark is always as high as it is wide.
    const double x = mark.x + 0.5;
    const double y = mark.y + 0.5;
    const double size = mark.width - 1.0;
    cairo_set_line_width(cr, 1.0);
    if (item.kind == dg::ItemKind::CheckBox) {
        RoundedBox(cr, x, y, size, size, kCheckBoxRadius);
    } else {
        // Without a new sub-path Cairo would join the arc to any current point with a straight
        // line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + size / 2.0, y + size / 2.0, size / 2.0, 0.0, 2.0 * M_PI);
    }
    SetColour(cr, item.enabled ? kFieldColour : kDisabledButtonColour);
    // The path is kept after filling, so that the stroke below follows the same outline.
    cairo_fill_preserve(cr);
    SetColour(cr, kFieldBorderColour);
    cairo_stroke(cr);
    if (item.checked) {
        SetColour(cr, item.enabled ? kMarkColour : kDisabledTextColour);
        // The tick is placed in fractions of the mark's size and so grows with it. The radio
        // button's dot has a radius of size / 4.5, which for size 13 is about 2.9 inside a ring of
        // radius 6.5.
        if (item.kind == dg::ItemKind::CheckBox) {
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, x + size * 0.22, y + size * 0.52);
            cairo_line_to(cr, x + size * 0.43, y + size * 0.74);
            cairo_line_to(cr, x + size * 0.80, y + size * 0.27);
            cairo_stroke(cr);
        } else {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + size / 2.0, y + size / 2.0, size / 4.5, 0.0, 2.0 * M_PI);
            cairo_fill(cr);
        }
    }
    if (const std::optional<ItemText> text = LayOutItemText(context, item))
        DrawText(cr, text->block, text->x, text->y, TextColour(item), text->x, r.y, text->roomWidth,
                 r.height);
}

void PaintPopUp(cairo_t* cr, PangoContext* context, const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    DrawButton(cr, context, r.x, r.y, r.width, r.height, std::string(), item.enabled);
    const Box arrow = PopUpArrow(item);
    SetColour(cr, TextColour(item));
    // The three points make a triangle pointing down: two at the top corners of the arrow's box
    // and one in the middle of its lower edge.
    cairo_move_to(cr, arrow.x, arrow.y);
    cairo_line_to(cr, arrow.x + arrow.width, arrow.y);
    cairo_line_to(cr, arrow.x + arrow.width / 2.0, arrow.y + arrow.height);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The text's bounds end before the arrow's part of the button, so a long text is not drawn
    // over the arrow.
    if (const std::optional<ItemText> text = LayOutItemText(context, item))
        DrawText(cr, text->block, text->x, text->y, TextColour(item), r.x + 1, r.y + 1,
                 r.width - 2 - kPopUpArrowWidth, r.height - 2);
}

void PaintGroupBox(cairo_t* cr, PangoContext* context, const dg::DialogItem& item) {
    const dg::Rect& r = item.rect;
    const std::optional<ItemText> text = LayOutItemText(context, item);
    const GroupBoxLayout layout = LayOutGroupBox(context, item, text);
    const Box& frame = layout.frame;
    SetColour(cr, kSeparatorColour);
    cairo_set_line_width(cr, 1.0);
    RoundedBox(cr, frame.x + 0.5, frame.y + 0.5, frame.width - 1.0, frame.height - 1.0, kGroupBoxRadius);
    cairo_stroke(cr);
    // Without a title or a gap for it the frame stays a closed line.
    if (!text || !layout.gap)
        return;
    const Box& gap = *layout.gap;
    // The window's colour is laid over the frame where the title stands, which breaks the line
    // there. This has to come after the frame's stroke and before the title.
    FillBox(cr, gap.x, gap.y, gap.width, gap.height, kWindowColour);
    DrawText(cr, text->block, text->x, text->y, TextColour(item), text->x, r.y, text->roomWidth, r.height);
}

} // namespace

Canvas PaintWindow(PangoContext* context, const dg::Dialog& window, IconPainter& icons) {
    Canvas canvas(window.Width(), kTitleBarHeight + window.Height());
    cairo_t* cr = canvas.Cr();
    DrawWindowFrame(cr, context, canvas.Width(), canvas.Height(), window.Title().ToUTF8());
    cairo_save(cr);
    // Item rectangles count from the client area's corner, so everything until the restore is
    // moved down by the title bar's height, and the clip cuts items that reach beyond the client
    // area.
    cairo_translate(cr, 0, kTitleBarHeight);
    cairo_rectangle(cr, 0, 0, window.Width(), window.Height());
    cairo_clip(cr);
    // Group boxes first, so that what they frame is drawn over them.
    for (const dg::DialogItem& item : window.Items())
        if (item.visible && item.kind == dg::ItemKind::GroupBox)
            PaintGroupBox(cr, context, item);
    // The second pass keeps the order of the items, so where two overlap the later one is on top.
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
        case dg::ItemKind::Edit:
        case dg::ItemKind::IntEdit:
        case dg::ItemKind::RealEdit:
            PaintField(cr, context, item);
            break;
        case dg::ItemKind::CheckBox:
        case dg::ItemKind::Radio:
            PaintMark(cr, context, item);
            break;
        case dg::ItemKind::PopUp:
            PaintPopUp(cr, context, item);
            break;
        // Already drawn by the first pass; drawing it here would cover the items it frames.
        case dg::ItemKind::GroupBox:
            break;
        }
    }
    cairo_restore(cr);
    // Drawn last and in the canvas's own coordinates, so that the line goes round the title bar
    // too and no item at the edge covers it.
    FrameBox(cr, 0, 0, canvas.Width(), canvas.Height(), kFrameColour);
    return canvas;
}

} // namespace orva::pictures
