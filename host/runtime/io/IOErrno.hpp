// The host error that stands for a POSIX failure (see IO.hpp).
#pragma once

#include "IO.hpp"

namespace IO {

GSErrCode ErrorFromErrno(int err);

} // namespace IO
