/*
 * Builds the changed bytes in one pass over the edits sorted by offset, copying what lies between
 * them, and finds a file's line end.
 */
#include "TextEdits.hpp"

#include <algorithm>

namespace orva::translation {

bool ApplyEdits(const std::string& original, std::vector<TextEdit> edits, std::string& result) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const TextEdit& a, const TextEdit& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(original.size());
    std::size_t at = 0;
    for (const TextEdit& edit : edits) {
        // At one offset an insertion must be given before a replacement: after [3, 5) at is 5, so
        // an insertion at 3 is refused. result is written only when all edits fit.
        if (edit.begin < at || edit.end < edit.begin || edit.end > original.size())
            return false;
        out.append(original, at, edit.begin - at);
        out += edit.bytes;
        at = edit.end;
    }
    out.append(original, at, std::string::npos);
    result = std::move(out);
    return true;
}

std::string LineEndOf(const std::string& bytes) {
    const std::size_t end = bytes.find('\n');
    return end != std::string::npos && end > 0 && bytes[end - 1] == '\r' ? "\r\n" : "\n";
}

} // namespace orva::translation
