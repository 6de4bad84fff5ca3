// A folder of the fuzzer process's own, for targets that read real files.
// A fuzzer that finds something ends at once, without running exit
// handlers, so the folder is named after the process and each new process
// first removes the folders of processes that are gone.
#pragma once

#include <string>

namespace OrvaFuzz {

// PREFIX-PID in /dev/shm when inMemory and it is writable (every settings
// save is synced to disk), else in $TMPDIR or /tmp; made once, removed at a
// normal exit. Empty when it cannot be made.
const std::string& ProcessFolder(const std::string& prefix, bool inMemory);

} // namespace OrvaFuzz
