// deny-namespaces PROGRAM ARGUMENTS...: runs the program where unshare(2)
// is refused, as in a container whose seccomp filter refuses namespaces.
#include "DenyNamespaces.hpp"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2 || !DenyNamespaces()) {
        std::fprintf(stderr, "deny-namespaces: usage: deny-namespaces PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    ::execv(argv[1], argv + 1);
    std::perror("deny-namespaces");
    return 127;
}
