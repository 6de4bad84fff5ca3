// A guide typeset as a PDF document with Cairo's PDF surface and Pango: A4
// pages, the text in the fonts of host/typeset/Typeface.hpp (embedded, as
// subsets, by Cairo), headings, bullets and the pictures of the windows,
// broken over pages line by line. A character that none of the fonts has is
// an error: the guide is not written rather than printed with a blank or a
// "?" in its place.
#pragma once

#include "FontSet.hpp"
#include "GuideSource.hpp"

#include <string>

namespace orva::guides {

struct TypesetRequest {
    std::string sourceName;     // for messages: "guide.txt"
    std::string picturesFolder; // holds LANGUAGE/NAME.png; "" when the guide has no pictures
    std::string output;         // the PDF file, replaced only when all went well
};

enum class TypesetResult {
    Done,
    GuideMistake, // error: "SOURCE:LINE: reason" (a picture, a character no font has)
    CannotWrite,  // error: why
};

TypesetResult TypesetGuide(const GuideSource& guide, const typeset::FontSet& fonts,
                           const TypesetRequest& request, std::string& error);

} // namespace orva::guides
