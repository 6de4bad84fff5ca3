// A picture being drawn: a Cairo image surface of a size in pixels, and the
// Cairo context that draws on it; written out as PNG.
#pragma once

#include <cairo.h>

#include <string>

namespace orva::pictures {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    Canvas& operator=(Canvas&&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() const { return cr_; }
    // False with a reason when the file cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace orva::pictures
