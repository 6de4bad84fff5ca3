/*
 * Reads the column count with TIOCGWINSZ; a negative fd, failed call or zero width gives the
 * default.
 */
#include "screen/TerminalWidth.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

namespace orva::screen {

std::size_t TerminalColumns(int fd) {
    winsize size{};
    if (fd >= 0 && ::isatty(fd) && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultTerminalColumns;
}

} // namespace orva::screen
