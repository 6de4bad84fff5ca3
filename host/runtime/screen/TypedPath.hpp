// A path a user gave for a save or folder dialog, made absolute the way a
// script's "choose" step takes it: a relative one from the dialog's folder
// (the current folder when the dialog names none).
#pragma once

#include <string>

namespace orva::screen {

std::string PathAgainstFolder(const std::string& path, const std::string& folder);

} // namespace orva::screen
