// The automatic check's schedule on any clock reading and any stored time:
// nothing overflows (the sanitizers watch the arithmetic), the clock's
// seconds are its reading's floor kept within a long, and the interval has
// passed exactly when the stored time lies at least 14 days before now,
// reckoned in a type wide enough for any two longs.
#include "BW_AddonUpdate_Check.hpp"
#include "BW_AddonUpdate_Schedule.hpp"
#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "FuzzTargets.hpp"

#include <climits>
#include <cmath>
#include <cstring>

namespace OrvaFuzz {

namespace {

unsigned long Word(FuzzInput& in) {
    unsigned long word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | in.Byte();
    return word;
}

} // namespace

int FuzzUpdateSchedule(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const unsigned long bits = Word(in);
    double reading;
    std::memcpy(&reading, &bits, sizeof reading);
    const long last = static_cast<long>(Word(in));

    const long now = BW_AddonUpdate_WallClockSeconds(reading);
    if (std::isnan(reading)) {
        ORVA_FUZZ_CHECK(now == 0);
    } else {
        // long double holds every long exactly.
        const long double floor = std::floor(static_cast<long double>(reading));
        const long double expected = floor >= static_cast<long double>(LONG_MAX)   ? LONG_MAX
                                     : floor <= static_cast<long double>(LONG_MIN) ? LONG_MIN
                                                                                   : floor;
        ORVA_FUZZ_CHECK(static_cast<long double>(now) == expected);
    }

    const __int128 elapsed = static_cast<__int128>(now) - last;
    ORVA_FUZZ_CHECK(BW_AddonUpdate_IntervalPassed(now, last) ==
                    (elapsed >= 0 && elapsed >= BW_AddonUpdate_AutoInterval));
    return 0;
}

} // namespace OrvaFuzz
