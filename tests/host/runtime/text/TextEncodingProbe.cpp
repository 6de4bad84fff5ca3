// Prints the encoding that encoding 2 stands for in a fresh process.
#include "Platform.hpp"

#include <cstdio>

int main() {
    std::printf("%d\n", Platform::ApplicationTextEncoding());
    return 0;
}
