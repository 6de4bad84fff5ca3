// The SVG pictures of icon resources drawn with librsvg, each fitted into a
// rectangle with its proportions kept. Loaded files are kept for the
// painter's life, since the same icons appear in picture after picture.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

namespace orva::pictures {

class IconPainter {
public:
    IconPainter();
    ~IconPainter();
    IconPainter(const IconPainter&) = delete;
    IconPainter& operator=(const IconPainter&) = delete;

    // Draws the SVG file centred in the rectangle; false, with a crossed box
    // drawn instead, when the file cannot be read as SVG.
    bool Draw(cairo_t* cr, const std::string& file, double x, double y, double width, double height);
    // Whether the file can be read as SVG.
    bool CanDraw(const std::string& file);

private:
    RsvgHandle* Load(const std::string& file);

    std::map<std::string, RsvgHandle*> handles_; // null for a file that failed
};

} // namespace orva::pictures
