#include "BW_AddonUpdate_Schedule.hpp"

#include "BW_AddonUpdate_Check.hpp"

#include <climits>
#include <cmath>

long BW_AddonUpdate_WallClockSeconds(double wallClock) {
    const double now = std::floor(wallClock);
    if (std::isnan(now))
        return 0;
    // Converting a double beyond a long's range is undefined, so the ends
    // are taken before the conversion.
    if (now >= static_cast<double>(LONG_MAX))
        return LONG_MAX;
    if (now <= static_cast<double>(LONG_MIN))
        return LONG_MIN;
    return static_cast<long>(now);
}

bool BW_AddonUpdate_IntervalPassed(long now, long last) {
    if (last > now)
        return false; // a clock set back: wait until 14 days after the stored time
    // now - last overflows for a stored time far from now; the difference
    // of two ordered longs always fits an unsigned long.
    const unsigned long elapsed = static_cast<unsigned long>(now) - static_cast<unsigned long>(last);
    return elapsed >= static_cast<unsigned long>(BW_AddonUpdate_AutoInterval);
}
