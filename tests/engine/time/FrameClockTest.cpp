#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/time/FrameClock.h"

namespace eng {
namespace {

TEST(FrameClock, StepsFollowRealTimeWhateverTheRefreshRate) {
    struct Case {
        double refreshHz;
        int seconds;
    };
    // 60 steps a second on a 144 Hz, a 60 Hz and a 30 Hz display alike.
    for (Case c : {Case{144, 3}, Case{60, 3}, Case{30, 3}, Case{75, 2}}) {
        FrameClock clock;
        long long steps = 0;
        for (int i = 0; i < int(c.refreshHz * c.seconds); ++i) steps += clock.advance(1.0 / c.refreshHz);
        EXPECT_NEAR(double(steps), 60.0 * c.seconds, 1.0) << c.refreshHz << " Hz";
        EXPECT_LT(clock.getCarried(), clock.getStep());
    }
}

TEST(FrameClock, AStallCatchesUpAtMostFiveSteps) {
    FrameClock clock;
    EXPECT_EQ(clock.advance(2.0), 5);  // two seconds lost to a stall
    EXPECT_EQ(clock.getDroppedSteps(), 115);
    EXPECT_EQ(clock.advance(1.0 / 60), 1);  // and then back to normal
}

TEST(FrameClock, IgnoresTimeThatCannotBe) {
    FrameClock clock;
    EXPECT_EQ(clock.advance(-1.0), 0);
    EXPECT_EQ(clock.advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(clock.advance(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(clock.advance(0.5 / 60), 0);
    EXPECT_EQ(clock.advance(0.5 / 60), 1);  // two halves make a step
}

TEST(FrameClock, SleepingUntilTheNextStepYieldsExactlyThatStep) {
    // A loop that sleeps getUntilNextStep() after each advance, whatever it carried, runs one step
    // per wake and never a wake without a step.
    for (double first : {0.0, 0.001, 0.5 / 60, 0.999 / 60, 1.0 / 60, 1.7 / 60}) {
        FrameClock clock;
        const int firstSteps = clock.advance(first);
        EXPECT_EQ(firstSteps, int(std::floor((first + 1e-6) * 60))) << first;
        EXPECT_NEAR(clock.getUntilNextStep(), clock.getStep() - clock.getCarried(), 2e-6) << first;
        for (int wake = 0; wake < 120; ++wake) {
            const double sleep = clock.getUntilNextStep();
            ASSERT_GE(sleep, 0.0);
            ASSERT_LE(sleep, clock.getStep());
            ASSERT_EQ(clock.advance(sleep), 1) << "wake " << wake << " after starting at " << first;
        }
    }
    // Late by more than a step: nothing to wait for, and the steps owed come at once.
    FrameClock late;
    late.advance(0.9 / 60);
    EXPECT_EQ(late.advance(late.getUntilNextStep() + 2.0 / 60), 3);
    EXPECT_LE(late.getUntilNextStep(), late.getStep());
}

}  // namespace
}  // namespace eng
