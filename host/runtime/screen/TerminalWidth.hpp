// The width of the terminal the person types at.
#pragma once

#include <cstddef>

namespace orva::screen {

// Assumed when the width cannot be known.
constexpr std::size_t kDefaultTerminalColumns = 80;

// The columns of the terminal that fd is open on, as it is now (the window
// may have been resized since the last drawing); kDefaultTerminalColumns
// when fd is no terminal or the terminal does not tell.
std::size_t TerminalColumns(int fd);

} // namespace orva::screen
