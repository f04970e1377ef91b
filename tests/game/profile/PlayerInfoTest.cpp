#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/profile/ProfileFixture.h"

namespace {

using test::localNoon;
using Profile = test::ProfileTest;

struct VolumeProbe : VolumeListener {
    void setBackgroundSoundVolume(float v) override { music.push_back(v); }
    void setEffectSoundVolume(float v) override { effects.push_back(v); }
    std::vector<float> music, effects;
};

TEST_F(Profile, FreshInstallDefaults) {
    EXPECT_EQ(profile->getMoney(), 500);
    EXPECT_EQ(profile->getLove(), 5);
    EXPECT_EQ(profile->getLevel(), 1);
    EXPECT_EQ(profile->getExp(), 0);
    EXPECT_EQ(profile->getBackMusicVolume(), 1.0f);
    EXPECT_EQ(profile->getEffectMusicVolume(), 1.0f);
    EXPECT_EQ(profile->getTotalScore(), 0);
    EXPECT_EQ(profile->getPlaySceneID(), 1001);
    EXPECT_EQ(profile->getCurSceneID(), 1001);
    EXPECT_EQ(profile->getLoginDay(), 0);
    EXPECT_EQ(profile->getLastLoginTime(), 0);
    EXPECT_EQ(profile->getMaxComboTimes(), 0);
    EXPECT_EQ(profile->getSlotLess100(), 0);
    EXPECT_EQ(profile->getLoseTimes(), 0);
    EXPECT_FALSE(profile->getSignReward());
    EXPECT_FALSE(profile->needAutoCollectLove());
    EXPECT_FALSE(profile->isMapUnlock(1001));
    // Nothing is written until something changes.
    EXPECT_FALSE(store->hasKey("save_gold"));
    EXPECT_FALSE(store->hasKey("map"));
}

TEST_F(Profile, FirstInitOpensEveryLevelWinningNoneAndStartsTheLoginCount) {
    VolumeProbe probe;
    profile->setVolumeListener(&probe);
    store->setStringForKey("map", "(1002,350)(1700,7)(1700,9)");
    ASSERT_TRUE(profile->init());

    EXPECT_EQ(profile->getLoginDay(), 1);
    EXPECT_EQ(profile->getConnectedLoginDay(), 1);
    EXPECT_FALSE(profile->getSignReward());
    EXPECT_EQ(profile->getLastLoginTime(), static_cast<int>(clockNow));

    // Every level opens without a record of its own; only the player's results are records.
    const auto& records = profile->getMapRecords();
    for (int id = 1001; id <= 1680; ++id) {
        ASSERT_TRUE(profile->isMapUnlock(id)) << id;
        ASSERT_TRUE(profile->isMapFree(id)) << id;
        ASSERT_EQ(profile->getMapPass(id), id == 1002) << id;
        ASSERT_EQ(profile->getMapScore(id), id == 1002 ? 350 : 0) << id;
    }
    EXPECT_FALSE(profile->isMapUnlock(1681));
    EXPECT_EQ(profile->getMapScore(1700), 9);  // a later pair for the same id wins
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(profile->getPassNum(), 2);
    EXPECT_EQ(profile->getCurSceneID(), 1001);
    EXPECT_EQ(store->getStringForKey("map"), "(1001,0)(1002,350)(1700,9)");
    EXPECT_TRUE(store->getBoolForKey("map_all_open"));

    // Volumes came from the store's defaults and were handed on.
    EXPECT_EQ(probe.music.back(), 1.0f);
    EXPECT_EQ(probe.effects.back(), 1.0f);

    // A second init in the same process does nothing at all.
    clockNow = localNoon(2026, 3, 15);
    EXPECT_FALSE(profile->init());
    EXPECT_EQ(profile->getLoginDay(), 1);
}

// A profile of the format before opened and won were told apart: every level raised to 100 by the
// start-up, three levels won, cur_sceneid at the last level, notices queued for what the opening
// seemed to have done.
TEST_F(Profile, AnOlderOpenedProfileKeepsItsWinsAndScoresAndLosesOnlyTheOpeningsMarks) {
    std::map<int, int> old;
    for (int id = 1001; id <= 1680; ++id) old[id] = 100;
    old[1001] = 2450;
    old[1002] = 3100;
    old[1005] = 880;
    store->setStringForKey("map", PlayerInfo::formatMap(old));
    store->setIntegerForKey("cur_sceneid", 1680);
    store->setIntegerForKey("total_score", 6430);
    store->setIntegerForKey("save_gold", 5125);
    store->setIntegerForKey("save_user_level", 4);
    store->setStringForKey("save_achievement_data", "5|");
    store->setStringForKey("save_achievement_tip_data", "5|");
    store->setStringForKey("save_need_tip_data", "2|3|");  // 700 levels (not done), score 1000 (done)
    store->setIntegerForKey("save_login_day", 6);
    store->setIntegerForKey("last_login_time", static_cast<int>(clockNow - 24 * 3600));
    ASSERT_TRUE(profile->init());

    EXPECT_EQ(profile->getMapScore(1001), 2450);
    EXPECT_EQ(profile->getMapScore(1002), 3100);
    EXPECT_EQ(profile->getMapScore(1005), 880);
    EXPECT_EQ(profile->getMapScore(1003), 0) << "100 was the opening, not a win";
    EXPECT_FALSE(profile->getMapPass(1003));
    EXPECT_TRUE(profile->isMapFree(1003)) << "still open and free";
    EXPECT_TRUE(profile->isMapFree(1680));
    EXPECT_EQ(profile->getPassNum(), 3);
    EXPECT_EQ(profile->getCurSceneID(), 1006) << "the pin after the furthest win";
    EXPECT_EQ(profile->getAchCompeleteNum(2), 5);
    // What the player has stays: score, gold, level, the collected reward, the days.
    EXPECT_EQ(profile->getTotalScore(), 6430);
    EXPECT_EQ(profile->getMoney(), 5125);
    EXPECT_EQ(profile->getLevel(), 4);
    EXPECT_TRUE(profile->getRewardReceive(5));
    EXPECT_EQ(profile->getLoginDay(), 7);
    // The queued notice for 700 levels goes; the one for the score stays.
    EXPECT_EQ(profile->getFirstNeedTip(), 3);
    EXPECT_EQ(profile->getFirstNeedTip(), 0);

    // Read once: the next start finds the new format and changes nothing.
    const std::string map = store->getStringForKey("map");
    EXPECT_EQ(store->getIntegerForKey("map_format"), 2);
    reopen();
    ASSERT_TRUE(profile->init());
    EXPECT_EQ(store->getStringForKey("map"), map);
    EXPECT_EQ(profile->getCurSceneID(), 1006);
}

TEST_F(Profile, AnOlderProfilePlayedOneByOneKeepsEveryScoreAsAWin) {
    store->setBoolForKey(PlayerInfo::kProgressionKey, true);
    store->setStringForKey("map", "(1001,100)(1002,640)(1003,0)");
    store->setIntegerForKey("cur_sceneid", 1003);
    ASSERT_TRUE(profile->init());
    EXPECT_TRUE(profile->getMapPass(1001)) << "no opening ran here: 100 is the player's own";
    EXPECT_EQ(profile->getMapScore(1001), 100);
    EXPECT_EQ(profile->getPassNum(), 2);
    EXPECT_EQ(profile->getCurSceneID(), 1003);
    EXPECT_TRUE(profile->isMapUnlock(1003));
    EXPECT_FALSE(profile->isMapUnlock(1005));
    EXPECT_FALSE(profile->isMapFree(1003));
    EXPECT_FALSE(profile->isAllOpen());
}

TEST_F(Profile, GoldAndLivesRules) {
    struct Case {
        const char* what;
        int love, gold;
        void (*act)(PlayerInfo&);
        int wantLove, wantGold;
    } cases[] = {
        {"addLove fills up to five", 4, 500, [](PlayerInfo& p) { p.addLove(3); }, 5, 500},
        {"addLove at five does nothing", 5, 500, [](PlayerInfo& p) { p.addLove(3); }, 5, 500},
        {"addLove above five does nothing", 8, 500, [](PlayerInfo& p) { p.addLove(1); }, 8, 500},
        {"addLove of nothing", 2, 500, [](PlayerInfo& p) { p.addLove(0); }, 2, 500},
        {"addLoveWithOutLimit passes five", 5, 500, [](PlayerInfo& p) { p.addLoveWithOutLimit(3); }, 8, 500},
        {"addLoveWithOutLimit negative", 5, 500, [](PlayerInfo& p) { p.addLoveWithOutLimit(-2); }, 5, 500},
        {"useLove stops at none", 1, 500, [](PlayerInfo& p) { p.useLove(2); }, 0, 500},
        {"useLove of nothing", 3, 500, [](PlayerInfo& p) { p.useLove(-1); }, 3, 500},
        {"useMoney refuses more than the purse", 5, 500, [](PlayerInfo& p) { p.useMoney(600); }, 5, 500},
        {"useMoney of all of it", 5, 500, [](PlayerInfo& p) { p.useMoney(500); }, 5, 0},
        {"useMoney negative", 5, 500, [](PlayerInfo& p) { p.useMoney(-100); }, 5, 500},
        {"addMoney", 5, 500, [](PlayerInfo& p) { p.addMoney(250); }, 5, 750},
        {"addMoney of nothing", 5, 500, [](PlayerInfo& p) { p.addMoney(0); }, 5, 500},
        {"addMoney saturates", 5, 2147483000, [](PlayerInfo& p) { p.addMoney(10000); }, 5, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->setIntegerForKey("save_love", c.love);
        store->setIntegerForKey("save_gold", c.gold);
        c.act(*profile);
        EXPECT_EQ(profile->getLove(), c.wantLove);
        EXPECT_EQ(profile->getMoney(), c.wantGold);
    }
    store->setIntegerForKey("save_love", 4);
    EXPECT_TRUE(profile->needAutoCollectLove());
    EXPECT_TRUE(profile->hasLove(4));
    EXPECT_FALSE(profile->hasLove(5));
    store->setIntegerForKey("save_gold", 300);
    EXPECT_TRUE(profile->hasMoney(300));
    EXPECT_FALSE(profile->hasMoney(301));
}

TEST_F(Profile, ExperienceRaisesLevelsAndPaysTheirRewards) {
    // Level 1 needs 100, level 2 needs 200: 350 crosses both and keeps 50.
    profile->addExp(350);
    EXPECT_EQ(profile->getLevel(), 3);
    EXPECT_EQ(profile->getExp(), 50);
    EXPECT_EQ(profile->getMoney(), 500 + 10 + 20);

    profile->addExp(249);  // level 3 needs 300: 299 is one short
    EXPECT_EQ(profile->getLevel(), 3);
    EXPECT_EQ(profile->getExp(), 299);

    profile->addExp(0);
    profile->addExp(-40);
    EXPECT_EQ(profile->getExp(), 299);
    EXPECT_EQ(profile->getLevel(), 3);
}

TEST_F(Profile, ExperienceAtTheTopLevel) {
    // Level 20 needs 2000: experience stops at a full bar.
    store->setIntegerForKey("save_user_level", 20);
    store->setIntegerForKey("save_cur_exp", 1900);
    profile->addExp(500);
    EXPECT_EQ(profile->getExp(), 2000);
    EXPECT_EQ(profile->getLevel(), 20);
    EXPECT_EQ(profile->getMoney(), 500);

    profile->addLevel(1);
    EXPECT_EQ(profile->getLevel(), 20);

    // Reaching 20 from 19 pays row 19 and keeps what is left below level 20's need.
    store->setIntegerForKey("save_user_level", 19);
    store->setIntegerForKey("save_cur_exp", 0);
    profile->addExp(1900 + 2000 + 700);
    EXPECT_EQ(profile->getLevel(), 20);
    EXPECT_EQ(profile->getExp(), 700);
    EXPECT_EQ(profile->getMoney(), 500 + 190);
}

TEST_F(Profile, ExperienceNeverLoopsOnALevelWithoutAThreshold) {
    swCsvLevel holey;
    holey.SetData({"1", "100", "10"});
    holey.SetData({"2", "0", "20"});  // level 2 has no threshold; level 3 is missing altogether
    PlayerInfo::Services s = services();
    s.levels = &holey;
    PlayerInfo info(s);

    info.addExp(150);  // crosses level 1 into level 2, where the bar has no length
    EXPECT_EQ(info.getLevel(), 2);
    EXPECT_EQ(info.getExp(), 0);
    info.addExp(1000);
    EXPECT_EQ(info.getLevel(), 2);
    EXPECT_EQ(info.getExp(), 0);

    store->setIntegerForKey("save_user_level", 3);
    info.addExp(10);
    EXPECT_EQ(info.getLevel(), 3);
    EXPECT_EQ(info.getExp(), 0);
}

TEST_F(Profile, AddLevelNeverPassesTwenty) {
    store->setIntegerForKey("save_user_level", 18);
    profile->addLevel(5);
    EXPECT_EQ(profile->getLevel(), 20);
    EXPECT_EQ(profile->getMoney(), 500 + 180 + 190);
    profile->addLevel(0);
    EXPECT_EQ(profile->getLevel(), 20);
}

// Each row: the previous launch, this launch, and the streak and login days that follow.
TEST_F(Profile, LoginStreakAcrossCalendarDates) {
    struct Day {
        int y, m, d;
    };
    struct Case {
        Day last, now;
        int wantStreak;   // starting from a streak of 4
        int wantLogins;   // starting from 10 login days
    } cases[] = {
        {{2026, 3, 14}, {2026, 3, 15}, 5, 11},   // next day
        {{2026, 3, 14}, {2026, 3, 14}, 4, 10},   // same day
        {{2026, 3, 14}, {2026, 3, 16}, 1, 11},   // a day missed
        {{2026, 1, 31}, {2026, 2, 1}, 5, 11},    // end of a long month
        {{2026, 1, 30}, {2026, 2, 1}, 1, 11},    // not the end of January
        {{2026, 4, 30}, {2026, 5, 1}, 5, 11},    // end of a short month
        {{2026, 4, 29}, {2026, 5, 1}, 1, 11},
        {{2026, 2, 28}, {2026, 3, 1}, 5, 11},    // non-leap February
        {{2028, 2, 28}, {2028, 3, 1}, 5, 11},    // leap year: 28 Feb counts as a month end as well
        {{2028, 2, 29}, {2028, 3, 1}, 5, 11},    // leap day
        {{2026, 2, 27}, {2026, 3, 1}, 1, 11},
        {{2026, 12, 31}, {2027, 1, 1}, 5, 11},   // year end
        {{2026, 12, 30}, {2027, 1, 1}, 1, 11},
        {{2025, 12, 31}, {2027, 1, 1}, 1, 11},   // a whole year away
        {{2026, 3, 14}, {2027, 3, 15}, 1, 11},   // same month and next day, a year later
        {{2026, 3, 31}, {2026, 5, 1}, 1, 11},    // a month skipped
        {{2026, 3, 15}, {2026, 3, 14}, 4, 10},   // the clock went back a day: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.last.y) + "-" + std::to_string(c.last.m) + "-" + std::to_string(c.last.d) +
                     " -> " + std::to_string(c.now.y) + "-" + std::to_string(c.now.m) + "-" + std::to_string(c.now.d));
        store->setIntegerForKey("last_login_time", static_cast<int>(localNoon(c.last.y, c.last.m, c.last.d)));
        store->setIntegerForKey("save_connected_day", 4);
        store->setIntegerForKey("save_login_day", 10);
        store->setBoolForKey("save_sign_reward", true);
        clockNow = localNoon(c.now.y, c.now.m, c.now.d);
        reopen();
        ASSERT_TRUE(profile->init());
        EXPECT_EQ(profile->getConnectedLoginDay(), c.wantStreak);
        EXPECT_EQ(profile->getLoginDay(), c.wantLogins);
        // Today's sign-in reward is due again on a new day only.
        EXPECT_EQ(profile->getSignReward(), c.wantLogins == 10);
        // A clock behind the last start leaves the mark where it was.
        const std::time_t last = localNoon(c.last.y, c.last.m, c.last.d);
        EXPECT_EQ(profile->getLastLoginTime(), std::max(last, clockNow));
    }
}

TEST_F(Profile, SameDayLaunchesAcrossProcesses) {
    clockNow = localNoon(2026, 3, 14) - 3 * 3600;
    ASSERT_TRUE(profile->init());
    profile->setSignReward(true);
    clockNow = localNoon(2026, 3, 14) + 11 * 3600 + 59 * 60;  // 23:59 the same day
    reopen();
    ASSERT_TRUE(profile->init());
    EXPECT_EQ(profile->getLoginDay(), 1);
    EXPECT_EQ(profile->getConnectedLoginDay(), 1);
    EXPECT_TRUE(profile->getSignReward());
}

TEST(PlayerInfoFormats, MapTextRoundTrip) {
    std::map<int, int> records{{1001, 350}, {1002, 0}};
    EXPECT_EQ(PlayerInfo::formatMap(records), "(1001,350)(1002,0)");
    EXPECT_EQ(PlayerInfo::formatMap({}), "");
    std::map<int, int> odd{{-5, -1}, {0, 2147483647}, {1680, 100}};
    EXPECT_EQ(PlayerInfo::parseMap(PlayerInfo::formatMap(odd)), odd);

    struct Case {
        const char* text;
        std::map<int, int> want;
    } cases[] = {
        {"(1001,50)(1003,0)", {{1001, 50}, {1003, 0}}},
        {"", {}},
        {"(1001,50)(1003,0", {{1001, 50}}},       // an unclosed tail is dropped
        {"(1001,50)junk)(1002,7)", {{1001, 50}, {1002, 7}}},  // a piece without a comma holds nothing
        {"(1001,5)(1001,9)", {{1001, 9}}},        // the later pair wins
        {"xx(1001,5)", {{0, 5}}},                 // only the first byte is skipped before the id
        {"(99999999999,1)", {{2147483647, 1}}},   // huge numbers saturate instead of wrapping
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerInfo::parseMap(c.text), c.want) << c.text;
}

TEST(PlayerInfoFormats, IdListText) {
    EXPECT_EQ(PlayerInfo::formatIdList({3, 7, 12}), "3|7|12|");
    EXPECT_EQ(PlayerInfo::formatIdList({}), "");
    struct Case {
        const char* text;
        std::vector<int> want;
    } cases[] = {
        {"3|7|12|", {3, 7, 12}}, {"3|7|12", {3, 7}}, {"", {}}, {"|", {0}}, {"abc|5|", {0, 5}}, {"-2||", {-2, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerInfo::parseIdList(c.text), c.want) << c.text;
}

TEST_F(Profile, MapRecordsFromStoreAndUnlockRules) {
    // Without init the records stay as a test sets them up through the operations.
    profile->setMapScore(1001, 50);
    profile->setMapUnlock(1003);
    EXPECT_EQ(store->getStringForKey("map"), "(1001,50)(1003,0)");
    EXPECT_TRUE(profile->isMapUnlock(1001));
    EXPECT_TRUE(profile->isMapUnlock(1003));
    EXPECT_TRUE(profile->getMapPass(1001));
    EXPECT_FALSE(profile->getMapPass(1003));
    EXPECT_EQ(profile->getPassNum(), 1);

    // The level after the furthest one opens once that one is passed, without a record.
    EXPECT_TRUE(profile->isMapUnlock(1002));
    EXPECT_EQ(profile->getCurSceneID(), 1002);
    EXPECT_FALSE(profile->isMapUnlock(1004));
    EXPECT_EQ(profile->getMapRecords().count(1002), 0u);

    profile->setMapUnlock(1001);  // an existing record keeps its score
    EXPECT_EQ(profile->getMapScore(1001), 50);
    EXPECT_EQ(profile->getMapScore(1500), 0);

    // The records come back through init in a new process.
    reopen();
    store->setStringForKey("map", "(1001,50)(1003,0)");
    EXPECT_EQ(PlayerInfo::parseMap(store->getStringForKey("map")).size(), 2u);
}

TEST_F(Profile, AchievementNoticesQueueInOrderAndOnce) {
    EXPECT_EQ(profile->getFirstNeedTip(), 0);
    EXPECT_FALSE(store->hasKey("save_need_tip_data"));

    profile->addTotalScore(600);  // completes achievement 5 (500), not 3 (1000)
    EXPECT_TRUE(profile->getNeedRewardTip(5));
    EXPECT_FALSE(profile->getNeedRewardTip(3));
    profile->setMaxComboTimes(6);  // completes 4
    profile->setMaxComboTimes(2);  // not a new best: nothing changes
    EXPECT_EQ(profile->getMaxComboTimes(), 6);
    profile->addTotalScore(500);   // completes 3; 5 is already waiting
    EXPECT_EQ(store->getStringForKey("save_need_tip_data"), "5|4|3|");

    // Login-day achievements are never queued here, however many days.
    store->setIntegerForKey("save_login_day", 30);
    profile->updataRewardTip();
    EXPECT_FALSE(profile->getNeedRewardTip(1));
    EXPECT_TRUE(profile->getAchCompelete(1, 3));

    // The queue survives a restart and is taken first in, first out.
    reopen();
    ASSERT_TRUE(profile->init());  // also passes 680 levels: achievement 2 (700) stays open
    EXPECT_FALSE(profile->getNeedRewardTip(2));
    EXPECT_EQ(profile->getFirstNeedTip(), 5);
    profile->setRewardTip(5);
    EXPECT_EQ(store->getStringForKey("save_need_tip_data"), "4|3|");
    EXPECT_EQ(profile->getFirstNeedTip(), 4);
    EXPECT_EQ(profile->getFirstNeedTip(), 3);
    EXPECT_EQ(profile->getFirstNeedTip(), 0);
    EXPECT_EQ(store->getStringForKey("save_need_tip_data", "untouched"), "");

    // A notice already shown is not queued again.
    profile->addTotalScore(1);
    EXPECT_FALSE(profile->getNeedRewardTip(5));
    EXPECT_TRUE(profile->getNeedRewardTip(3) || profile->getNeedRewardTip(4));
}

TEST_F(Profile, AchievementProgressAndRewards) {
    store->setIntegerForKey("save_login_day", 4);
    store->setIntegerForKey("total_score", 900);
    store->setIntegerForKey("save_maxcombo_times", 7);
    profile->setCurSceneID(1011);
    profile->setMapScore(1001, 10);
    profile->setMapScore(1002, 20);
    struct Case {
        int type, num, target;
        bool done;
    } cases[] = {{1, 4, 4, true}, {1, 4, 5, false}, {2, 10, 2, true}, {2, 10, 3, false}, {3, 900, 900, true},
                 {3, 900, 901, false}, {4, 7, 7, true}, {4, 7, 8, false}, {0, 0, 0, false}, {5, 0, 0, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(profile->getAchCompeleteNum(c.type), c.num) << c.type;
        EXPECT_EQ(profile->getAchCompelete(c.type, c.target), c.done) << c.type << " " << c.target;
    }

    profile->setRewardReceive(4);
    profile->setRewardReceive(4);
    profile->setRewardReceive(0);
    profile->setRewardReceive(-3);
    profile->setRewardReceive(2);
    EXPECT_EQ(store->getStringForKey("save_achievement_data"), "4|2|");
    EXPECT_TRUE(profile->getRewardReceive(4));
    EXPECT_FALSE(profile->getRewardReceive(0));
    profile->setRewardTip(9);
    EXPECT_EQ(store->getStringForKey("save_achievement_tip_data"), "9|");

    reopen();
    ASSERT_TRUE(profile->init());
    EXPECT_TRUE(profile->getRewardReceive(2));
    EXPECT_TRUE(profile->getRewardTip(9));
    EXPECT_FALSE(profile->getRewardTip(4));
}

TEST_F(Profile, CountersAndVolumes) {
    profile->setSlotLess100(0);
    profile->addSlotLess100(1);
    profile->addSlotLess100(1);
    profile->addSlotLess100(0);
    EXPECT_EQ(store->getIntegerForKey("save_slot_less_100", -1), 2);
    profile->addLoseTimes(3);
    profile->addLoseTimes(-1);
    EXPECT_EQ(profile->getLoseTimes(), 3);
    profile->setLoseTimes(0);
    EXPECT_EQ(profile->getLoseTimes(), 0);
    profile->setConnectedLoginDay(6);
    profile->addConnectedLoginDay(-2);
    EXPECT_EQ(profile->getConnectedLoginDay(), 4);
    profile->addLoginDay(0);
    EXPECT_EQ(profile->getLoginDay(), 0);
    profile->addTotalScore(0);
    profile->addTotalScore(-5);
    EXPECT_EQ(profile->getTotalScore(), 0);

    VolumeProbe probe;
    profile->setVolumeListener(&probe);
    profile->setBackMusicVolume(0.25f, false);  // heard at once, not kept
    profile->setEffectMusicVolume(0.5f, true);
    EXPECT_EQ(probe.music.back(), 0.25f);
    EXPECT_EQ(probe.effects.back(), 0.5f);
    EXPECT_EQ(profile->getBackMusicVolume(), 0.25f);
    EXPECT_FALSE(store->hasKey("backmusic"));
    EXPECT_EQ(store->getFloatForKey("effectmusic"), 0.5f);
    profile->setVolumeListener(nullptr);

    reopen();
    profile->setVolumeListener(&probe);
    ASSERT_TRUE(profile->init());
    EXPECT_EQ(profile->getBackMusicVolume(), 1.0f);
    EXPECT_EQ(profile->getEffectMusicVolume(), 0.5f);
    EXPECT_EQ(probe.effects.back(), 0.5f);
}

TEST_F(Profile, BallColours) {
    EXPECT_EQ(profile->getColor(2), eng::Color3B::white()) << "no colours before init";
    ASSERT_TRUE(profile->init());
    struct Case {
        int n;
        eng::Color3B want;
    } cases[] = {{-1, {255, 255, 255}}, {0, {255, 255, 255}},  {1, {51, 236, 29}}, {2, {251, 52, 42}},
                 {3, {253, 222, 12}},   {4, {40, 60, 251}},    {5, {236, 6, 234}}, {6, {255, 164, 75}},
                 {7, {26, 215, 217}},   {8, {255, 255, 255}}};
    for (const auto& c : cases) EXPECT_EQ(profile->getColor(c.n), c.want) << c.n;
}

}  // namespace
