/*
 * Holds a zero-terminated byte text in the object itself when it fits and in a heap block
 * otherwise; both copy operations go through Assign.
 */
#include "IO.hpp"

#include <cstring>

namespace IO {

InlineText::InlineText() : text_(inline_), length_(0) {
    inline_[0] = '\0';
}

InlineText::InlineText(const InlineText& other) : InlineText() {
    Assign(other.text_, other.length_);
}

InlineText& InlineText::operator=(const InlineText& other) {
    if (this != &other)
        Assign(other.text_, other.length_);
    return *this;
}

InlineText::~InlineText() = default;

void InlineText::Assign(const char* bytes, std::size_t count) {
    if (count + 1 <= InlineCapacity) {
        // bytes may lie in this object's own buffer or heap block, so the copy comes before
        // heap_.reset(), and memmove allows overlap.
        std::memmove(inline_, bytes, count);
        text_ = inline_;
        heap_.reset();
    } else {
        std::unique_ptr<char[]> block(new char[count + 1]);
        std::memcpy(block.get(), bytes, count);
        heap_ = std::move(block);
        text_ = heap_.get();
    }
    text_[count] = '\0';
    length_ = count;
}

} // namespace IO
