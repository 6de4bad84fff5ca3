// Pieces shared by the readers of the resource files.
#pragma once

#include "dg/LocalisedText.hpp"
#include "dg/ResourceError.hpp"
#include "resources/LineReader.hpp"

namespace orva::dg {

// Reads the file's lines, a lexical fault becoming a ResourceError.
bool SplitResourceLines(const std::string& utf8, std::vector<TextLine>& lines, ResourceError& error);

// The arguments of a `title` or `text` statement: [LANGUAGE] "text", from
// token 1 on. A language given twice is an error.
bool ReadLocalisedStatement(const TextLine& line, const char* usage, LocalisedText& text,
                            ResourceError& error);

// A number token in [minimum, maximum] as a short.
bool ReadResourceNumber(const TextLine& line, std::size_t index, long minimum, long maximum, short& value,
                        ResourceError& error);

} // namespace orva::dg
