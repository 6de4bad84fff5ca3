/*
 * Turns the run loop until it finishes or the time limit is used up, calling afterTurn after each
 * turn, the last one included.
 */
#include "LoopSettling.hpp"

#include <algorithm>

namespace orva::validate {

SettleReport SettleRunLoop(Platform::RunLoop& loop, Platform::RunLoop::Modes mode, const SettleLimits& limits,
                           const std::function<void()>& afterTurn) {
    using Platform::RunLoop;
    SettleReport report;
    const double start = loop.Now();
    for (;;) {
        const RunLoop::RunResult result = loop.RunOnce(limits.turn, mode);
        if (afterTurn)
            afterTurn();
        if (result == RunLoop::RunResult::Finished) {
            report.idle = true;
            break;
        }
        const double waited = loop.Now() - start;
        if (waited >= limits.seconds)
            break;
        // With a limit of 15 seconds, 4 waited and a timer due in 20, the clock leaps 11, so it
        // stops at the limit.
        if (result == RunLoop::RunResult::TimedOut && limits.leapingClock != nullptr)
            limits.leapingClock->Leap(
                std::min(loop.ScheduledIn(mode).loopTimerDueIn, limits.seconds - waited));
    }
    report.loopSeconds = loop.Now() - start;
    return report;
}

} // namespace orva::validate
