// Changes to a file's bytes that leave every other byte as it was: a span
// replaced, or lines put in at a line's start.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orva::translation {

struct TextEdit {
    std::size_t begin = 0; // the bytes [begin, end) become `bytes`
    std::size_t end = 0;
    std::string bytes;
};

// The bytes with the edits made. Edits at one offset keep their order; two
// that overlap are a fault of the caller's (false, nothing made).
bool ApplyEdits(const std::string& original, std::vector<TextEdit> edits, std::string& result);

// The line end a file uses: that of its first line, else "\n".
std::string LineEndOf(const std::string& bytes);

} // namespace orva::translation
