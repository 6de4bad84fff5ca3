// Prints the vector level the text codecs settled on in a fresh process.
#include "text/TextSimd.hpp"

#include <cstdio>

int main() {
    std::printf("%s\n", Platform::Codec::SimdLevelName(Platform::Codec::TextSimdLevel()));
    return 0;
}
