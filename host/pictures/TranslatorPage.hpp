// A page for the translators of one language, translate-LANGUAGE.html
// beside the pictures: every text of the add-on in that language beside the
// international one and beside each picture that shows it, with the item
// outlined; texts the language lacks, texts too long for their entry,
// texts whose placeholders differ and texts that do not fit their item are
// marked. Every text is set as text, never as markup.
#pragma once

#include "Catalogue.hpp"
#include "PictureTexts.hpp"

#include <string>

namespace orva::pictures {

// The page's name in the pictures' folder.
std::string TranslatorPageName(int language);

// False with a reason when the page cannot be written.
bool WriteTranslatorPage(const std::string& folder, const std::string& addonName,
                         const translation::Catalogue& catalogue, const translation::PictureSet& pictures,
                         int language, std::string& error);

} // namespace orva::pictures
