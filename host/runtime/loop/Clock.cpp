/*
 * Gives the time in seconds from two sources: a steady clock for measuring waits, and a wall clock
 * that SetWallClock can replace.
 */
#include "platform/loop/Clock.hpp"

#include <chrono>

namespace Platform {

namespace {

// Not owned: a clock set here must outlive its use; null selects the system clock.
const Clock* sWallClock = nullptr;

} // namespace

double SteadyClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

const Clock& Steady() {
    static const SteadyClock clock;
    return clock;
}

double WallClockNow() {
    static const SystemClock system;
    return (sWallClock != nullptr ? *sWallClock : static_cast<const Clock&>(system)).Now();
}

void SetWallClock(const Clock* clock) {
    sWallClock = clock;
}

} // namespace Platform
