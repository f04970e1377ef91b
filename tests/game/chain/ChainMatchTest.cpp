// Matching after a shot joins, gap closing, recoils and chain reactions.
#include "ChainHarness.h"
#include "engine/scene/LabelAtlas.h"

namespace chaintest {
namespace {

using ChainMatch = ChainTest;
// W is the rainbow type, which completes a run of whatever colour it touches; the other four are
// plain colours.
constexpr int G = 1, R = 2, Y = 3, B = 4, W = 8;

// Touching balls are 25 steps apart, and a run of three or more bursts for 10 points a ball. In
// the first case the reds stand at 400 and 375, the red shot joins behind the ball at 400, and the
// three pay 30. With R, B, B and a rainbow shot, one red and the rainbow are too few, so the
// rainbow goes with the two blues and the red stays.
TEST_F(ChainMatch, ShotsThatMakeARunBurstIt) {
    struct Case {
        std::string name;
        std::vector<int> chain;  // front first, touching, front at 400
        int hitIndex;            // the shot goes in behind this ball
        int shotType;
        int points;
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {"red between two reds", {R, R}, 0, R, 30, {}},
        {"rainbow takes the run in front", {R, R, B, B}, 1, W, 30, {B, B}},
        {"rainbow joins one colour on both sides", {R, R, R}, 0, W, 40, {}},
        {"rainbow takes the back run", {R, B, B}, 0, W, 30, {R}},
        {"three rainbows", {W, W}, 0, W, 30, {}},
        {"no run", {R, B}, 0, Y, 0, {R, Y, B}},
    };
    for (const Case& c : cases) {
        // The checks count calls, so a case needs a level with empty counters. This comes on top
        // of the SetUp and TearDown the test framework runs itself, so both must stand being
        // repeated.
        SetUp();
        GameLine* line = chain(straightPath(1000));
        int s = 400;
        for (int t : c.chain) put(line, t, s), s -= 25;
        const int hitStep = 400 - 25 * c.hitIndex;
        // Steps are 2 units apart on this path, so 1 unit back is half a step behind the ball's
        // centre. That puts the shot on the rear side, and it goes in behind the ball at hitIndex,
        // not ahead of it.
        Shoot_ball shot = shotAt(level, c.shotType, onStraight(hitStep) - eng::Vec2(1, 0));
        ASSERT_TRUE(line->updataShootBall(shot)) << c.name;
        frames(10);
        EXPECT_EQ(types(line), c.left) << c.name;
        if (c.points) {
            EXPECT_EQ(level->scores, (std::vector<int>{c.points})) << c.name;
            EXPECT_EQ(level->count("addCombo"), 1) << c.name;
            EXPECT_EQ(level->count("changeEmitterBallType"), 1) << c.name;
        } else {
            EXPECT_EQ(level->count("addScore"), 0) << c.name;
            EXPECT_EQ(level->count("addCombo"), 0) << c.name;
        }
        TearDown();
    }
}

TEST_F(ChainMatch, ComboIsReportedAtTheMiddleOfTheRun) {
    GameLine* line = chain(straightPath(1000));
    row(line, {R, R, R}, 400);
    // The search starts from the middle ball and has to look both ways to find 400, 375 and 350.
    ASSERT_TRUE(line->crush(line->balls[1].get(), true));
    ASSERT_EQ(level->comboAt.size(), 1u);
    EXPECT_LT(level->comboAt[0].distance(onStraight(375)), 0.01f);
}

TEST_F(ChainMatch, AskingNeverRemovesAnything) {
    GameLine* line = chain(straightPath(1000));
    row(line, {R, R, R}, 400);
    EXPECT_TRUE(line->crush(line->balls[0].get(), false));
    EXPECT_EQ(line->balls.size(), 3u);
    EXPECT_TRUE(level->calls.empty());
    // A 28-step gap breaks the run.
    line->balls[2]->step = 347;
    // The last red moved from 350 to 347, so it is 375 - 347 = 28 behind its neighbour. Seen from
    // the front ball the run now ends after two, short of the three it needs.
    EXPECT_FALSE(line->crush(line->balls[0].get(), false));
}

// Blue, three reds, blue: bursting the reds leaves two blues 101 steps apart.
struct GapFixture {
    std::vector<Ball*> front;  // the balls ahead of the gap, front first
    Ball* behind;              // the blue behind the gap
};

class ChainGap : public ChainTest {
protected:
    // The last ball of the front group lands on 501 whatever the group's size: two balls start at
    // 501 + 25 = 526. The reds take 475, 450 and 425, and the back group starts at 400. backTypes
    // must not be empty, because behind is set only by the ball at 400.
    GapFixture build(GameLine* line, std::initializer_list<int> frontTypes, std::initializer_list<int> backTypes) {
        GapFixture f;
        int s = 501 + 25 * (static_cast<int>(frontTypes.size()) - 1);
        for (int t : frontTypes) f.front.push_back(put(line, t, s)), s -= 25;
        for (int step : {475, 450, 425}) put(line, R, step);
        s = 400;
        for (int t : backTypes) {
            Ball* b = put(line, t, s);
            if (s == 400) f.behind = b;
            s -= 25;
        }
        return f;
    }
};

TEST_F(ChainGap, GapClosesFiveThenOneStepAFrameAndANonMatchRecoils) {
    GameLine* line = chain(straightPath(1000));
    GapFixture f = build(line, {B}, {B, Y});
    ASSERT_TRUE(line->crush(line->balls[2].get(), true));
    ASSERT_EQ(line->attracts.size(), 1u);
    // The record names the ball ahead of the gap, because that side moves back towards the ball
    // behind it.
    EXPECT_EQ(line->attracts[0].ball.get(), f.front[0]);
    std::vector<int> moved;
    int last = f.front[0]->step;
    for (int i = 0; i < 16; ++i) {
        frames(1);
        moved.push_back(last - f.front[0]->step);
        last = f.front[0]->step;
    }
    // From 101 steps apart to touching at 25 is 76 steps: fifteen moves of 5, then a move of 1 so
    // that the ball stops at 25 and does not overlap.
    std::vector<int> expected(15, 5);
    expected.push_back(1);
    EXPECT_EQ(moved, expected);
    EXPECT_EQ(f.front[0]->step - f.behind->step, 25);
    frames(1);  // they meet: two blues make no run
    EXPECT_TRUE(line->attracts.empty());
    ASSERT_EQ(line->rollbacks.size(), 1u);
    EXPECT_EQ(line->rollbacks[0].ball.get(), f.front[0]);
    EXPECT_EQ(line->rollbacks[0].target, 50);
    // Met at 425: the joined part is knocked back 50 steps.
    frames(20);
    EXPECT_TRUE(line->rollbacks.empty());
    // The two blues and the yellow stood at 425, 400 and 375; the recoil takes 50 off all three.
    EXPECT_EQ(steps(line), (std::vector<int>{375, 350, 325}));
    EXPECT_EQ(level->count("addCombo"), 1);
}

TEST_F(ChainGap, AMatchingMeetingBurstsAgain) {
    GameLine* line = chain(straightPath(1000));
    GapFixture f = build(line, {B, B}, {B, Y, G});
    ASSERT_TRUE(line->crush(line->balls[3].get(), true));
    frames(17);  // 15 frames of 5, one of 1, then the meeting
    EXPECT_EQ(types(line), (std::vector<int>{Y, G}));
    EXPECT_EQ(level->scores, (std::vector<int>{30, 30}));
    EXPECT_EQ(level->count("addCombo"), 2);
    // The first ball behind the run that does not match is knocked back 25.
    ASSERT_EQ(line->rollbacks.size(), 1u);
    EXPECT_EQ(line->rollbacks[0].ball->type, Y);
    EXPECT_EQ(line->rollbacks[0].target, 25);
    (void)f;
}

TEST_F(ChainGap, DifferentColoursOnBothSidesLeaveTheGapOpen) {
    GameLine* line = chain(straightPath(1000));
    build(line, {G}, {B});
    ASSERT_TRUE(line->crush(line->balls[1].get(), true));
    EXPECT_TRUE(line->attracts.empty());
    EXPECT_FALSE(line->isScheduled("attract"));
}

TEST_F(ChainGap, BurstThatEmptiesAFullyDealtChainWaitsToWin) {
    GameLine* line = chain(straightPath(1000), 3);
    // The chain is made for three balls in total, and dealt is set by hand to say that all of them
    // have been handed out.
    line->dealt = 3;
    row(line, {R, R, R}, 400);
    ASSERT_TRUE(line->crush(line->balls[0].get(), true));
    EXPECT_EQ(line->state, 5);
    EXPECT_EQ(level->count("notifyWinWaitState"), 1);
}

TEST_F(ChainGap, BurstBallsHandTheirEffectsToTheLevel) {
    GameLine* line = chain(straightPath(1000));
    put(line, R, 400, EFFECT_BOMB);
    put(line, R, 375, EFFECT_HOURGLASS);
    put(line, R, 350, EFFECT_STEEL);
    put(line, R, 325, EFFECT_AIM);
    put(line, R, 300, EFFECT_LIGHTNING);
    // The five touching reds burst together. Bomb and lightning go into the level's queue, in
    // chain order, while the other three effects show up as one direct call apiece.
    ASSERT_TRUE(line->crush(line->balls[0].get(), true));
    EXPECT_EQ(level->queued, (std::vector<int>{EFFECT_BOMB, EFFECT_LIGHTNING}));
    EXPECT_EQ(level->count("pauseroll"), 1);
    EXPECT_EQ(level->count("strikeEffect"), 1);
    EXPECT_EQ(level->count("subLineEffect"), 1);
}

}  // namespace
}  // namespace chaintest

namespace chaintest {
namespace {

TEST_F(ChainMatch, BurstShowsItsPointsOnThePlayField) {
    GameLine* line = chain(straightPath(1000));
    row(line, {R, R, R, R}, 400);
    ASSERT_TRUE(line->crush(line->balls[1].get(), true));
    std::vector<std::string> texts;
    for (eng::Node* c : level->playField->getChildren())
        if (auto* digits = dynamic_cast<eng::LabelAtlas*>(c)) texts.push_back(digits->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"40"}));
    EXPECT_EQ(spritesOfSize(level->playField, {8, 8}), 1);  // the plus sign
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/xiaochu.mp3"}));
    frames(70);  // the pop-up rises and leaves
    EXPECT_EQ(level->playField->getChildrenCount(), 0u);
}

TEST_F(ChainMatch, ShotsSoundOnContactAndAtAMeetingWithoutAMatch) {
    GameLine* line = chain(straightPath(1000));
    row(line, {R, B}, 400);
    // Yellow between red and blue makes no run, and no frame passes before the sounds are read, so
    // the list holds the contact sound alone.
    Shoot_ball shot = shotAt(level, Y, onStraight(400) - eng::Vec2(1, 0));
    ASSERT_TRUE(line->updataShootBall(shot));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/attact.mp3"}));
}

}  // namespace
}  // namespace chaintest
