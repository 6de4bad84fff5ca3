// The catalogue as gettext PO files, for Poedit, Weblate, Lokalise and
// gettext's own tools: one entry per text, its context the catalogue's
// ("32530:13"), the international text as msgid and the language's as
// msgstr (empty when the language lacks it), translator comments saying
// where it appears and which placeholders it holds, references to the
// pictures that show it.
#pragma once

#include "Catalogue.hpp"
#include "ExportSettings.hpp"

#include <string>

namespace orva::translation {

// language 0..6: LANGUAGE.po; -1: the template of the international texts,
// DOMAIN.pot.
std::string WritePo(const Catalogue& catalogue, int language, const ExportSettings& settings);

// A text as a PO string's lines: "\"…\"", or "\"\"" and a line after each
// line break when the text holds one before its end.
std::string PoString(const std::string& text);

} // namespace orva::translation
