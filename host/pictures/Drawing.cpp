/*
 * Draws the shared parts of the pictures with Cairo, from plain boxes up to a window frame and a
 * button. The larger painters build on the small ones: both lay out their text as a TextBlock,
 * compute a centred position and leave the drawing to DrawText, which clips it. Most helpers leave
 * their colour and line width set on the context, so each sets its own before painting.
 */
#include "Drawing.hpp"

#include <cmath>

namespace orva::pictures {

void SetColour(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

void FillBox(cairo_t* cr, double x, double y, double width, double height, const Colour& colour) {
    SetColour(cr, colour);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

void FrameBox(cairo_t* cr, double x, double y, double width, double height, const Colour& colour) {
    SetColour(cr, colour);
    cairo_set_line_width(cr, 1.0);
    // Cairo centres a line on its path, so half a pixel inwards makes it cover whole pixels: for x
    // 10 and width 20 the path runs from 10.5 to 29.5 and the line fills 10 to 30.
    cairo_rectangle(cr, x + 0.5, y + 0.5, width - 1.0, height - 1.0);
    cairo_stroke(cr);
}

// Only adds the outline to the path; the caller fills or strokes it. The radius is capped at half
// the shorter side, so a 40 by 10 box with radius 8 gets 5. The new sub-path prevents a line from
// an earlier point to the first arc.
void RoundedBox(cairo_t* cr, double x, double y, double width, double height, double radius) {
    const double r = std::min(radius, std::min(width, height) / 2.0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + width - r, y + height - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + height - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * M_PI / 2.0);
    cairo_close_path(cr);
}

void DrawWindowFrame(cairo_t* cr, PangoContext* context, int width, int height, const std::string& title) {
    FillBox(cr, 0, 0, width, height, kWindowColour);
    FillBox(cr, 0, 0, width, kTitleBarHeight, kTitleBarColour);
    SetColour(cr, kFrameColour);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 0, kTitleBarHeight - 0.5);
    cairo_line_to(cr, width, kTitleBarHeight - 0.5);
    cairo_stroke(cr);
    // Drawn after the fills, which would otherwise cover it.
    FrameBox(cr, 0, 0, width, height, kFrameColour);
    if (!title.empty()) {
        const typeset::TextBlock block(context, title, typeset::TextStyle{kTextSize, true, PANGO_ALIGN_LEFT});
        DrawText(cr, block, (width - block.Width()) / 2.0, (kTitleBarHeight - block.Height()) / 2.0,
                 kTextColour, 0, 0, width, kTitleBarHeight);
    }
}

void DrawButton(cairo_t* cr, PangoContext* context, double x, double y, double width, double height,
                const std::string& label, bool enabled) {
    RoundedBox(cr, x + 0.5, y + 0.5, width - 1.0, height - 1.0, kButtonRadius);
    SetColour(cr, enabled ? kButtonColour : kDisabledButtonColour);
    // Keeps the path, which the border's stroke still needs.
    cairo_fill_preserve(cr);
    SetColour(cr, kButtonBorderColour);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    if (label.empty())
        return;
    const typeset::TextBlock block(context, label, typeset::TextStyle{kTextSize, false, PANGO_ALIGN_LEFT});
    // A label wider than the button gets a start left of it and loses the same amount at both
    // ends; the clip, one pixel inside, spares the border.
    DrawText(cr, block, x + (width - block.Width()) / 2.0, y + (height - block.Height()) / 2.0,
             enabled ? kTextColour : kDisabledTextColour, x + 1, y + 1, width - 2, height - 2);
}

void DrawText(cairo_t* cr, const typeset::TextBlock& block, double x, double y, const Colour& colour,
              double clipX, double clipY, double clipWidth, double clipHeight) {
    // A clip can only be narrowed, so the saved state is what brings back the earlier one.
    cairo_save(cr);
    cairo_rectangle(cr, clipX, clipY, clipWidth, clipHeight);
    cairo_clip(cr);
    SetColour(cr, colour);
    block.Draw(cr, x, y);
    cairo_restore(cr);
}

} // namespace orva::pictures
