// Text set into the pages the picture maker writes: always as text, never
// as markup, whatever an add-on's texts hold.
#pragma once

#include <iosfwd>
#include <string>

namespace orva::pictures {

// The text with & < > " ' as character references: safe in an element's
// content and in a quoted attribute.
std::string HtmlEscaped(const std::string& text);

// Ends a page whose body is one table, written to out for the file at path,
// and closes it; false with a one-line reason when it could not be written.
bool EndTablePage(std::ofstream& out, const std::string& path, std::string& error);

} // namespace orva::pictures
