#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("orva-host %s\n", ORVA_HOST_VERSION);
        return 0;
    }
    std::fprintf(stderr, "usage: orva-host --version\n");
    return 2;
}
