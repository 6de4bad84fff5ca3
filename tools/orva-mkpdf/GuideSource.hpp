// A guide as written in resources/docs: UTF-8 text, one block after the
// other.
//
//   # Heading            the first heading is also the document's title
//   - Bullet item        a bullet; the lines after it join it
//   Text                 a paragraph; the lines after it join it
//                        (an empty line ends a paragraph or a bullet)
//   @language ita        the guide's language, before any text (ita int fra
//                        ger spa jap rus; international English otherwise)
//   @picture NAME        the picture of a window in the guide's language:
//                        PICTURES/LANGUAGE/NAME.png, as orva-pictures names it
#pragma once

#include <string>
#include <vector>

namespace orva::guides {

struct GuideBlock {
    enum class Kind { Heading, Paragraph, Bullet, Picture };
    Kind kind = Kind::Paragraph;
    std::string text; // a picture's name
    int line = 0;     // where the block begins in the source
};

struct GuideSource {
    std::string language = "int";
    std::string title; // the first heading
    std::vector<GuideBlock> blocks;
};

// False with "LINE: reason" when the text is not valid UTF-8 or a line
// starting with "@" is not understood.
bool ParseGuide(const std::string& text, GuideSource& guide, std::string& error);

} // namespace orva::guides
