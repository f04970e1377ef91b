// The danger warning: starting when the front ball enters the last stretch of its path, beating
// faster as it nears the end, stopping when the front ball is pushed back, standing still while the
// level is paused, and absent when the player turned it off.
#include "game/end/EndFixture.h"

#include "game/chain/DangerWarning.h"

namespace endtest {
namespace {

using DangerTest = EndTest;

DangerWarning* warningOf(GameLine* line) {
    return dynamic_cast<DangerWarning*>(line->getChildByName(DangerWarning::kName));
}

// Puts the chain's front ball `left` steps before the end of its path.
void frontAt(GameLine* line, int left) {
    line->moveBall(line->stepCount() - left - line->frontBall()->getStep());
}

TEST_F(DangerTest, TheStretchIsAFifthOfThePathWithinItsBounds) {
    struct Case {
        int path, zone;
    };
    for (const Case& c : {Case{560, 250}, Case{1190, 250}, Case{1600, 320}, Case{2438, 487}, Case{3137, 500}})
        EXPECT_EQ(DangerWarning::zoneSteps(c.path), c.zone) << c.path;
}

TEST_F(DangerTest, StartsInTheStretchBeatsFasterNearTheEndAndStopsWhenPushedBack) {
    playtest::LevelSetup setup;
    setup.speed = 0.001f;  // the chain keeps where the test puts it
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    GameLine* line = level->lines.front();
    DangerWarning* warning = warningOf(line);
    ASSERT_NE(warning, nullptr) << "on by default";
    const int zone = DangerWarning::zoneSteps(line->stepCount());

    frontAt(line, zone + 20);
    stepper.step(60);
    EXPECT_FALSE(warning->isActive());
    EXPECT_EQ(audio.effectPlayCount(DangerWarning::kSound), 0);

    frontAt(line, zone * 3 / 4);
    stepper.step(1);
    ASSERT_TRUE(warning->isActive());
    EXPECT_NEAR(warning->getIntensity(), 0.25f, 0.02f);
    EXPECT_EQ(audio.effectPlayCount(DangerWarning::kSound), 1) << "the first beat at once";
    ASSERT_NE(warning->getGlow(), nullptr);
    EXPECT_TRUE(warning->getGlow()->isVisible());
    const float farPeriod = warning->beatPeriod();
    const int before = audio.effectPlayCount(DangerWarning::kSound);
    stepper.step(360);
    const int farBeats = audio.effectPlayCount(DangerWarning::kSound) - before;

    frontAt(line, zone / 10);
    stepper.step(1);
    EXPECT_NEAR(warning->getIntensity(), 0.9f, 0.02f);
    EXPECT_LT(warning->beatPeriod(), farPeriod);
    const int nearStart = audio.effectPlayCount(DangerWarning::kSound);
    stepper.step(360);
    const int nearBeats = audio.effectPlayCount(DangerWarning::kSound) - nearStart;
    // Six seconds: about 6 / 0.85 beats far off, 6 / 0.46 near the end.
    EXPECT_NEAR(farBeats, 7, 1);
    EXPECT_NEAR(nearBeats, 13, 1);
    EXPECT_GT(nearBeats, farBeats);

    // A burst pushes the front back out of the stretch: the warning stops at once.
    frontAt(line, zone + 50);
    stepper.step(1);
    EXPECT_FALSE(warning->isActive());
    EXPECT_FALSE(warning->getGlow()->isVisible());
    const int after = audio.effectPlayCount(DangerWarning::kSound);
    stepper.step(180);
    EXPECT_EQ(audio.effectPlayCount(DangerWarning::kSound), after);
}

TEST_F(DangerTest, APausedLevelHoldsItsWarningStill) {
    playtest::LevelSetup setup;
    setup.speed = 0.001f;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    GameLine* line = level->lines.front();
    frontAt(line, 30);
    stepper.step(2);
    ASSERT_TRUE(warningOf(line)->isActive());
    level->_pause();
    const int beats = audio.effectPlayCount(DangerWarning::kSound);
    stepper.step(300);
    EXPECT_EQ(audio.effectPlayCount(DangerWarning::kSound), beats);
    level->_resume();
    stepper.step(60);
    EXPECT_GT(audio.effectPlayCount(DangerWarning::kSound), beats);
}

TEST_F(DangerTest, OnlyTheChainInTheMostDangerBeats) {
    playtest::LevelSetup setup;
    setup.speed = 0.001f;
    setup.paths = {"play/low.dat", "play/high.dat"};
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    ASSERT_EQ(level->lines.size(), 2u);
    frontAt(level->lines[0], 200);
    frontAt(level->lines[1], 40);
    stepper.step(1);
    EXPECT_TRUE(warningOf(level->lines[0])->isActive());
    EXPECT_TRUE(warningOf(level->lines[1])->isActive());
    stepper.step(300);
    EXPECT_EQ(warningOf(level->lines[0])->getBeats(), 0) << "the nearer chain beats for both";
    EXPECT_GT(warningOf(level->lines[1])->getBeats(), 5);
}

TEST_F(DangerTest, TurnedOffNoChainWarns) {
    player()->setDangerWarning(false);
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    for (GameLine* line : level->lines) EXPECT_EQ(warningOf(line), nullptr);
    EXPECT_EQ(store->getBoolForKey(PlayerInfo::kDangerWarningKey, true), false) << "kept under its own key";
}

}  // namespace
}  // namespace endtest
