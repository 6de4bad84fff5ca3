// What the painters of windows, alerts and file dialogs draw alike: filled
// and framed boxes, the title bar, buttons and texts.
#pragma once

#include "PictureStyle.hpp"
#include "TextBlock.hpp"

#include <cairo.h>
#include <pango/pango.h>

#include <string>

namespace orva::pictures {

void SetColour(cairo_t* cr, const Colour& colour);
void FillBox(cairo_t* cr, double x, double y, double width, double height, const Colour& colour);
// A one-pixel frame just inside the box.
void FrameBox(cairo_t* cr, double x, double y, double width, double height, const Colour& colour);
void RoundedBox(cairo_t* cr, double x, double y, double width, double height, double radius);

// The window's frame and its title bar (kTitleBarHeight high) with the title
// centred; the client area below is filled with the window's colour.
void DrawWindowFrame(cairo_t* cr, PangoContext* context, int width, int height, const std::string& title);
// A button's face, its label centred in it.
void DrawButton(cairo_t* cr, PangoContext* context, double x, double y, double width, double height,
                const std::string& label, bool enabled);
// The block in a colour, cut to the box.
void DrawText(cairo_t* cr, const typeset::TextBlock& block, double x, double y, const Colour& colour,
              double clipX, double clipY, double clipWidth, double clipHeight);

} // namespace orva::pictures
