// What a profile holds is never used as it is: values out of their range are taken into it (one log
// line per key), a clock set back pays nothing until it passes the last start again, times keep all
// their bits past 2038, and a write of the level records changes only the records that changed.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "game/profile/ProfileFixture.h"
#include "support/LogCapture.h"

namespace {

using Profile = test::ProfileTest;
using test::localNoon;
using test::LogCapture;

constexpr int64_t kTwo31 = int64_t{1} << 31;

// A stored value and what the profile makes of it.
struct Stored {
    const char* key;
    int64_t stored;
    std::function<int64_t(PlayerInfo&)> read;
    int64_t taken;
};

TEST_F(Profile, StoredValuesOutOfRangeAreTakenIntoItWithOneLineNamingTheKey) {
    const Stored cases[] = {
        {"save_gold", INT64_MAX, [](PlayerInfo& p) { return p.getMoney(); }, INT_MAX},
        {"save_gold", kTwo31, [](PlayerInfo& p) { return p.getMoney(); }, INT_MAX},
        {"save_gold", -40, [](PlayerInfo& p) { return p.getMoney(); }, 0},
        {"total_score", -kTwo31, [](PlayerInfo& p) { return p.getTotalScore(); }, 0},
        {"total_score", int64_t{1} << 40, [](PlayerInfo& p) { return p.getTotalScore(); }, INT_MAX},
        {"save_love", -5, [](PlayerInfo& p) { return p.getLove(); }, 0},
        {"save_love", 1000000, [](PlayerInfo& p) { return p.getLove(); }, PlayerInfo::kLoveCap},
        {"save_user_level", -3, [](PlayerInfo& p) { return p.getLevel(); }, 1},
        {"save_user_level", 0, [](PlayerInfo& p) { return p.getLevel(); }, 1},
        {"save_user_level", 21, [](PlayerInfo& p) { return p.getLevel(); }, 20},
        // level 1 needs 100: its bar holds 0..99
        {"save_cur_exp", INT_MAX, [](PlayerInfo& p) { return p.getExp(); }, 99},
        {"save_cur_exp", -7, [](PlayerInfo& p) { return p.getExp(); }, 0},
        {"save_login_day", -4, [](PlayerInfo& p) { return p.getLoginDay(); }, 0},
        {"save_connected_day", -3, [](PlayerInfo& p) { return p.getConnectedLoginDay(); }, 1},
        {"save_maxcombo_times", -1, [](PlayerInfo& p) { return p.getMaxComboTimes(); }, 0},
        {"save_slot_less_100", -9, [](PlayerInfo& p) { return p.getSlotLess100(); }, 0},
        {"save_lose_times", -2, [](PlayerInfo& p) { return p.getLoseTimes(); }, 0},
        {"save_play_id", 5, [](PlayerInfo& p) { return p.getPlaySceneID(); }, PlayerInfo::kFirstLevelId},
        {"last_login_time", -kTwo31, [](PlayerInfo& p) { return p.getLastLoginTime(); }, 0},
        {"last_login_time", INT64_MAX, [](PlayerInfo& p) { return p.getLastLoginTime(); }, 0},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        reopen();
        ASSERT_TRUE(store->setInteger64ForKey(c.key, c.stored));
        LogCapture log;
        EXPECT_EQ(c.read(*profile), c.taken);
        EXPECT_EQ(c.read(*profile), c.taken) << "read again: the same";
        EXPECT_EQ(log.count(std::string("\"") + c.key + "\""), 1) << "one line names the key";
        store->deleteValueForKey(c.key);
    }
    // In range: no line.
    reopen();
    store->setIntegerForKey("save_gold", 1234);
    LogCapture quiet;
    EXPECT_EQ(profile->getMoney(), 1234);
    EXPECT_TRUE(quiet.lines.empty());
}

TEST_F(Profile, VolumesOutOfRangeAreTakenIntoZeroToOne) {
    const struct {
        double stored;
        float taken;
    } cases[] = {{7.5, 1.0f}, {-1.0, 0.0f}, {0.25, 0.25f}};
    for (const auto& c : cases) {
        reopen();
        store->setDoubleForKey("backmusic", c.stored);
        store->setDoubleForKey("effectmusic", c.stored);
        ASSERT_TRUE(profile->init());
        EXPECT_FLOAT_EQ(profile->getBackMusicVolume(), c.taken) << c.stored;
        EXPECT_FLOAT_EQ(profile->getEffectMusicVolume(), c.taken) << c.stored;
    }
}

// What the out-of-range values did in play: gold that wrapped and shrank after a win, experience
// that jumped to the top level and paid every level's gold.
TEST_F(Profile, OutOfRangeValuesNeverWrapOrPayInPlay) {
    store->setInteger64ForKey("save_gold", INT64_MAX);
    profile->addMoney(3);
    EXPECT_EQ(profile->getMoney(), INT_MAX) << "a win's gold saturates, it never makes 3";
    reopen();
    store->setIntegerForKey("save_gold", 0);
    store->setIntegerForKey("save_cur_exp", INT_MAX);
    profile->addExp(1);
    EXPECT_EQ(profile->getLevel(), 2) << "one level, from a full bar";
    EXPECT_EQ(profile->getMoney(), 10) << "level 1's reward alone";
    reopen();
    store->setIntegerForKey("save_love", 1000000);
    profile->addLoveWithOutLimit(5);
    EXPECT_EQ(profile->getLove(), PlayerInfo::kLoveCap);
}

// The daily reward: the clock set back a day, seven times over, pays nothing; the clock back at
// the real day pays once more only when it is a new day.
TEST_F(Profile, AClockSetBackPaysNoRewardUntilItPassesTheLastStart) {
    clockNow = localNoon(2026, 3, 14);
    ASSERT_TRUE(profile->init());
    profile->setSignReward(true);  // today's reward taken
    const int logins = profile->getLoginDay();
    const int streak = profile->getConnectedLoginDay();
    for (int back = 1; back <= 7; ++back) {
        clockNow = localNoon(2026, 3, 14) - back * 24 * 3600;
        reopen();
        ASSERT_TRUE(profile->init());
        EXPECT_TRUE(profile->getSignReward()) << back << " days back: nothing new to take";
        EXPECT_EQ(profile->getLoginDay(), logins) << back;
        EXPECT_EQ(profile->getConnectedLoginDay(), streak) << back;
        EXPECT_EQ(profile->getLastLoginTime(), localNoon(2026, 3, 14)) << "the mark stays";
    }
    clockNow = localNoon(2026, 3, 14) + 3600;  // the real day again, later
    reopen();
    ASSERT_TRUE(profile->init());
    EXPECT_TRUE(profile->getSignReward()) << "the same day: no second payment";
    EXPECT_EQ(profile->getLoginDay(), logins);
    clockNow = localNoon(2026, 3, 15);
    reopen();
    ASSERT_TRUE(profile->init());
    EXPECT_FALSE(profile->getSignReward()) << "the next real day pays";
    EXPECT_EQ(profile->getLoginDay(), logins + 1);
    EXPECT_EQ(profile->getConnectedLoginDay(), streak + 1);
}

// Past 2038 a start is a time like any other: kept in 64 bits, the same day pays once.
TEST_F(Profile, TimesPast2038KeepAllTheirBits) {
    clockNow = localNoon(2040, 6, 1);
    ASSERT_TRUE(profile->init());
    EXPECT_EQ(profile->getLastLoginTime(), localNoon(2040, 6, 1));
    EXPECT_EQ(store->getInteger64ForKey("last_login_time"), localNoon(2040, 6, 1));
    profile->setSignReward(true);
    const int logins = profile->getLoginDay();
    clockNow += 3600;
    reopen();
    ASSERT_TRUE(profile->init());
    EXPECT_TRUE(profile->getSignReward()) << "the same day in 2040 pays no second time";
    EXPECT_EQ(profile->getLoginDay(), logins);
    // A value of the 32-bit days reads as it was written.
    reopen();
    store->setIntegerForKey("last_login_time", static_cast<int>(localNoon(2026, 3, 14)));
    EXPECT_EQ(profile->getLastLoginTime(), localNoon(2026, 3, 14));
}

// The level records: another writer of "map" (another tab of the web build) added a record since
// this profile read them; a win here keeps it. A record set to 0 is written like any other.
TEST_F(Profile, AWriteOfTheLevelRecordsChangesOnlyTheRecordsThatChanged) {
    store->setBoolForKey(PlayerInfo::kProgressionKey, true);
    store->setStringForKey("map", "(1001,300)(1002,0)");
    ASSERT_TRUE(profile->init());
    store->setStringForKey("map", "(1001,300)(1002,450)(1003,0)");  // the other writer: 1002 won
    profile->setMapScore(1005, 700);
    EXPECT_EQ(store->getStringForKey("map"), "(1001,300)(1002,450)(1003,0)(1005,700)");
    EXPECT_EQ(profile->getMapScore(1002), 450) << "what the other wrote is this profile's too";
    profile->setMapScore(1001, 0);
    EXPECT_EQ(store->getStringForKey("map"), "(1001,0)(1002,450)(1003,0)(1005,700)");
}

// Two copies of the game on one profile: the second reads it, plays, and saves nothing; the
// first's wins are all kept.
TEST_F(Profile, TwoCopiesOnOneProfileKeepEveryWinOfTheOneThatSaves) {
    store->setBoolForKey(PlayerInfo::kProgressionKey, true);
    ASSERT_TRUE(profile->init());
    eng::KeyValueStore secondStore(dbPath());
    PlayerInfo::Services s = services();
    s.store = &secondStore;
    PlayerInfo second(s);
    ASSERT_TRUE(second.init());
    EXPECT_TRUE(secondStore.isHeldElsewhere());
    for (int i = 0; i < 150; ++i) {
        profile->setMapScore(1001 + i, 100 + i);
        second.setMapScore(1151 + i, 100 + i);
        second.addMoney(50);
    }
    const int gold = profile->getMoney();
    reopen();
    ASSERT_TRUE(profile->init());
    for (int i = 0; i < 150; ++i) EXPECT_EQ(profile->getMapScore(1001 + i), 100 + i) << 1001 + i;
    EXPECT_FALSE(profile->getMapPass(1151)) << "the second copy saved none of its own";
    EXPECT_EQ(profile->getMoney(), gold);
}

}  // namespace
