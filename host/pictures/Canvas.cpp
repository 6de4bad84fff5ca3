/*
 * Owns a Cairo surface and the context drawing on it: the constructor makes both, a move hands
 * both over, and the destructor releases what is still held.
 */
#include "Canvas.hpp"

namespace orva::pictures {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    if (cr_ != nullptr)
        cairo_destroy(cr_);
    if (surface_ != nullptr)
        cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
    // Emptied so that the other object's destructor does not release them a second time.
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

bool Canvas::WritePng(const std::string& path, std::string& error) const {
    // Completes any pending drawing before the pixels are read.
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS)
        return true;
    error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
}

} // namespace orva::pictures
