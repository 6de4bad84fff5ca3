// A text laid out by Pango in the fonts of a FontSet: its size, its lines,
// the characters no font has, and its drawing on a Cairo surface. The same
// layout is measured and drawn, so what a check finds is what a picture
// shows.
#pragma once

#include "GObjectPtr.hpp"

#include <cairo.h>
#include <pango/pango.h>

#include <string>
#include <vector>

namespace orva::typeset {

struct TextStyle {
    double size = 13.0; // pixels (or points)
    bool bold = false;
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
};

// One line of a block as Pango broke it: its text and its logical box,
// relative to the block's top left corner; baseline is from the box's top.
struct LineBox {
    std::string text; // UTF-8, without the line's break
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double baseline = 0.0;
};

class TextBlock {
public:
    // wrapWidth > 0 breaks lines at word boundaries (between words, and
    // where the language allows, between characters) to that width; 0 keeps
    // each line of the text (its "\n") whole. The text is UTF-8.
    TextBlock(PangoContext* context, const std::string& utf8, const TextStyle& style, double wrapWidth = 0.0);

    // Logical extents in pixels: the widest line, and the lines' total height.
    double Width() const { return width_; }
    double Height() const { return height_; }
    int Lines() const;
    // The lines where Pango put them: what another renderer (the browser
    // page) draws, so that it breaks and places them as the pictures do.
    std::vector<LineBox> LineBoxes() const;
    // The height of one line of the style: what a one-line item needs.
    static double LineHeight(PangoContext* context, const TextStyle& style);

    // The characters for which no font of the set has a glyph, each once, in
    // the order of the text.
    std::vector<char32_t> MissingCharacters() const;

    // Draws the block with its top left corner at (x, y) in the current
    // colour.
    void Draw(cairo_t* cr, double x, double y) const;
    PangoLayout* Layout() const { return layout_.get(); }

private:
    GObjectPtr<PangoLayout> layout_;
    double width_ = 0.0;
    double height_ = 0.0;
};

// "U+0416 “Ж”": a character for a message.
std::string DescribeCharacter(char32_t c);

} // namespace orva::typeset
