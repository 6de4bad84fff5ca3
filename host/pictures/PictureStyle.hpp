// How the pictures of windows look: sizes, spacings and colours, in pixels
// and RGB, shared by the painters and by the fit check (which must measure
// with the sizes the painters draw with).
#pragma once

#include "PictureText.hpp"

namespace orva::pictures {

struct Colour {
    double r, g, b;
};

// Every window is drawn with a title bar above its client area, which keeps
// its resource's size.
inline constexpr int kTitleBarHeight = 28;

// Text sizes in pixels, in the fonts of typeset/Typeface.hpp.
inline constexpr double kTextSize = typeset::kPictureTextPixels;
inline constexpr double kSmallTextSize = 11.0;

// Room a button's label leaves on either side.
inline constexpr double kButtonPadding = 8.0;
inline constexpr double kButtonRadius = 5.0;
// Room around the icon and the text of a list row.
inline constexpr double kRowPadding = 3.0;
// Room a field's (and a pop-up's) text leaves inside its frame.
inline constexpr double kFieldPadding = 4.0;
// A check box's square and a radio button's circle, and the room between
// them and their text.
inline constexpr double kMarkSize = 13.0;
inline constexpr double kMarkGap = 6.0;
// The arrow at a pop-up's right end.
inline constexpr double kPopUpArrowWidth = 18.0;
// Where a group box's caption begins in its top edge, and the room on
// either side of it.
inline constexpr double kGroupCaptionInset = 10.0;
inline constexpr double kGroupCaptionGap = 3.0;
// The rounding of a group box's frame and of a check box's square.
inline constexpr double kGroupBoxRadius = 4.0;
inline constexpr double kCheckBoxRadius = 2.0;
// An overflow smaller than this is anti-aliasing, not a text cut short.
inline constexpr double kFitTolerance = 0.5;

inline constexpr Colour kWindowColour{0.925, 0.925, 0.925};
inline constexpr Colour kTitleBarColour{0.855, 0.855, 0.855};
inline constexpr Colour kFrameColour{0.62, 0.62, 0.62};
inline constexpr Colour kTextColour{0.12, 0.12, 0.12};
inline constexpr Colour kDisabledTextColour{0.60, 0.60, 0.60};
inline constexpr Colour kButtonColour{1.0, 1.0, 1.0};
inline constexpr Colour kDisabledButtonColour{0.96, 0.96, 0.96};
inline constexpr Colour kButtonBorderColour{0.66, 0.66, 0.66};
inline constexpr Colour kFieldColour{1.0, 1.0, 1.0};
inline constexpr Colour kSelectionColour{0.22, 0.46, 0.84};
inline constexpr Colour kSelectedTextColour{1.0, 1.0, 1.0};
inline constexpr Colour kSeparatorColour{0.74, 0.74, 0.74};
inline constexpr Colour kFieldBorderColour{0.55, 0.55, 0.55};
inline constexpr Colour kMarkColour{0.12, 0.12, 0.12};
inline constexpr Colour kMissingIconColour{0.80, 0.20, 0.20};

} // namespace orva::pictures
