// A fresh profile is really fresh: the start-up opens every level to play for free, but only the
// player's own wins count for the achievements, the leaderboards, the best score, the rewards and
// the map's pin.
#include <gtest/gtest.h>

#include "game/data/swCsvAchievement.h"
#include "game/data/swCsvSection.h"
#include "game/home/HomeFixture.h"
#include "game/chain/GameLine.h"
#include "game/play/WinDialog.h"
#include "game/play/GameScene.h"
#include "game/play/LevelTicket.h"
#include "game/screens/MainScene.h"

namespace hometest {
namespace {

// Follows a new profile from the home screen through the level select and real wins, and checks
// what those wins change. Levels are won by setting the score and the line states once the level
// takes aim, so the game's own end handling updates the profile. The results are then read from
// the profile, the map's pin, the win dialog and the calls the scripted host recorded. The helpers
// replace the running scene, so a test has to fetch its home screen or level again after using
// them.
class FreshProfile : public HomeTest {
protected:
    // The level select opened from the home screen, as its start button does.
    MainScene* levelSelect() {
        if (!home()) return nullptr;
        // This static call opens the level select directly, so no tap on the start button is
        // needed.
        LoginScene::AdvShowCompelete(2, 0, false);
        stepper.step(3);
        return dynamic_cast<MainScene*>(child("MainScene"));
    }
    // Plays shipped level id until it takes aim, then wins it with the given score.
    void win(int id, int score) {
        // The ticket is taken before the level is opened. A failed assertion here leaves only this
        // helper, so callers check HasFatalFailure before they go on.
        ASSERT_TRUE(takeLevelTicket(id, 0)) << id;
        GameScene* level = openId(id);
        ASSERT_NE(level, nullptr) << id;
        ASSERT_TRUE(rollIn(level)) << id;
        level->score = score;
        for (GameLine* line : level->lines) line->state = 8;
        level->notifyWinEndState();
        stepper.step(2);
    }
    std::vector<int> completeAchievements() {
        std::vector<int> done;
        swCsvAchievement* table = swCsvMgr::getInstance()->GetCsvAchievement();
        // Asks the profile about each record's own target, so achievements added to the table are
        // covered without a change here.
        for (const auto& [id, record] : table->GetAll())
            if (player()->getAchCompelete(record->targetType, record->targetNum)) done.push_back(id);
        return done;
    }
    int passedBoard() {
        // Stays at -1 when nothing was sent, which keeps a missing call apart from a sent count of
        // 0. With several calls the last one counts.
        int passed = -1;
        for (const HostCall& c : host.calls)
            if (c.name == "commitSectionLevel") passed = c.a;
        return passed;
    }
};

TEST_F(FreshProfile, HasNoAchievementNoBestScoreNoLevelOnTheBoardAndThePinOnLevelOne) {
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(completeAchievements().empty());
    EXPECT_FALSE(widget(widget(h, "btn_achieve"), "red")->isVisible()) << "the trophy has no dot";
    EXPECT_EQ(player()->getFirstNeedTip(), 0) << "no notice waits";
    for (const auto& [id, record] : swCsvMgr::getInstance()->GetCsvSection()->GetAll()) {
        ASSERT_EQ(player()->getMapScore(id), 0) << id;
        ASSERT_TRUE(player()->isMapFree(id)) << id << ": open and free to play";
    }
    tapWidget(h, "btn_rank");
    EXPECT_EQ(passedBoard(), 0);

    MainScene* select = levelSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->markedLevel(), 1001);
}

TEST_F(FreshProfile, WinningLevelsOneToFourMovesThePinToFiveAndCompletesNoClearTenLevels) {
    ASSERT_NE(home(), nullptr);
    const int lives = player()->getLove();
    // Four different scores, so a score stored under the wrong level would show.
    const int scores[] = {2300, 2750, 3120, 2890};
    for (int i = 0; i < 4; ++i) {
        win(1001 + i, scores[i]);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(player()->getLove(), lives) << "opened levels cost no life and give none back";
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(player()->getMapPass(1001 + i));
        EXPECT_EQ(player()->getMapScore(1001 + i), scores[i]);
    }
    EXPECT_FALSE(player()->getMapPass(1005));
    EXPECT_EQ(player()->getPassNum(), 4);
    EXPECT_EQ(player()->getAchCompeleteNum(2), 4) << "the list reads 4 / 10";
    swCsvAchievement* table = swCsvMgr::getInstance()->GetCsvAchievement();
    // Confirms that achievement 5 really is the goal of type 2 with a target of 10, so that 4 wins
    // are known to fall short of it.
    ASSERT_EQ(table->GetTargetType(5), 2);
    ASSERT_EQ(table->GetTargetNum(5), 10);
    EXPECT_FALSE(player()->getAchCompelete(2, 10));
    EXPECT_FALSE(player()->getNeedRewardTip(5)) << "no notice for Clear 10 levels";

    MainScene* select = levelSelect();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->markedLevel(), 1005);
    // Drops the earlier calls, so the count read below can only come from the tap that follows.
    host.calls.clear();
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    tapWidget(h, "btn_rank");
    EXPECT_EQ(passedBoard(), 4);
}

TEST_F(FreshProfile, AFirstWinIsPaidForItsWholeScoreAndAReplayForWhatBeatsItsBest) {
    ASSERT_NE(home(), nullptr);
    struct Case {
        int score, expBest, expPaidFor;
    } cases[] = {{2400, 2400, 2400}, {2000, 2400, 0}, {2900, 2900, 500}};
    // The cases share one profile and must run in this order. The first win pays all 2400, the
    // lower 2000 pays nothing, and 2900 pays the 500 above the best of 2400.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        win(1002, c.score);
        if (HasFatalFailure()) return;
        auto* dialog = dynamic_cast<WinDialog*>(child("WinDialog"));
        ASSERT_NE(dialog, nullptr) << "level 2 pays through the win dialog";
        auto* level = dynamic_cast<GameScene*>(running()->getChildByName("GameScene"));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(player()->getMapScore(1002), c.expBest);
        // The expected gold uses the level's own formula on the paid part of the score, so the
        // test pins which points are paid and not the rate.
        EXPECT_EQ(dialog->goldGain, level->getRewardGold(c.expPaidFor));
        EXPECT_EQ(dialog->expGain, level->getRewardExp(c.expPaidFor));
        // Holds for the first case alone, where the paid part equals the whole score.
        if (c.expPaidFor == c.score) EXPECT_GT(dialog->goldGain, 40) << "not the +1 of a best of 100";
    }
}

}  // namespace
}  // namespace hometest
