// What the fit check found in a book of pictures, one line per finding, each
// once however many pictures show it:
//   fra  window 32501 “Informations”, item 14: the text is 12 px taller than its item (72 px of text in 60
//   px)
#pragma once

#include "PictureBook.hpp"

#include <string>
#include <vector>

namespace orva::pictures {

// The picture's name for a report or an index: "window 32501 “Informations”",
// "alert “…”", "save dialog “…”", "folder dialog “…”".
std::string DescribePicture(const Picture& picture);
std::vector<std::string> FindingLines(const PictureBook& book);

} // namespace orva::pictures
