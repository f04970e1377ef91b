#include "engine/time/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace eng {

FrameClock::FrameClock(double stepSeconds, int maxStepsPerAdvance)
    : step_(stepSeconds > 0 ? stepSeconds : 1.0 / 60.0), maxSteps_(maxStepsPerAdvance > 0 ? maxStepsPerAdvance : 1) {}

int FrameClock::advance(double elapsedSeconds) {
    if (!std::isfinite(elapsedSeconds) || elapsedSeconds < 0) return 0;
    accumulator_ += elapsedSeconds;
    // A tolerance of a microsecond keeps a timer that ticks exactly one step from losing a frame.
    double whole = std::floor((accumulator_ + 1e-6) / step_);
    if (whole <= 0) return 0;
    accumulator_ = std::max(0.0, accumulator_ - whole * step_);
    if (whole > maxSteps_) {
        dropped_ += static_cast<long long>(whole) - maxSteps_;
        return maxSteps_;
    }
    return static_cast<int>(whole);
}

double FrameClock::getUntilNextStep() const {
    // Half of advance's microsecond of tolerance: a sleep of exactly this long yields the step,
    // rounding or not.
    return std::max(0.0, step_ - accumulator_ - 0.5e-6);
}

}  // namespace eng
