// A run-loop clock that runs faster than real time, so that a test can wait
// out a time-out measured on the loop's clock (the update check's 60
// seconds) in a fraction of it, and that can leap forward over a wait in
// which nothing can happen (a server that will never say more). Timers on
// the steady clock (the network library's own) keep real time.
#pragma once

#include "platform/loop/Clock.hpp"

namespace orva::validate {

class FastClock final : public Platform::Clock {
public:
    explicit FastClock(double speed) : speed_(speed), start_(Platform::Steady().Now()) {}
    double Now() const override { return start_ + (Platform::Steady().Now() - start_) * speed_ + leaped_; }
    void Leap(double seconds) {
        if (seconds > 0.0)
            leaped_ += seconds;
    }

private:
    double speed_;
    double start_;
    double leaped_ = 0.0;
};

} // namespace orva::validate
