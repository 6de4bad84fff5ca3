/*
 * Drives the run loop one turn at a time and checks which timers and descriptor sources it serves.
 * Loop timers follow a manual clock that moves only when a test advances it, so most tests add
 * callbacks, advance the clock, take a turn and look at what the callbacks recorded. Steady timers
 * and waiting limits use real time instead. A turn's result tells apart work done, a wait that ran
 * out, and nothing left that could happen. The last test covers the separate wall clock, which the
 * whole process shares.
 */
#include "platform/loop/RunLoop.hpp"
#include "platform/loop/Clock.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

using Platform::ManualClock;
using Platform::RunLoop;

namespace {

// The loop keeps using the clock it is given by address, so the clock is declared before it and
// destroyed after it.
class RunLoopTest : public ::testing::Test {
protected:
    RunLoopTest() { loop.SetClock(&clock); }

    // One turn that does not wait.
    RunLoop::RunResult Turn(RunLoop::Modes mode = RunLoop::kDefaultMode) { return loop.RunOnce(0.0, mode); }

    ManualClock clock{1000.0};
    RunLoop loop;
    std::vector<std::string> fired;
};

TEST_F(RunLoopTest, OneShotTimerFiresOnceWhenItsMomentComes) {
    RunLoop::TimerId seen = 0;
    // The callback is handed its own id, which lets one callback serve several timers or remove
    // its own.
    const RunLoop::TimerId id = loop.AddTimer(60.0, 0.0, [&](RunLoop::TimerId t) { seen = t; });
    ASSERT_NE(id, 0u);

    clock.Advance(59.999);
    // Only the clock can bring it due, and the clock stands still.
    EXPECT_EQ(Turn(), RunLoop::RunResult::Finished);
    EXPECT_EQ(seen, 0u);
    EXPECT_TRUE(loop.HasTimer(id));

    clock.Advance(0.001);
    EXPECT_EQ(Turn(), RunLoop::RunResult::Handled);
    EXPECT_EQ(seen, id);
    EXPECT_FALSE(loop.HasTimer(id));
    EXPECT_FALSE(loop.RemoveTimer(id)); // a fired one-shot is gone

    // Cleared so that a second firing would show. With the timer gone nothing is left to wait for,
    // hence Finished again.
    seen = 0;
    clock.Advance(1000.0);
    EXPECT_EQ(Turn(), RunLoop::RunResult::Finished);
    EXPECT_EQ(seen, 0u);
}

TEST_F(RunLoopTest, AdvancingFiresExactlyTheDueTimersEarliestFirst) {
    // The delay is captured by value because the loop variable is gone when the callback runs. At
    // 2.5 the timers for 1, 2 and 2 are due; at exactly 5.0 those for 3 and 5, so a moment that
    // equals the present counts as due.
    for (double delay : {3.0, 1.0, 2.0, 5.0, 2.0})
        loop.AddTimer(delay, 0.0,
                      [&, delay](RunLoop::TimerId) { fired.push_back(std::to_string(int(delay))); });
    clock.Advance(2.5);
    Turn();
    EXPECT_EQ(fired, (std::vector<std::string>{"1", "2", "2"}));
    fired.clear();
    clock.Advance(2.5);
    Turn();
    EXPECT_EQ(fired, (std::vector<std::string>{"3", "5"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalAndSkipsMomentsItMissed) {
    int count = 0;
    const RunLoop::TimerId id = loop.AddTimer(1.0, 1.0, [&](RunLoop::TimerId) { ++count; });
    // From 1000 the timer fires at 1001 and 1002. The jump to 1012 passes ten moments but fires
    // once, and the next is 1013, not 1012 plus the missed ones: 1012.5 gives nothing, 1013 the
    // fourth. The steps are halves, so the sums are exact.
    const struct {
        double advance;
        int total;
    } steps[] = {{0.5, 0}, {0.5, 1}, {1.0, 2}, {10.0, 3}, {0.5, 3}, {0.5, 4}};
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        Turn();
        Turn(); // a second turn at the same moment fires nothing more
        EXPECT_EQ(count, step.total) << "at " << clock.Now();
    }
    EXPECT_TRUE(loop.RemoveTimer(id));
    clock.Advance(5.0);
    Turn();
    EXPECT_EQ(count, 4);
}

TEST_F(RunLoopTest, RemovedTimersNeverFireEvenWhenDueInTheSameTurn) {
    // Declared ahead of the callbacks, which capture them by reference and read the ids only once
    // the timers exist.
    RunLoop::TimerId later = 0;
    RunLoop::TimerId self = 0;
    int selfCount = 0;
    const RunLoop::TimerId early = loop.AddTimer(1.0, 0.0, [&](RunLoop::TimerId) {
        fired.push_back("early");
        loop.RemoveTimer(later);
    });
    later = loop.AddTimer(2.0, 0.0, [&](RunLoop::TimerId) { fired.push_back("later"); });
    const RunLoop::TimerId dropped =
        loop.AddTimer(1.5, 0.0, [&](RunLoop::TimerId) { fired.push_back("dropped"); });
    // Removal from inside the callback must also stop the rescheduling that would follow it, so
    // the count stays at 1 after another three seconds.
    self = loop.AddTimer(1.0, 1.0, [&](RunLoop::TimerId t) {
        ++selfCount;
        EXPECT_TRUE(loop.RemoveTimer(t)); // a repeating timer may end itself
    });
    ASSERT_NE(early, 0u);
    EXPECT_TRUE(loop.RemoveTimer(dropped));

    // All remaining timers are due in this one turn. "early" at 1.0 runs before "later" at 2.0 and
    // removes it, so the loop has to check that a due timer still exists just before calling it.
    clock.Advance(3.0);
    Turn();
    clock.Advance(3.0);
    Turn();
    EXPECT_EQ(fired, (std::vector<std::string>{"early"}));
    EXPECT_EQ(selfCount, 1);
    EXPECT_FALSE(loop.HasTimer(self));
}

TEST_F(RunLoopTest, TimersAddedByTimerCallbacksWaitForTheNextTurn) {
    // A delay of zero is due at once. If the turn also served timers added during it, a callback
    // that keeps adding such timers would never let the turn end.
    loop.AddTimer(0.0, 0.0, [&](RunLoop::TimerId) {
        fired.push_back("first");
        loop.AddTimer(0.0, 0.0, [&](RunLoop::TimerId) { fired.push_back("second"); });
    });
    Turn();
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    Turn();
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RunLoopTest, ReplacingTheClockKeepsEachTimerTheTimeItHadLeft) {
    RunLoop fresh; // on the steady clock
    bool done = false;
    fresh.AddTimer(10.0, 0.0, [&](RunLoop::TimerId) { done = true; });
    // The two clocks have unrelated zero points, so the loop must carry over the time left and not
    // the moment itself. About 10 seconds remain: 9.9 is too early, 10.1 is enough. The tenth of a
    // second on the early side allows for real time spent before the switch.
    ManualClock other(5.0e6);
    fresh.SetClock(&other);
    other.Advance(9.9);
    fresh.RunOnce(0.0);
    EXPECT_FALSE(done);
    other.Advance(0.2);
    fresh.RunOnce(0.0);
    EXPECT_TRUE(done);
}

TEST_F(RunLoopTest, SteadyTimersKeepRealTimeWhileTheLoopClockStandsStill) {
    bool loopTimer = false;
    bool steadyTimer = false;
    loop.AddTimer(0.01, 0.0, [&](RunLoop::TimerId) { loopTimer = true; });
    loop.AddTimer(
        0.01, 0.0, [&](RunLoop::TimerId) { steadyTimer = true; }, RunLoop::kCommonModes,
        RunLoop::TimeBase::Steady);
    // The limit of 10 only bounds a failure; the steady timer should end the wait after about a
    // hundredth of a second.
    EXPECT_TRUE(loop.RunUntil([&] { return steadyTimer; }, 10.0));
    EXPECT_FALSE(loopTimer);
    // Only a timer of a clock that stands still is left: nothing can happen,
    // so the loop says so at once rather than waiting out the limit.
    EXPECT_EQ(loop.RunOnce(RunLoop::kForever), RunLoop::RunResult::Finished);
    // No limit is given here, so this would hang if the loop waited for a timer that its standing
    // clock can never bring due.
    EXPECT_FALSE(loop.RunUntil([&] { return loopTimer; }));
    clock.Advance(0.01);
    EXPECT_TRUE(loop.RunUntil([&] { return loopTimer; }, 10.0));
}

TEST_F(RunLoopTest, ModesChooseWhatRunsBehindAModalDialog) {
    const struct {
        RunLoop::Modes scheduled;
        RunLoop::Modes run;
        bool fires;
    } cases[] = {
        {RunLoop::kDefaultMode, RunLoop::kDefaultMode, true},
        {RunLoop::kDefaultMode, RunLoop::kModalMode, false},
        {RunLoop::kModalMode, RunLoop::kDefaultMode, false},
        {RunLoop::kCommonModes, RunLoop::kModalMode, true},
        {RunLoop::kCommonModes, RunLoop::kDefaultMode, true},
    };
    // A callback runs if its modes and those of the turn have one in common; the common modes take
    // in both the default and the modal one.
    for (const auto& c : cases) {
        bool done = false;
        const RunLoop::TimerId id = loop.AddTimer(
            0.0, 0.0, [&](RunLoop::TimerId) { done = true; }, c.scheduled);
        loop.RunOnce(0.0, c.run);
        EXPECT_EQ(done, c.fires) << "scheduled " << c.scheduled << " run " << c.run;
        // A timer that did not fire would stay in the loop with a reference to this round's
        // "done". The default timer of the second case would then run in the third and write to a
        // dead variable.
        loop.RemoveTimer(id);
    }
}

TEST_F(RunLoopTest, NestedRunServesOthersButNotTheCallbackThatIsRunning) {
    int outer = 0;
    int inner = 0;
    // At 1001 the callback moves the clock to 1006, past its own next moment and past 1003, where
    // the inner timer is due. The nested run serves the inner timer, and the extra modal turn
    // shows that the outer one is still not entered again. Both timers are added without a mode,
    // which lets them run in default and modal turns alike.
    loop.AddTimer(1.0, 1.0, [&](RunLoop::TimerId) {
        ++outer;
        clock.Advance(5.0); // the outer timer is due again, but it is busy
        loop.RunUntil([&] { return inner > 0; }, 10.0, RunLoop::kModalMode);
        Turn(RunLoop::kModalMode);
    });
    loop.AddTimer(3.0, 0.0, [&](RunLoop::TimerId) { ++inner; });
    clock.Advance(1.0);
    Turn();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    Turn(); // back at the top, the repeating timer is due again
    EXPECT_EQ(outer, 2);
}

class FdSourceTest : public RunLoopTest {
protected:
    // Assertions that return cannot be used in a constructor, so a failed pipe is only recorded.
    FdSourceTest() {
        if (::pipe(pipeFds) != 0)
            ADD_FAILURE() << "pipe";
    }
    // Closes what the test left open; -1 marks an end that is closed already. A second close could
    // hit a descriptor that has since been given to someone else.
    ~FdSourceTest() override {
        for (int fd : pipeFds)
            if (fd >= 0)
                ::close(fd);
    }
    int pipeFds[2] = {-1, -1};
};

TEST_F(FdSourceTest, ReadableWritableAndHungUpAreReported) {
    std::vector<unsigned> reads;
    const RunLoop::SourceId reader =
        loop.AddFdSource(pipeFds[0], RunLoop::kReadable, [&](int fd, unsigned ready) {
            EXPECT_EQ(fd, pipeFds[0]);
            // One byte is taken per call, since unread data would make the source ready again on
            // the next turn.
            reads.push_back(ready);
            char byte;
            (void)!::read(fd, &byte, 1);
        });
    ASSERT_NE(reader, 0u);
    // TimedOut and not Finished: a watched descriptor can become ready at any time, even with the
    // clock standing still.
    EXPECT_EQ(Turn(), RunLoop::RunResult::TimedOut); // nothing written yet
    EXPECT_TRUE(reads.empty());

    ASSERT_EQ(::write(pipeFds[1], "x", 1), 1);
    EXPECT_EQ(Turn(), RunLoop::RunResult::Handled);
    ASSERT_EQ(reads, (std::vector<unsigned>{RunLoop::kReadable}));

    unsigned writable = 0;
    const RunLoop::SourceId writer =
        loop.AddFdSource(pipeFds[1], RunLoop::kWritable, [&](int, unsigned ready) { writable = ready; });
    Turn();
    EXPECT_EQ(writable, RunLoop::kWritable);
    EXPECT_TRUE(loop.RemoveFdSource(writer));
    EXPECT_FALSE(loop.RemoveFdSource(writer));

    ::close(pipeFds[1]);
    // With its only writing end closed, the pipe reports a hang-up.
    pipeFds[1] = -1;
    Turn();
    // The hang-up arrives although only kReadable was asked for. The bit is tested alone because
    // readiness to read may be reported along with it.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_NE(reads[1] & RunLoop::kFdError, 0u) << "hang-up of the writer";
}

TEST_F(FdSourceTest, SourcesWatchOnlyWhatTheyAskForAndStopWhenRemoved) {
    int calls = 0;
    const RunLoop::SourceId reader = loop.AddFdSource(pipeFds[0], 0, [&](int, unsigned) { ++calls; });
    ASSERT_EQ(::write(pipeFds[1], "xy", 2), 2);
    // Watching nothing counts as nothing to wait for.
    EXPECT_EQ(loop.RunOnce(RunLoop::kForever), RunLoop::RunResult::Finished);
    EXPECT_EQ(calls, 0);

    // The bytes written earlier are reported as soon as the source asks for them: what counts is
    // the state of the descriptor, not the moment it changed.
    EXPECT_TRUE(loop.SetFdEvents(reader, RunLoop::kReadable));
    Turn();
    EXPECT_EQ(calls, 1); // the data stay unread: ready again next turn
    Turn();
    EXPECT_EQ(calls, 2);

    EXPECT_TRUE(loop.RemoveFdSource(reader));
    EXPECT_FALSE(loop.SetFdEvents(reader, RunLoop::kReadable));
    Turn();
    EXPECT_EQ(calls, 2);
}

TEST_F(FdSourceTest, WhatIsScheduledIsToldWithoutRunningIt) {
    int calls = 0;
    const RunLoop::TimerId due = loop.AddTimer(0.0, 0.0, [&](RunLoop::TimerId) { ++calls; });
    loop.AddTimer(
        5.0, 1.0, [&](RunLoop::TimerId) { ++calls; }, RunLoop::kModalMode);
    const RunLoop::SourceId idle = loop.AddFdSource(pipeFds[0], 0, [&](int, unsigned) { ++calls; });
    ASSERT_EQ(::write(pipeFds[1], "x", 1), 1);
    loop.AddFdSource(
        pipeFds[0], RunLoop::kReadable, [&](int, unsigned) { ++calls; }, RunLoop::kModalMode);

    // A timer on the steady clock is no moment of the loop's.
    loop.AddTimer(
        1.0, 0.0, [&](RunLoop::TimerId) { ++calls; }, RunLoop::kModalMode, RunLoop::TimeBase::Steady);
    clock.Advance(2.0);

    // The first timer and the idle source name no mode and count in both; the other two timers and
    // the second source are modal only, which makes 3 and 2. A source that watches nothing is
    // still counted. The first timer is two seconds overdue, yet reported as 0.0 and not as a
    // negative time. Without a timer the answer is kForever.
    const struct {
        RunLoop::Modes modes;
        std::size_t timers, sources;
        double loopTimerDueIn;
    } cases[] = {{RunLoop::kDefaultMode, 1, 1, 0.0},
                 {RunLoop::kModalMode, 3, 2, 0.0},
                 {RunLoop::kCommonModes, 3, 2, 0.0},
                 {0, 0, 0, RunLoop::kForever}};
    for (const auto& c : cases) {
        const RunLoop::Scheduled scheduled = loop.ScheduledIn(c.modes);
        EXPECT_EQ(scheduled.timers, c.timers) << c.modes;
        EXPECT_EQ(scheduled.sources, c.sources) << c.modes;
        EXPECT_EQ(scheduled.loopTimerDueIn, c.loopTimerDueIn) << c.modes;
    }
    EXPECT_EQ(calls, 0); // the due timer and the ready source were left alone
    // Next comes the modal timer: due at 5.0 with 2.0 passed leaves 3.0. The steady timer would be
    // nearer but does not count here.
    loop.RemoveTimer(due);
    // The overdue timer gone, the next one on the loop's clock.
    EXPECT_EQ(loop.ScheduledIn(RunLoop::kModalMode).loopTimerDueIn, 3.0);
    loop.RemoveFdSource(idle);
    EXPECT_EQ(loop.ScheduledIn(RunLoop::kDefaultMode).timers, 0u);
    EXPECT_EQ(loop.ScheduledIn(RunLoop::kDefaultMode).sources, 0u);
}

TEST_F(FdSourceTest, SourceRemovingItselfAndAnotherReadyOneInTheSameTurn) {
    int first = 0;
    int second = 0;
    RunLoop::SourceId other = 0;
    // This callback never reads, so it is ready in both turns and counts to 2. In the first it
    // removes a source that is ready as well but not yet called, which must then be skipped.
    loop.AddFdSource(pipeFds[0], RunLoop::kReadable, [&](int, unsigned) {
        ++first;
        loop.RemoveFdSource(other);
    });
    other = loop.AddFdSource(pipeFds[0], RunLoop::kReadable, [&](int, unsigned) { ++second; });
    const RunLoop::SourceId self = loop.AddFdSource(pipeFds[1], RunLoop::kWritable, [&](int, unsigned) {});
    loop.RemoveFdSource(self);
    // Must exist before the lambda that captures it, and receives the id before any turn can run
    // the callback. One byte in the pipe leaves room for more, so the writing end is ready at
    // once.
    RunLoop::SourceId selfRemoving = 0;
    selfRemoving = loop.AddFdSource(pipeFds[1], RunLoop::kWritable,
                                    [&](int, unsigned) { EXPECT_TRUE(loop.RemoveFdSource(selfRemoving)); });
    ASSERT_EQ(::write(pipeFds[1], "x", 1), 1);
    Turn();
    Turn();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(loop.RemoveFdSource(selfRemoving));
}

TEST_F(FdSourceTest, RunUntilStopsAtTheLimitWhenNothingHappens) {
    bool ready = false;
    loop.AddFdSource(pipeFds[0], RunLoop::kReadable, [&](int, unsigned) { ready = true; });
    // The manual clock does not move here, so the limit must be measured in real time or this call
    // would never return.
    EXPECT_FALSE(loop.RunUntil([&] { return ready; }, 0.02));
    ASSERT_EQ(::write(pipeFds[1], "x", 1), 1);
    EXPECT_TRUE(loop.RunUntil([&] { return ready; }, 10.0));
}

TEST(WallClockTest, SystemTimeUnlessReplaced) {
    const double system = static_cast<double>(std::time(nullptr));
    // std::time gives whole seconds, so it can lag by nearly one; the rest of the tolerance covers
    // a slow run.
    EXPECT_NEAR(Platform::WallClockNow(), system, 5.0);
    ManualClock manual(1.5e9);
    Platform::SetWallClock(&manual);
    EXPECT_EQ(Platform::WallClockNow(), 1.5e9);
    // Fourteen days are 1209600 seconds. Whole numbers of this size are exact in a double, so the
    // sum can be compared for equality.
    manual.Advance(14 * 86400.0);
    EXPECT_EQ(Platform::WallClockNow(), 1.5e9 + 14 * 86400.0);
    // The replacement holds for the whole process. Left in place, it would reach other tests and
    // point to a clock that ends with this one.
    Platform::SetWallClock(nullptr);
    EXPECT_NEAR(Platform::WallClockNow(), system, 5.0);
}

} // namespace
