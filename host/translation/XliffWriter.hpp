// The catalogue as an XLIFF 2.0 document for one language (pugixml): a
// unit per text, its id the catalogue's context, its notes where it
// appears and which pictures show it, its placeholders as <ph> elements
// whose original data the unit keeps, the language's text as the target
// (none when the language lacks it).
#pragma once

#include "Catalogue.hpp"
#include "ExportSettings.hpp"

#include <string>

namespace orva::translation {

// The XLIFF 2.0 core namespace.
constexpr const char kXliffNamespace[] = "urn:oasis:names:tc:xliff:document:2.0";

std::string WriteXliff(const Catalogue& catalogue, int language, const ExportSettings& settings);

} // namespace orva::translation
