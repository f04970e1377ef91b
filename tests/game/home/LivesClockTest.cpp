// The lives refill and the clock: a clock set back counts no time until it passes the last tick
// again (back a day and forward again refills nothing), stored ticks and counts out of their range
// are taken as 0, and times past 2038 keep their bits.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/home/HomeFixture.h"

namespace hometest {
namespace {

class LivesClock : public HomeTest {
protected:
    // A second of the home screen's ticks, the clock moving with it.
    void second(LoginScene* h) {
        now += 1;
        h->scheduleUpdataTime(1.0f);
    }
    int64_t tick() { return store->getInteger64ForKey(LoginScene::kLastTickKey, -1); }
};

TEST_F(LivesClock, BackADayAndForwardAgainRefillsNothing) {
    player()->init();
    player()->useLove(3);
    const std::time_t real = now;
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    for (int s = 0; s < 10; ++s) second(h);
    const int counted = h->getRefreshAccumulator();
    ASSERT_EQ(tick(), real + 10);

    // The player quits, sets the clock back a day and starts again.
    now = real - 24 * 3600;
    h = home();
    ASSERT_NE(h, nullptr);
    for (int s = 0; s < 30; ++s) second(h);
    EXPECT_EQ(player()->getLove(), 2);
    EXPECT_EQ(h->getRefreshAccumulator(), counted) << "no time counts while the clock is behind";
    EXPECT_EQ(tick(), real + 10) << "the last tick stays the mark";

    // ... and forward again, to a few seconds after the real last tick.
    now = real + 15;
    h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(player()->getLove(), 2) << "a day back and forward again is no day of waiting";
    EXPECT_LE(h->getRefreshAccumulator(), counted + 5);
    for (int s = 0; s < 3; ++s) second(h);
    EXPECT_EQ(tick(), real + 18) << "counting goes on from the real time";
}

TEST_F(LivesClock, ANegativeCountIsTakenAsNoneAndRefillsGoOn) {
    player()->init();
    player()->useLove(3);
    setKey(LoginScene::kAccumulatorKey, -100000);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getRefreshAccumulator(), 0);
    for (int s = 0; s < LoginScene::kLoveSeconds + 1; ++s) second(h);
    EXPECT_EQ(player()->getLove(), 3) << "twelve minutes bring a life";
}

TEST_F(LivesClock, AbsurdTicksAreTakenAsNone) {
    for (const int64_t stored : {int64_t{-1} << 31, int64_t{-5}, int64_t{1} << 60}) {
        SCOPED_TRACE(stored);
        PlayerInfo::getInstance()->init();
        player()->useLove(player()->getLove() - 2);
        store->setInteger64ForKey(LoginScene::kLastTickKey, stored);
        LoginScene* h = home();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(player()->getLove(), 2) << "no time away is paid for it";
        second(h);
        EXPECT_EQ(tick(), now) << "the next tick counts from now";
    }
}

TEST_F(LivesClock, TicksPast2038KeepTheirBits) {
    now = 2222222222;  // 2040
    player()->init();
    player()->useLove(3);
    store->setInteger64ForKey(LoginScene::kLastTickKey, int64_t(now) - 2 * LoginScene::kLoveSeconds - 100);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(player()->getLove(), 4);
    EXPECT_EQ(h->getRefreshAccumulator(), 100);
    second(h);
    EXPECT_EQ(tick(), int64_t(now));
}

}  // namespace
}  // namespace hometest
