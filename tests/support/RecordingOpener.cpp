// A stand-in for the desktop opener: appends what it was started with to the
// file named by ORVA_TEST_OPENER_RECORD, as one record per run:
//   "<pid> <number of arguments>\n", then per argument "<bytes>\n<bytes of it>\n".
// It opens nothing and exits 0; without the variable it exits 2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* record = std::getenv("ORVA_TEST_OPENER_RECORD");
    if (record == nullptr)
        return 2;
    std::string text = std::to_string(::getpid()) + " " + std::to_string(argc - 1) + "\n";
    for (int i = 1; i < argc; ++i)
        text += std::to_string(std::strlen(argv[i])) + "\n" + argv[i] + "\n";
    std::FILE* out = std::fopen(record, "ab");
    if (out == nullptr)
        return 1;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
