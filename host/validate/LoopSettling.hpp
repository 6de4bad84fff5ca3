// After a command, the run loop turned until nothing is left on it or a
// limit on its clock is reached, as a person would wait for what the
// command started (a download, its time-out, a window that comes later).
#pragma once

#include "FastClock.hpp"
#include "platform/loop/RunLoop.hpp"

#include <functional>

namespace orva::validate {

struct SettleReport {
    bool idle = false;        // nothing was left on the run loop
    double loopSeconds = 0.0; // on the loop's clock
};

struct SettleLimits {
    double seconds = 15.0; // on the loop's clock
    double turn = 0.05;    // real seconds a turn waits at most
    // When given, the loop's clock: after a turn in which nothing happened
    // it leaps to the loop's next timer (never past the limit), for a run
    // in which nothing can come from outside while the host waits.
    FastClock* leapingClock = nullptr;
};

// afterTurn runs after every turn (the dialog manager's redrawing).
SettleReport SettleRunLoop(Platform::RunLoop& loop, Platform::RunLoop::Modes mode, const SettleLimits& limits,
                           const std::function<void()>& afterTurn);

} // namespace orva::validate
