// The run loop: timers and file-descriptor sources, all called back on the
// thread that runs the loop. The process has one main run loop, Main(); the
// host turns it while it waits for the person, and modal dialogs turn it in
// the modal mode, so that timers and downloads go on behind a dialog.
//
// Callbacks may add and remove timers and sources (their own included), and
// may run the loop again from inside (a callback that shows a modal dialog);
// a timer or source whose callback is running is not called again by such a
// nested run.
#pragma once

#include "platform/loop/Clock.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

namespace Platform {

class RunLoop {
public:
    // Modes are bits: a timer or source is scheduled in a set of modes and is
    // served only while the loop runs in one of them.
    using Modes = unsigned;
    static constexpr Modes kDefaultMode = 1u;
    static constexpr Modes kModalMode = 2u;
    static constexpr Modes kCommonModes = kDefaultMode | kModalMode;

    // The clock a timer's moments are counted on. Loop is the loop's clock
    // (replaceable, what Now() tells); Steady is the machine's, for work that
    // keeps real time whatever clock the loop has (a network library's own
    // time-outs).
    enum class TimeBase { Loop, Steady };

    // Readiness bits of a file-descriptor source. kFdError is only reported,
    // never asked for: it covers errors and a hung-up peer.
    static constexpr unsigned kReadable = 1u;
    static constexpr unsigned kWritable = 2u;
    static constexpr unsigned kFdError = 4u;

    using TimerId = std::uint64_t;  // 0 names no timer
    using SourceId = std::uint64_t; // 0 names no source
    using TimerProc = std::function<void(TimerId)>;
    using FdProc = std::function<void(int fd, unsigned ready)>;

    enum class RunResult {
        Finished, // nothing in that mode can fire without outside help
        TimedOut, // the wait ended with nothing to do
        Handled,  // at least one callback ran
    };

    static constexpr double kForever = std::numeric_limits<double>::infinity();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The process's main run loop. It lives in the runtime library, so the
    // host and every add-on it loads share it.
    static RunLoop& Main();

    // Replaces the loop's clock (null: the steady clock). Pending timers on
    // the loop's clock keep the time they had left. Not owned; it must
    // outlive its use by the loop.
    void SetClock(const Clock* clock);
    // Now on the loop's clock, in seconds.
    double Now() const;

    // A timer firing `delay` seconds from now (negative counts as 0), then
    // every `interval` seconds when interval > 0, else once. A repeating
    // timer that fell behind fires once and skips the moments it missed.
    TimerId AddTimer(double delay, double interval, TimerProc proc, Modes modes = kCommonModes,
                     TimeBase base = TimeBase::Loop);
    // Removes and invalidates a timer; false when it was not pending (a
    // fired one-shot timer, or one already removed).
    bool RemoveTimer(TimerId id);
    bool HasTimer(TimerId id) const;

    // Watches fd for the readiness bits in `events` (kReadable, kWritable;
    // 0 watches nothing until changed). The fd is not owned.
    SourceId AddFdSource(int fd, unsigned events, FdProc proc, Modes modes = kCommonModes);
    bool SetFdEvents(SourceId id, unsigned events);
    // A source that does not keep the loop alive (a wake-up pipe that a
    // signal handler writes) is watched while the loop waits for other work,
    // but alone it is no work: RunOnce answers Finished, and ScheduledIn
    // does not count it.
    bool SetKeepsAlive(SourceId id, bool keepsAlive);
    bool RemoveFdSource(SourceId id);

    // One turn in `mode`: waits at most timeoutSeconds of real time (kForever:
    // no limit) for a source to become ready or a timer to fall due, then
    // calls the ready sources and, after them, the timers due at that moment
    // (timers that they added with no delay included). Timers that timer
    // callbacks add wait for the next turn.
    RunResult RunOnce(double timeoutSeconds, Modes mode = kDefaultMode);

    // Turns in `mode` until done() holds (checked before each turn), at most
    // limitSeconds of real time, or until nothing can fire any more. Returns
    // done().
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = kForever,
                  Modes mode = kDefaultMode);

    // What is scheduled in any of `modes`, without running anything: so that
    // a host can tell that an add-on it unloaded left a timer or a watch
    // behind, which would call into code that is gone, and a clock that may
    // leap over a wait in which nothing can happen knows how far.
    struct Scheduled {
        std::size_t timers = 0;
        std::size_t sources = 0;
        // Seconds on the loop's clock until the first timer on it falls due
        // (0 when one is due); kForever when there is none.
        double loopTimerDueIn = kForever;
    };
    Scheduled ScheduledIn(Modes modes) const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

} // namespace Platform
