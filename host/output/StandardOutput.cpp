#include "StandardOutput.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace orva::output {

namespace {

// The first failure's errno, once known.
int sReason = 0;

bool Flush() {
    std::cout.flush();
    bool ok = !std::cout.fail();
    if (std::fflush(stdout) != 0) {
        ok = false;
        if (sReason == 0)
            sReason = errno;
    }
    if (std::ferror(stdout) != 0)
        ok = false;
    return ok;
}

} // namespace

bool StillWritable() {
    return Flush();
}

int Finish(const char* program, int code, const std::string& message) {
    bool ok = Flush();
    // What closing reports (some file systems tell a failed write only
    // then), on a descriptor of its own: stdout itself stays open for what
    // the run time still writes on its way out.
    const int copy = ::dup(STDOUT_FILENO);
    if (copy >= 0 && ::close(copy) != 0 && errno != EINTR) {
        if (ok && sReason == 0)
            sReason = errno;
        ok = false;
    }
    if (ok)
        return code;
    std::string line = std::string(program) + ": " + message;
    if (sReason != 0)
        line += std::string(" (") + std::strerror(sReason) + ")";
    line += '\n';
    const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    (void)written;
    return kExitOutputFailed;
}

} // namespace orva::output
