// Lightning and bomb shots, and effects placed on chain balls.
#include "ChainHarness.h"

namespace chaintest {
namespace {

using ChainSpecial = ChainTest;

// The touched ball goes first and up to seven of the rest follow: with 5 balls 1 + 4 leave 0, with
// 20 balls 1 + 7 leave 12. SetUp and TearDown are called once per case so that the scores and call
// counts checked below start from nothing.
TEST_F(ChainSpecial, LightningStrikesUpToSevenOfTheBallsLeft) {
    struct Case {
        int balls;
        int struck;
    };
    for (const Case& c : {Case{5, 4}, Case{8, 7}, Case{20, 7}}) {
        SetUp();
        GameLine* line = chain(straightPath(2000));
        std::vector<Ball*> all;
        for (int i = 0; i < c.balls; ++i) all.push_back(put(line, 1 + i % 5, 1000 - 25 * i));
        Shoot_ball shot = shotAt(level, 3, onStraight(1000), EFFECT_LIGHTNING);
        ASSERT_TRUE(line->updataShootBall(shot));
        EXPECT_EQ(static_cast<int>(line->balls.size()), c.balls - 1 - c.struck) << c.balls;
        // The touched ball scores nothing; each struck one 10.
        EXPECT_EQ(level->scores, (std::vector<int>{10 * c.struck})) << c.balls;
        EXPECT_TRUE(all[0]->crushing);
        EXPECT_TRUE(shot.ball->crushing);
        int gone = 0;
        // The balls have already left the chain here and are read through the raw pointers kept
        // above, so a crushing ball must outlive its place in line->balls.
        for (Ball* b : all) gone += b->crushing;
        EXPECT_EQ(gone, 1 + c.struck);
        EXPECT_EQ(level->count("changeEmitterBallType"), 1);
        TearDown();
    }
}

// Counts the line's direct children that are armatures at one z order. The cast is null for balls
// and other nodes, so these add 0 even when they share that order.
int flashes(const GameLine* line, int z) {
    int n = 0;
    for (eng::Node* c : line->getChildren()) n += dynamic_cast<eng::Armature*>(c) && c->getLocalZOrder() == z;
    return n;
}

// Only struck balls get a flash at 99999, while the touched one gets the bolt at 101. Both struck
// balls score, flash or not, hence 20.
TEST_F(ChainSpecial, StruckBallsPastStep25FlashAndTheFlashesLeave) {
    GameLine* line = chain(straightPath(2000));
    put(line, 1, 300);  // touched by the shot
    put(line, 2, 26);
    put(line, 3, 20);
    Shoot_ball shot = shotAt(level, 3, onStraight(300), EFFECT_LIGHTNING);
    ASSERT_TRUE(line->updataShootBall(shot));
    EXPECT_EQ(flashes(line, 99999), 1);  // the ball at 26; the one at 20 burns without
    EXPECT_EQ(flashes(line, 101), 1);    // the bolt where the shot touched
    EXPECT_EQ(level->scores, (std::vector<int>{20}));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/shandianqiu.mp3"}));
    frames(10);  // six-frame movements, played once
    EXPECT_EQ(flashes(line, 99999), 0);
    EXPECT_EQ(flashes(line, 101), 0);
}

// Both balls behind the touched one are struck, but only the bomb ends up in the queue. The steel
// effect leaves no entry and causes no second strikeEffect call.
TEST_F(ChainSpecial, LightningHandsOnTheEffectsOfStruckBalls) {
    GameLine* line = chain(straightPath(2000));
    put(line, 1, 500);
    put(line, 2, 475, EFFECT_BOMB);
    put(line, 3, 450, EFFECT_STEEL);
    Shoot_ball shot = shotAt(level, 3, onStraight(500), EFFECT_LIGHTNING);
    ASSERT_TRUE(line->updataShootBall(shot));
    EXPECT_EQ(level->queued, (std::vector<int>{EFFECT_BOMB}));
    EXPECT_EQ(level->count("strikeEffect"), 1);
}

TEST_F(ChainSpecial, LightningThatClearsAFullyDealtChainWaitsToWin) {
    GameLine* line = chain(straightPath(2000), 3);
    // Matches the 3 given to chain(), so no ball is still to come. An empty chain then means state
    // 5 and one notice to the level.
    line->dealt = 3;
    row(line, {1, 2, 3}, 500);
    Shoot_ball shot = shotAt(level, 3, onStraight(500), EFFECT_LIGHTNING);
    ASSERT_TRUE(line->updataShootBall(shot));
    EXPECT_TRUE(line->balls.empty());
    EXPECT_EQ(line->state, 5);
    EXPECT_EQ(level->count("notifyWinWaitState"), 1);
}

TEST_F(ChainSpecial, BombBurstsBallsOfEveryChainWithin120) {
    // Two straight chains 60 apart; the bomb between them at x 400.
    GameLine* lower = chain(straightPath(1000, 360));
    GameLine* upper = chain(straightPath(1000, 420));
    row(lower, {1, 2, 3, 4, 5, 1, 2, 3}, 300);  // x 600 down to 250
    row(upper, {1, 2, 3, 4, 5, 1, 2, 3}, 300);
    // Only the lower chain is asked about the hit, yet the upper one must lose its balls too.
    // Steps 250 to 150 burst on each, five balls at 10 points, which gives one score of 50 per
    // chain. The balls at x 250 and 550 are 150 away sideways and stay.
    Shoot_ball bomb = shotAt(level, 1, {400, 380}, EFFECT_BOMB);
    ASSERT_TRUE(lower->updataShootBall(bomb));
    EXPECT_EQ(level->count("burst"), 1);
    // Within 120 of (400, 380): x 300 to 500 on both chains.
    EXPECT_EQ(steps(lower), (std::vector<int>{300, 275, 125}));
    EXPECT_EQ(steps(upper), (std::vector<int>{300, 275, 125}));
    EXPECT_EQ(level->scores, (std::vector<int>{50, 50}));
    EXPECT_TRUE(lower->attracts.empty());
    EXPECT_EQ(level->count("addCombo"), 0);
}

TEST_F(ChainSpecial, BombThatEmptiesAFullyDealtChainWaitsToWin) {
    GameLine* line = chain(straightPath(1000), 2);
    line->dealt = 2;
    row(line, {1, 2}, 300);
    // The bomb sits at x 580, with the balls at x 600 and 550, so both are well inside its reach.
    Shoot_ball bomb = shotAt(level, 1, onStraight(290), EFFECT_BOMB);
    ASSERT_TRUE(line->updataShootBall(bomb));
    EXPECT_TRUE(line->balls.empty());
    EXPECT_EQ(line->state, 5);
    EXPECT_EQ(level->count("notifyWinWaitState"), 1);
}

// An empty chain and a chain whose only ball already has an effect both answer false, and the
// steel effect is not overwritten. Once it is cleared the same call succeeds, and effectTime
// starts at 0.
TEST_F(ChainSpecial, RandomEffectGoesOnlyToABallWithoutOne) {
    GameLine* line = chain(straightPath(1000));
    EXPECT_FALSE(line->addRandomEffect(EFFECT_BOMB));
    Ball* only = put(line, 1, 300, EFFECT_STEEL);
    EXPECT_FALSE(line->addRandomEffect(EFFECT_BOMB));
    EXPECT_EQ(only->effect, EFFECT_STEEL);
    only->setEffectType(EFFECT_NONE, false);
    EXPECT_TRUE(line->addRandomEffect(EFFECT_BOMB));
    EXPECT_EQ(only->effect, EFFECT_BOMB);
    EXPECT_FLOAT_EQ(only->effectTime, 0.0f);
}

}  // namespace
}  // namespace chaintest
