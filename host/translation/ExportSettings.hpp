// What an export writes besides the texts: the names in its header and the
// pictures its references point to.
#pragma once

#include "PictureTexts.hpp"

#include <string>

namespace orva::translation {

struct ExportSettings {
    std::string domain;    // the add-on's name: the template is DOMAIN.pot
    std::string generator; // "orva-strings 22.0.4"
    std::string date;      // "2024-05-01 12:00+0000", as PO headers give it
    // With pictures: where each text appears, and references to the
    // pictures as picturesFolder/LANGUAGE/NAME.png.
    const PictureSet* pictures = nullptr;
    std::string picturesFolder;
};

} // namespace orva::translation
