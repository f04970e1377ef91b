#pragma once
// The desktop loop's clock: real elapsed time goes in, whole fixed steps of 1/60 s come out. The
// game counts in frames, so it never runs a partial step, and a stall (a dragged window, a slow
// disk) is followed by at most a few catch-up steps instead of a burst.
namespace eng {

class FrameClock {
public:
    explicit FrameClock(double stepSeconds = 1.0 / 60.0, int maxStepsPerAdvance = 5);

    // Adds real time and returns the number of steps to run now (0 to the cap). Time beyond the
    // cap is dropped; negative or non-finite input is ignored.
    int advance(double elapsedSeconds);

    double getStep() const { return step_; }
    int getMaxSteps() const { return maxSteps_; }
    // Time carried towards the next step, in seconds (always below one step).
    double getCarried() const { return accumulator_; }
    // Real time until advance() next gives a step: a loop can sleep that long, since nothing it
    // polls in between is handled before that step anyway.
    double getUntilNextStep() const;
    // Steps dropped by the cap so far.
    long long getDroppedSteps() const { return dropped_; }
    void reset() { accumulator_ = 0; dropped_ = 0; }

private:
    double step_;
    int maxSteps_;
    double accumulator_ = 0;
    long long dropped_ = 0;
};

}  // namespace eng
