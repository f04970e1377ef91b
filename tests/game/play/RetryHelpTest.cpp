// The help a level gives after three fails in a row: slower chains and the front colour more often
// in the shooters, growing by a step per further fail, ended by a win, kept per level.
#include "PlayFixture.h"

#include "engine/platform/KeyValueStore.h"
#include "game/play/RetryHelp.h"
#include "game/profile/PlayerInfo.h"

namespace playtest {
namespace {

class RetryHelpTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        player = PlayerInfo::getInstance();
        wasOn = player->getRetryHelp();
        player->setRetryHelp(true, false);  // as a player's profile has it
        setup.speed = 300;                  // the chain reaches its end in a few seconds
        setup.ballCount = 40;
        id = addLevel(setup);
        other = addLevel(setup);
    }
    void TearDown() override {
        player->clearFailStreak(id);
        player->clearFailStreak(other);
        player->setRetryHelp(wasOn, false);
        PlayTest::TearDown();
    }

    // Plays a try of the level until its chain reaches the end and the level is lost (no continue).
    void loseOnce(int level) {
        GameScene* l = openId(level);
        ASSERT_NE(l, nullptr);
        l->setCanResurrect(false);
        const long from = stepper.frame();
        ASSERT_TRUE(stepper.stepUntil([l] { return l->playState == PlayState::Failing; }, 60 * 60))
            << "the chain never reached its end";
        EXPECT_GT(stepper.frame() - from, 60) << "a try lasts until its chain has rolled to the end";
    }

    // The share of new shooter balls that take the colour at the front of the chain.
    static double frontShareOf(GameScene* l, int draws) {
        const int front = l->getFrontColour();
        int same = 0;
        for (int i = 0; i < draws; ++i) {
            eng::RefPtr<Ball> b(l->getRandomEmitterBall());
            same += b->getType() == front;
        }
        return double(same) / draws;
    }

    PlayerInfo* player = nullptr;
    bool wasOn = true;
    LevelSetup setup;
    int id = 0, other = 0;
};

TEST_F(RetryHelpTest, ThreeFailsMakeTheFourthTryEasierAndAWinEndsIt) {
    constexpr int kDraws = 6000;
    GameScene* first = openId(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->retrySteps, 0);
    EXPECT_FLOAT_EQ(first->lines[0]->speed, 300.0f);
    ASSERT_TRUE(rollIn(first));
    // Four colours: a new ball matches the front one time in four (the rainbow gate aside).
    const double plain = frontShareOf(first, kDraws);
    EXPECT_NEAR(plain, 0.25, 0.03);

    for (int k = 0; k < 3; ++k) {
        loseOnce(id);
        EXPECT_EQ(player->getFailStreak(id), k + 1);
        if (k < 2) {
            GameScene* l = openId(id);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->retrySteps, 0) << "no help before the third fail";
            EXPECT_FLOAT_EQ(l->lines[0]->speed, 300.0f);
        }
    }
    // The fourth try: 4 % slower, and one ball in ten more takes the front colour.
    GameScene* fourth = openId(id);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->retrySteps, 1);
    EXPECT_FLOAT_EQ(fourth->lines[0]->speed, 300.0f * 0.96f);
    ASSERT_TRUE(rollIn(fourth));
    const double helped = frontShareOf(fourth, kDraws);
    EXPECT_NEAR(helped, 0.10 + 0.90 * plain, 0.03);
    EXPECT_GT(helped, plain + 0.05);

    // Another level keeps its own count.
    GameScene* elsewhere = openId(other);
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(elsewhere->retrySteps, 0);

    // Each further fail adds a step, up to the last one, which still leaves 80 % of the speed.
    loseOnce(id);
    GameScene* fifth = openId(id);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->retrySteps, 2);
    EXPECT_FLOAT_EQ(fifth->lines[0]->speed, 300.0f * 0.92f);
    for (int k = 0; k < 6; ++k) loseOnce(id);
    GameScene* late = openId(id);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->retrySteps, retryhelp::kMostSteps);
    EXPECT_FLOAT_EQ(late->lines[0]->speed, 300.0f * 0.80f);
    ASSERT_TRUE(rollIn(late));
    EXPECT_NEAR(frontShareOf(late, kDraws), 0.30 + 0.70 * plain, 0.03);

    // A win ends it: the next try is the level as it stands in the table.
    late->win();
    EXPECT_EQ(player->getFailStreak(id), 0);
    EXPECT_EQ(player->getStore().getStringForKey(PlayerInfo::failStreakKey(id), "none"), "none")
        << "the level's key is gone";
    GameScene* after = openId(id);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->retrySteps, 0);
    EXPECT_FLOAT_EQ(after->lines[0]->speed, 300.0f);
}

TEST_F(RetryHelpTest, OffInTheSettingsNoFailHelps) {
    player->setRetryHelp(false, false);
    for (int k = 0; k < 4; ++k) loseOnce(id);
    EXPECT_EQ(player->getFailStreak(id), 4) << "the fails still count";
    GameScene* l = openId(id);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->retrySteps, 0);
    EXPECT_FLOAT_EQ(l->lines[0]->speed, 300.0f);
}

}  // namespace
}  // namespace playtest
