// Text set into the pages the picture maker writes: always as text, never
// as markup, whatever an add-on's texts hold.
#pragma once

#include <string>

namespace orva::pictures {

// The text with & < > " ' as character references: safe in an element's
// content and in a quoted attribute.
std::string HtmlEscaped(const std::string& text);

} // namespace orva::pictures
