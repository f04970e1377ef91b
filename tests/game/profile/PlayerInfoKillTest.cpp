/*
 * Proves that a profile change survives sudden death of the process. Each table row pairs a change
 * with a check on the stored keys. For each row the test forks a child that applies the change to
 * a new store file, reports through a pipe and then idles until it is killed. The parent waits for
 * that report, kills and reaps the child, and only then opens the same file and runs the check.
 * The pipe byte and the file are all that pass from child to parent.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "game/profile/ProfileFixture.h"

namespace {

using KilledProfile = test::ProfileTest;

// Every change is in the store the moment the call returns: a child makes one change, says so, and is
// killed before it can do anything else; the parent then finds the change in the file.
TEST_F(KilledProfile, EveryChangeIsInTheStoreWhenTheCallReturns) {
    // Each row starts from an empty store, so expected values build on the defaults: 500 gold, 5
    // lives, level 1.
    struct Case {
        const char* what;
        // Runs in the child and may need a set-up call first. addLove does nothing at five lives,
        // so its row spends 3 (5 to 2) and then adds 1, giving 3.
        std::function<void(PlayerInfo&)> change;
        // Runs in the parent, because an expectation that failed in the child would be lost with
        // it.
        std::function<void(eng::KeyValueStore&)> check;
    } cases[] = {
        {"addMoney", [](PlayerInfo& p) { p.addMoney(5); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_gold"), 505); }},
        {"useMoney", [](PlayerInfo& p) { p.useMoney(100); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_gold"), 400); }},
        {"useLove", [](PlayerInfo& p) { p.useLove(2); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_love"), 3); }},
        {"addLove", [](PlayerInfo& p) { p.useLove(3); p.addLove(1); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_love"), 3); }},
        {"addLoveWithOutLimit", [](PlayerInfo& p) { p.addLoveWithOutLimit(2); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_love"), 7); }},
        {"addExp", [](PlayerInfo& p) { p.addExp(150); },
         [](eng::KeyValueStore& s) {
             // Level 1 needs 100, so 150 leaves 50 at level 2, and the level's reward lifts gold
             // from 500 to 510.
             EXPECT_EQ(s.getIntegerForKey("save_cur_exp"), 50);
             EXPECT_EQ(s.getIntegerForKey("save_user_level"), 2);
             EXPECT_EQ(s.getIntegerForKey("save_gold"), 510);
         }},
        {"addLevel", [](PlayerInfo& p) { p.addLevel(1); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_user_level"), 2); }},
        {"setBackMusicVolume", [](PlayerInfo& p) { p.setBackMusicVolume(0.3f, true); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getFloatForKey("backmusic"), 0.3f); }},
        {"setEffectMusicVolume", [](PlayerInfo& p) { p.setEffectMusicVolume(0.6f, true); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getFloatForKey("effectmusic"), 0.6f); }},
        {"addTotalScore", [](PlayerInfo& p) { p.addTotalScore(600); },
         [](eng::KeyValueStore& s) {
             EXPECT_EQ(s.getIntegerForKey("total_score"), 600);
             // 600 passes the 500 of achievement 5 but not the 1000 of achievement 3, and the same
             // call must also store the queued notice.
             EXPECT_EQ(s.getStringForKey("save_need_tip_data"), "5|");
         }},
        {"setCurSceneID", [](PlayerInfo& p) { p.setCurSceneID(1005); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("cur_sceneid"), 1005); }},
        {"setPlaySceneID", [](PlayerInfo& p) { p.setPlaySceneID(1042); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_play_id"), 1042); }},
        {"setMapScore", [](PlayerInfo& p) { p.setMapScore(1003, 250); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getStringForKey("map"), "(1003,250)"); }},
        {"setMapUnlock", [](PlayerInfo& p) { p.setMapUnlock(1004); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getStringForKey("map"), "(1004,0)"); }},
        {"setRewardReceive", [](PlayerInfo& p) { p.setRewardReceive(3); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getStringForKey("save_achievement_data"), "3|"); }},
        {"setRewardTip", [](PlayerInfo& p) { p.setRewardTip(4); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getStringForKey("save_achievement_tip_data"), "4|"); }},
        {"getFirstNeedTip", [](PlayerInfo& p) { p.addNeedRewardTip(2); p.addNeedRewardTip(6); p.getFirstNeedTip(); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getStringForKey("save_need_tip_data"), "6|"); }},
        {"setMaxComboTimes", [](PlayerInfo& p) { p.setMaxComboTimes(9); },
         [](eng::KeyValueStore& s) {
             EXPECT_EQ(s.getIntegerForKey("save_maxcombo_times"), 9);
             EXPECT_EQ(s.getStringForKey("save_need_tip_data"), "4|");
         }},
        {"addLoginDay", [](PlayerInfo& p) { p.addLoginDay(2); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_login_day"), 2); }},
        {"setLastLoginTime", [](PlayerInfo& p) { p.setLastLoginTime(12345); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("last_login_time"), 12345); }},
        {"addConnectedLoginDay", [](PlayerInfo& p) { p.setConnectedLoginDay(3); p.addConnectedLoginDay(2); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_connected_day"), 5); }},
        {"setSignReward", [](PlayerInfo& p) { p.setSignReward(true); },
         [](eng::KeyValueStore& s) { EXPECT_TRUE(s.getBoolForKey("save_sign_reward")); }},
        {"addSlotLess100", [](PlayerInfo& p) { p.setSlotLess100(4); p.addSlotLess100(3); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_slot_less_100"), 7); }},
        {"addLoseTimes", [](PlayerInfo& p) { p.setLoseTimes(2); p.addLoseTimes(1); },
         [](eng::KeyValueStore& s) { EXPECT_EQ(s.getIntegerForKey("save_lose_times"), 3); }},
        {"init", [](PlayerInfo& p) { p.init(); },
         [](eng::KeyValueStore& s) {
             // Only 1001 gets a record, with score 0; the other levels open through the flag
             // below.
             EXPECT_EQ(s.getStringForKey("map"), "(1001,0)");
             EXPECT_TRUE(s.getBoolForKey("map_all_open"));
             EXPECT_EQ(s.getIntegerForKey("map_format"), 2);
             EXPECT_EQ(s.getIntegerForKey("save_login_day"), 1);
             EXPECT_EQ(s.getIntegerForKey("save_connected_day"), 1);
         }},
    };

    // The profile reaches the store through a pointer, so it goes first. Both go before the fork,
    // so the child does not inherit them.
    profile.reset();
    store.reset();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir / ("case" + std::to_string(n++) + ".db");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        // Must come before the kill below: a failed fork gives -1, and kill with -1 signals every
        // process it may reach.
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            eng::KeyValueStore own(path);
            PlayerInfo::Services s = services();
            s.store = &own;
            PlayerInfo info(s);
            c.change(info);
            char done = 1;
            // _exit runs no destructors, and the closed pipe makes the parent's read return 0.
            if (write(fds[1], &done, 1) != 1) _exit(2);
            // The loop never leaves the scope, so no destructor of info or own can write the
            // change late.
            for (;;) pause();
        }
        // While the parent held a write end, read would never see end of file if the child died
        // early.
        close(fds[1]);
        char done = 0;
        ASSERT_EQ(read(fds[0], &done, 1), 1) << "the child died before reporting";
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Reaping ensures the child is gone before its file is opened again.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        close(fds[0]);

        eng::KeyValueStore after(path);
        ASSERT_TRUE(after.isPersistent());
        c.check(after);
    }
}

}  // namespace
