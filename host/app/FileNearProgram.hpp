// Where a file that comes with the running program lies (its add-on, the
// page's module), found from where the program lies: no folder of the
// machine that built it is written into the program, and a build folder or
// an installed prefix may be moved.
#pragma once

#include <string>

namespace orva {

enum class WhenNeitherExists { TellTheBuilds, TellTheInstalled };

// inBuild or installed, each relative to the running program's folder,
// whichever exists, the build's first; when neither does, the one
// `neither` names, so that it is told as missing.
std::string FileNearProgram(const char* inBuild, const char* installed, WhenNeitherExists neither);

} // namespace orva
