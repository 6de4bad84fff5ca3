// Whether a window's texts fit their items, on the layout the pictures are
// drawn from: a text wider than a one-line item (a button's label, a low
// text item, a check box's text, any row of a pop-up, a text field's
// default text of the resource, a number field's widest number of its
// range) or than its list field, a text taller than its item, items that
// overlap or reach beyond the window, an item that a group box frames only
// in part, characters no font has, icons whose picture cannot be drawn, a
// field of a list's several that was never placed (its texts have no room).
// A field's value that the user typed, or that the add-on set, scrolls in
// the field and is no finding.
// Only what the window shows at that moment counts: hidden items are left
// out. Items that lie wholly inside a group box are framed by it, not
// overlapping it.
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
        UnplacedField,    // field: a list's field, one of several, that was never placed
        OutsideGroup,     // other: the group box; by: pixels beyond it
    };
    Kind kind = Kind::TooWide;
    short item = 0;
    short other = 0;
    short row = 0;   // a list's or pop-up's row, for TooWide
    short field = 0; // UnplacedField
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
