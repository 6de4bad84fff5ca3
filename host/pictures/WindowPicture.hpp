// The picture of a window as the add-on has set it at that moment: the
// title bar, then the client area at its resource's size with every shown
// item in its rectangle (a disabled one greyed), texts cut to their items
// as a window cuts them.
#pragma once

#include "Canvas.hpp"
#include "dg/Dialog.hpp"

#include <pango/pango.h>

namespace orva::pictures {

class IconPainter;

// width × (kTitleBarHeight + height) pixels for a window of client size
// width × height.
Canvas PaintWindow(PangoContext* context, const dg::Dialog& window, IconPainter& icons);

} // namespace orva::pictures
