// Clocks of the process. The run loop measures its timers on a monotonic
// clock, and the wall clock tells calendar time (the update schedule reads
// it). Both can be replaced, so that tests move time forward without waiting.
#pragma once

namespace Platform {

// A source of time in seconds. What the zero means depends on the clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
    // True when time passes by itself; a manual clock only moves when told,
    // so nobody should wait in real time for it to reach a moment.
    virtual bool Flows() const { return true; }
};

// The machine's monotonic clock: never jumps, zero at an unspecified moment.
class SteadyClock final : public Clock {
public:
    double Now() const override;
};

// Calendar time: seconds since 1970-01-01 00:00:00 UTC.
class SystemClock final : public Clock {
public:
    double Now() const override;
};

// A clock that stands still until moved.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : mNow(start) {}
    double Now() const override { return mNow; }
    bool Flows() const override { return false; }
    void Set(double now) { mNow = now; }
    void Advance(double seconds) { mNow += seconds; }

private:
    double mNow;
};

// The process's steady clock (shared, never replaced).
const Clock& Steady();

// The wall clock: seconds since 1970 in UTC, the system's unless replaced.
double WallClockNow();
// Replaces the wall clock; null restores the system's. The clock is not
// owned and must outlive its use.
void SetWallClock(const Clock* clock);

} // namespace Platform
