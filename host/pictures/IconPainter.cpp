/*
 * Draws SVG files through a cache of librsvg handles, filled on first use by Load. Draw and
 * CanDraw both go through that cache, so a file is read once and its failure is remembered as
 * well. The painter owns the handles and releases them when it is destroyed.
 */
#include "IconPainter.hpp"

#include "PictureStyle.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>

namespace orva::pictures {

IconPainter::IconPainter() = default;

IconPainter::~IconPainter() {
    for (auto& entry : handles_)
        if (entry.second != nullptr)
            g_object_unref(entry.second);
}

RsvgHandle* IconPainter::Load(const std::string& file) {
    const auto found = handles_.find(file);
    if (found != handles_.end())
        return found->second;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (error != nullptr)
        g_error_free(error);
    // A null is stored too, so a file that failed is not tried again, even if it appears later.
    // The pointer returned stays the map's and must not be released by the caller.
    handles_[file] = handle;
    return handle;
}

bool IconPainter::CanDraw(const std::string& file) {
    return Load(file) != nullptr;
}

bool IconPainter::Draw(cairo_t* cr, const std::string& file, double x, double y, double width,
                       double height) {
    RsvgHandle* handle = Load(file);
    if (handle != nullptr) {
        // The picture's own size gives its proportions.
        gdouble w = 0.0;
        gdouble h = 0.0;
        // Without a usable size of its own the picture is taken as square.
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0.0 || h <= 0.0)
            w = h = 1.0;
        // The smaller ratio makes both sides fit: a 48 × 24 picture in a 32 × 32 box is scaled by
        // 2/3 to 32 × 16 and moved down by 8.
        const double scale = std::min(width / w, height / h);
        const RsvgRectangle viewport{x + (width - w * scale) / 2.0, y + (height - h * scale) / 2.0, w * scale,
                                     h * scale};
        GError* error = nullptr;
        const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
        if (error != nullptr)
            g_error_free(error);
        if (drawn)
            return true;
    }
    // Reached when loading or rendering failed. The half pixel offsets put the 1 px outline on
    // whole pixels, and save and restore keep the caller's colour and line width.
    cairo_save(cr);
    cairo_set_source_rgb(cr, kMissingIconColour.r, kMissingIconColour.g, kMissingIconColour.b);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, x + 0.5, y + 0.5, width - 1.0, height - 1.0);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + width, y + height);
    cairo_move_to(cr, x + width, y);
    cairo_line_to(cr, x, y + height);
    cairo_stroke(cr);
    cairo_restore(cr);
    return false;
}

} // namespace orva::pictures
