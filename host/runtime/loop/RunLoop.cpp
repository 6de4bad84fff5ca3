/*
 * Runs timers and descriptor callbacks from a poll loop. RunOnce gathers the sources of a mode,
 * polls no longer than the first timer allows, then serves ready sources and after them due
 * timers; RunUntil repeats this until a condition holds. Callbacks may add or remove entries or
 * run the loop again, so entries are looked up by id after each callback, and the busy and firing
 * flags keep a nested run from entering the same callback twice. Timers follow either the
 * replaceable loop clock or the steady one.
 */
#include "platform/loop/RunLoop.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace Platform {

struct RunLoop::State {
    struct Timer {
        double fireTime;
        double interval; // 0 for a one-shot timer
        TimeBase base;
        Modes modes;
        // Shared so that a callback removing its own timer does not destroy
        // the function while it runs.
        std::shared_ptr<TimerProc> proc;
        // Set while a repeating timer's callback runs; a one-shot timer is erased before its call
        // instead.
        bool firing = false;
    };
    struct Source {
        int fd;
        unsigned events;
        Modes modes;
        std::shared_ptr<FdProc> proc;
        bool busy = false;
        // When false the source is still polled and served, but does not by itself keep the loop
        // from finishing.
        bool keepsAlive = true;
    };

    const Clock* clock = &Steady();
    // Shared by timers and sources and never 0, which the Add methods return for refusal. Growing
    // ids also give timers their order of creation.
    std::uint64_t nextId = 1;
    std::map<TimerId, Timer> timers;
    std::map<SourceId, Source> sources;

    double NowOn(TimeBase base) const { return base == TimeBase::Loop ? clock->Now() : Steady().Now(); }

    // Seconds of real time until the first timer of the mode falls due, or
    // kForever. A timer on a clock that does not flow is only counted once
    // it is due: waiting for it would never end.
    double WaitForTimers(Modes mode) const {
        double wait = kForever;
        for (const auto& [id, timer] : timers) {
            // A firing timer is left out: a nested run may not fire it, and counting it as due
            // would make that run poll without waiting.
            if ((timer.modes & mode) == 0 || timer.firing)
                continue;
            const bool flows = timer.base == TimeBase::Steady || clock->Flows();
            const double left = timer.fireTime - NowOn(timer.base);
            if (left <= 0.0)
                return 0.0;
            if (flows)
                wait = std::min(wait, left);
        }
        return wait;
    }

    // Counts timers of a stopped clock too; RunOnce sorts those out after WaitForTimers.
    bool HasWork(Modes mode) const {
        for (const auto& [id, timer] : timers)
            if ((timer.modes & mode) != 0 && !timer.firing)
                return true;
        for (const auto& [id, source] : sources)
            if ((source.modes & mode) != 0 && !source.busy && source.events != 0 && source.keepsAlive)
                return true;
        return false;
    }

    // fds and ids run in parallel: ids[i] is the source behind fds[i].
    void DispatchSources(const std::vector<pollfd>& fds, const std::vector<SourceId>& ids, bool& handled) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            auto it = sources.find(ids[i]);
            if (it == sources.end() || it->second.busy)
                continue; // removed, or being served further up the stack
            unsigned ready = 0;
            if ((fds[i].revents & POLLIN) != 0)
                ready |= kReadable;
            if ((fds[i].revents & POLLOUT) != 0)
                ready |= kWritable;
            // poll reports these without being asked, so a callback can get kFdError whatever
            // events it registered for.
            if ((fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                ready |= kFdError;
            // This copy keeps the function alive if the callback removes its own source.
            std::shared_ptr<FdProc> proc = it->second.proc;
            it->second.busy = true;
            (*proc)(fds[i].fd, ready);
            handled = true;
            // The callback may have removed the source, so the old iterator cannot be used.
            auto again = sources.find(ids[i]);
            if (again != sources.end())
                again->second.busy = false;
        }
    }

    void FireTimers(Modes mode, bool& handled) {
        // The timers due now, earliest first, ties in the order they were made.
        std::vector<std::pair<double, TimerId>> due;
        // Collected before any callback runs, so a timer added by a callback with no delay waits
        // for the next pass instead of prolonging this one.
        for (const auto& [id, timer] : timers)
            if ((timer.modes & mode) != 0 && !timer.firing && timer.fireTime <= NowOn(timer.base))
                due.emplace_back(timer.fireTime, id);
        std::sort(due.begin(), due.end());
        for (const auto& [when, id] : due) {
            auto it = timers.find(id);
            if (it == timers.end() || it->second.firing)
                continue; // removed by an earlier callback
            Timer& timer = it->second;
            std::shared_ptr<TimerProc> proc = timer.proc;
            if (timer.interval > 0.0) {
                const double now = NowOn(timer.base);
                // Missed firings fold into one call and the rhythm is kept: due at 10 with
                // interval 1 and now 13.5, missed is 3 and the next time is 14. Set before the
                // call, so the time spent in the callback does not shift it.
                const double missed = std::floor((now - timer.fireTime) / timer.interval);
                timer.fireTime += (missed + 1.0) * timer.interval;
                timer.firing = true;
                (*proc)(id);
                auto again = timers.find(id);
                if (again != timers.end())
                    again->second.firing = false;
            } else {
                // Erased first, so HasTimer is already false inside the callback; proc still holds
                // the function.
                timers.erase(it);
                (*proc)(id);
            }
            handled = true;
        }
    }
};

RunLoop::RunLoop() : mState(std::make_unique<State>()) {}

RunLoop::~RunLoop() = default;

// The loop is made on the first call and shared by all callers.
RunLoop& RunLoop::Main() {
    static RunLoop loop;
    return loop;
}

// Loop timers keep their remaining time: due at 105 with the old clock at 100, a timer is due at
// 25 when the new clock reads 20. Null returns to the steady clock. Only the pointer is stored, so
// the clock must outlive its use here.
void RunLoop::SetClock(const Clock* clock) {
    const Clock* next = clock != nullptr ? clock : &Steady();
    for (auto& [id, timer] : mState->timers)
        if (timer.base == TimeBase::Loop)
            timer.fireTime = next->Now() + (timer.fireTime - mState->clock->Now());
    mState->clock = next;
}

double RunLoop::Now() const {
    return mState->clock->Now();
}

// Firing timers, busy sources and sources without events count here, unlike in HasWork. Steady
// timers are counted but do not affect loopTimerDueIn, where an overdue loop timer gives 0.
RunLoop::Scheduled RunLoop::ScheduledIn(Modes modes) const {
    Scheduled scheduled;
    const double now = mState->clock->Now();
    for (const auto& [id, timer] : mState->timers) {
        if ((timer.modes & modes) == 0)
            continue;
        ++scheduled.timers;
        if (timer.base == TimeBase::Loop)
            scheduled.loopTimerDueIn =
                std::min(scheduled.loopTimerDueIn, std::max(timer.fireTime - now, 0.0));
    }
    for (const auto& [id, source] : mState->sources)
        if ((source.modes & modes) != 0 && source.keepsAlive)
            ++scheduled.sources;
    return scheduled;
}

// The first call comes after delay, not after interval. A negative delay counts as 0, and an
// interval that is not positive makes a one-shot timer.
RunLoop::TimerId RunLoop::AddTimer(double delay, double interval, TimerProc proc, Modes modes,
                                   TimeBase base) {
    if (!proc)
        return 0;
    const TimerId id = mState->nextId++;
    State::Timer timer;
    timer.fireTime = mState->NowOn(base) + std::max(delay, 0.0);
    timer.interval = interval > 0.0 ? interval : 0.0;
    timer.base = base;
    timer.modes = modes;
    timer.proc = std::make_shared<TimerProc>(std::move(proc));
    mState->timers.emplace(id, std::move(timer));
    return id;
}

// May be called from the timer's own callback: a repeating timer then stops, while a one-shot
// timer is already gone and gives false.
bool RunLoop::RemoveTimer(TimerId id) {
    return mState->timers.erase(id) != 0;
}

bool RunLoop::HasTimer(TimerId id) const {
    return mState->timers.count(id) != 0;
}

// The descriptor stays the caller's: removing the source does not close it.
RunLoop::SourceId RunLoop::AddFdSource(int fd, unsigned events, FdProc proc, Modes modes) {
    if (fd < 0 || !proc)
        return 0;
    const SourceId id = mState->nextId++;
    State::Source source;
    source.fd = fd;
    source.events = events & (kReadable | kWritable);
    source.modes = modes;
    source.proc = std::make_shared<FdProc>(std::move(proc));
    mState->sources.emplace(id, std::move(source));
    return id;
}

// With no events the source stays registered but is neither polled nor counted as work, which
// pauses it until events are set again.
bool RunLoop::SetFdEvents(SourceId id, unsigned events) {
    auto it = mState->sources.find(id);
    if (it == mState->sources.end())
        return false;
    it->second.events = events & (kReadable | kWritable);
    return true;
}

bool RunLoop::SetKeepsAlive(SourceId id, bool keepsAlive) {
    auto it = mState->sources.find(id);
    if (it == mState->sources.end())
        return false;
    it->second.keepsAlive = keepsAlive;
    return true;
}

bool RunLoop::RemoveFdSource(SourceId id) {
    return mState->sources.erase(id) != 0;
}

// Makes one pass: Finished when nothing in the mode could ever happen, Handled when a callback
// ran, TimedOut otherwise. Callable from within a callback.
RunLoop::RunResult RunLoop::RunOnce(double timeoutSeconds, Modes mode) {
    State& st = *mState;
    if (!st.HasWork(mode))
        return RunResult::Finished;

    std::vector<pollfd> fds;
    std::vector<SourceId> ids;
    // Sources that do not keep the loop alive are polled as well, but are no reason to wait when
    // no timer will end the wait.
    bool watchesAlive = false;
    for (const auto& [id, source] : st.sources) {
        if ((source.modes & mode) == 0 || source.busy || source.events == 0)
            continue;
        watchesAlive = watchesAlive || source.keepsAlive;
        short events = 0;
        if ((source.events & kReadable) != 0)
            events |= POLLIN;
        if ((source.events & kWritable) != 0)
            events |= POLLOUT;
        fds.push_back(pollfd{source.fd, events, 0});
        ids.push_back(id);
    }

    const double timerWait = st.WaitForTimers(mode);
    if (!watchesAlive && timerWait == kForever)
        return RunResult::Finished; // only timers of a stopped clock: waiting would change nothing
    // A negative or NaN timeout polls without waiting.
    const double wait = std::min(std::isnan(timeoutSeconds) ? 0.0 : std::max(timeoutSeconds, 0.0), timerWait);
    int waitMs = -1;
    // Rounded up: 0.4 ms becomes 1, where rounding down would give 0 and spin until the timer is
    // due. The cap is the largest int poll accepts; a longer wait just ends early.
    if (wait != kForever)
        waitMs = static_cast<int>(std::min(std::ceil(wait * 1000.0), 2147483647.0));

    int n = ::poll(fds.data(), fds.size(), waitMs);
    if (n < 0) {
        // After a signal the pass goes on, so due timers still fire; another failure ends it
        // before they do.
        if (errno != EINTR)
            return RunResult::TimedOut;
        for (auto& fd : fds)
            fd.revents = 0;
    }

    bool handled = false;
    if (n > 0)
        st.DispatchSources(fds, ids, handled);
    st.FireTimers(mode, handled);
    return handled ? RunResult::Handled : RunResult::TimedOut;
}

// The limit runs on the steady clock, so a stopped loop clock cannot hold it up. done is asked
// before the limit is checked, so a condition that already holds gives true even with a limit of
// 0.
bool RunLoop::RunUntil(const std::function<bool()>& done, double limitSeconds, Modes mode) {
    const double deadline = Steady().Now() + (std::isnan(limitSeconds) ? 0.0 : limitSeconds);
    while (!done()) {
        const double left = deadline - Steady().Now();
        if (left <= 0.0)
            return false;
        // Nothing is left that could run, so done decides at once instead of waiting out the
        // limit.
        if (RunOnce(left, mode) == RunResult::Finished)
            return done();
    }
    return true;
}

} // namespace Platform
