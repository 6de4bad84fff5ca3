// Whether a window's texts fit their items, on the layout the pictures are
// drawn from: a text wider than a one-line item (a button's label, a low
// text item) or than its list field, a text taller than its item, items that
// overlap or reach beyond the window, characters no font has, icons whose
// picture cannot be drawn. Only what the window shows at that moment counts:
// hidden items are left out.
#pragma once

#include "dg/Dialog.hpp"

#include <pango/pango.h>

#include <string>
#include <vector>

namespace orva::pictures {

class IconPainter;

struct Finding {
    enum class Kind {
        TooWide,          // by: pixels beyond the room
        TooTall,          // by: pixels beyond the room
        Overlap,          // other: the item overlapped; by × byHeight: the common part
        OutsideWindow,    // by: pixels beyond the client area
        MissingCharacter, // detail: the characters
        MissingIcon,      // detail: the file
    };
    Kind kind = Kind::TooWide;
    short item = 0;
    short other = 0;
    short row = 0; // a list row's, for TooWide in a list
    int by = 0;
    int byHeight = 0;
    int needed = 0; // TooWide, TooTall: the text's own width or height
    int room = 0;   // and what the item offers
    std::string detail;
};

std::vector<Finding> CheckWindow(PangoContext* context, const dg::Dialog& window, IconPainter& icons);

// The finding in words, after "item N": "the text is 12 px wider than its
// item (212 px of text in 200 px)".
std::string DescribeFinding(const Finding& finding);

} // namespace orva::pictures
