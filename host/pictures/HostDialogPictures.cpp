/*
 * Paints the host's own windows from finished layouts. Each public function has its view laid out
 * and passes the result to Paint, which sizes the canvas to it and draws at the given coordinates
 * without measuring again.
 */
#include "HostDialogPictures.hpp"

#include "Drawing.hpp"
#include "HostDialogLayout.hpp"

namespace orva::pictures {

namespace {

Canvas Paint(PangoContext* context, const HostDialogLayout& layout) {
    Canvas canvas(layout.width, layout.height);
    cairo_t* cr = canvas.Cr();
    // Must come first: it fills the client area and would cover anything drawn earlier.
    DrawWindowFrame(cr, context, canvas.Width(), canvas.Height(), layout.title);
    for (const PlacedText& text : layout.texts)
        DrawText(cr, text.block, text.x, text.y, kTextColour, 0, 0, layout.width, layout.height);
    for (const PlacedField& field : layout.fields) {
        DrawText(cr, field.label.block, field.label.x, field.label.y, kTextColour, 0, 0, layout.width,
                 layout.height);
        // The field's box goes down before its value, which the fill would otherwise hide.
        FillBox(cr, field.x, field.y, field.width, field.height, kFieldColour);
        FrameBox(cr, field.x, field.y, field.width, field.height, kButtonBorderColour);
        DrawText(cr, field.value.block, field.value.x, field.value.y, kTextColour, 0, 0, layout.width,
                 layout.height);
    }
    for (const PlacedButton& b : layout.buttons)
        DrawButton(cr, context, b.x, b.y, b.width, b.height, b.label, b.enabled);
    // A Canvas cannot be copied, so the surface passes to the caller.
    return canvas;
}

} // namespace

Canvas PaintAlert(PangoContext* context, const screen::AlertView& alert) {
    return Paint(context, LayOutAlert(context, alert));
}

Canvas PaintSaveDialog(PangoContext* context, const screen::SaveDialogView& dialog) {
    return Paint(context, LayOutSaveDialog(context, dialog));
}

Canvas PaintFolderDialog(PangoContext* context, const screen::FolderDialogView& dialog) {
    return Paint(context, LayOutFolderDialog(context, dialog));
}

} // namespace orva::pictures
