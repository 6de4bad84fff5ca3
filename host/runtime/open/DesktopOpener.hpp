// The desktop's document opener: the program that opens a file, a folder or
// a web address with the user's default application. It is started with the
// path or address as its only argument, never through a shell, and is not
// waited for; the main run loop collects it when it ends, so that no
// finished opener lingers as a zombie.
#pragma once

#include <string>

namespace orva {

// The program: $ORVA_OPENER when set and not empty (a name looked up in
// PATH, or a path; it is run as it stands, never split into words), else
// xdg-open (open on macOS).
std::string DesktopOpenerProgram();

// Starts the opener on target. False when it could not be started (no such
// program, not executable, no process left).
bool StartDesktopOpener(const std::string& target);

} // namespace orva
