/*
 * Accepts a name as one path component: not empty, no slash, no zero unit.
 */
#include "IO.hpp"

namespace IO {

bool Name::IsValid() const {
    if (text_.IsEmpty())
        return false;
    for (std::size_t i = 0; i < text_.GetLength(); ++i)
        if (text_[i] == '/' || text_[i] == 0)
            return false;
    return true;
}

} // namespace IO
