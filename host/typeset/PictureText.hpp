// How large the texts of the pictures of windows are: orva-pictures sets
// them this many pixels high, and a guide prints a picture at a scale that
// makes them readable (orva-mkpdf).
#pragma once

namespace orva::typeset {

inline constexpr double kPictureTextPixels = 13.0;

} // namespace orva::typeset
