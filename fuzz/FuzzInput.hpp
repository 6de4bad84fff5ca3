// Takes a fuzz input apart: choices from its first bytes, pieces separated
// by a byte, the rest as it is. Every take succeeds; past the end it gives
// zeros and empty pieces, so that every input means something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace OrvaFuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // One of the n values 0 .. n-1.
    unsigned Choice(unsigned n) { return n == 0 ? 0 : Byte() % n; }
    bool Flag() { return (Byte() & 1) != 0; }
    // The bytes up to the next separator (which is dropped), or to the end.
    std::string Piece(std::uint8_t separator) {
        std::string piece;
        while (at_ < size_ && data_[at_] != separator)
            piece += static_cast<char>(data_[at_++]);
        if (at_ < size_)
            ++at_;
        return piece;
    }
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return rest;
    }
    bool AtEnd() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace OrvaFuzz
