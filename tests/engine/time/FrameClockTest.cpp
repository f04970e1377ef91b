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

}  // namespace
}  // namespace eng
