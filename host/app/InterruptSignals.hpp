// SIGINT (Ctrl-C), SIGTERM and SIGHUP end orva-host as q does: the screen is
// interrupted (every wait ends, modal windows close with no item), the
// add-ons are ended (their windows closed, FreeData run, downloads stopped
// and their files removed), the --fresh folder is removed, and the host
// exits with 128 + the signal's number (130, 143, 129). A second signal
// while that clean-up runs ends the host at once.
//
// The handler only sets a flag and writes the signal to a pipe that the
// main run loop watches, so that a wait in poll wakes up: nothing but
// async-signal-safe calls.
#pragma once

namespace orva::InterruptSignals {

// Installs the handlers and the pipe's watch on the main run loop (every
// mode), and lets the screen see the flag. Once per process.
void Install();

// The first of the three signals received, 0 while none has been.
int Received();

// 128 + the signal's number, the exit code of a host it ended.
int ExitCode(int signal);

} // namespace orva::InterruptSignals
