// Shots meeting a chain: the hit test, front or back, making room, the glide, and steel shots.
#include "ChainHarness.h"

namespace chaintest {
namespace {

using ChainShot = ChainTest;
constexpr int R = 2, Y = 3, B = 4;

TEST_F(ChainShot, BallsUpToStep12CannotBeHit) {
    for (int step : {12, 13}) {
        SetUp();
        GameLine* line = chain(straightPath(1000));
        Ball* target = put(line, 1, step);
        Shoot_ball shot = shotAt(level, 2, onStraight(step));
        EXPECT_EQ(line->checkCollision(shot.ball.get()), step == 13 ? target : nullptr) << step;
        EXPECT_EQ(line->updataShootBall(shot), step == 13) << step;
        TearDown();
    }
}

TEST_F(ChainShot, FrontOrBackByTheNearerNeighbourPoint) {
    struct Case {
        float dx;  // shot offset along the path from the hit ball
        int type;
    };
    for (const Case& c : {Case{1, GameLine::INSERT_FRONT}, Case{0, GameLine::INSERT_BACK},
                          Case{-1, GameLine::INSERT_BACK}}) {
        SetUp();
        GameLine* line = chain(straightPath(1000));
        auto r = row(line, {1, 2, 3}, 225);
        // Off the path by 30 so that only the middle ball is touched.
        Shoot_ball shot = shotAt(level, 4, onStraight(200) + eng::Vec2(c.dx, -30));
        ASSERT_TRUE(line->updataShootBall(shot));
        ASSERT_EQ(line->collisions.size(), 2u) << c.dx;
        if (c.type == GameLine::INSERT_FRONT) {
            EXPECT_EQ(line->collisions[0].neighbour.get(), r[0]);
            EXPECT_EQ(line->collisions[0].push, 1);
            EXPECT_EQ(line->collisions[1].neighbour.get(), r[1]);
            EXPECT_EQ(line->collisions[1].push, 0);
            EXPECT_EQ(shot.ball->step, 212);
        } else {
            EXPECT_EQ(line->collisions[0].neighbour.get(), r[2]);
            EXPECT_EQ(line->collisions[0].push, 0);
            EXPECT_EQ(line->collisions[1].neighbour.get(), r[1]);
            EXPECT_EQ(line->collisions[1].push, 1);
            EXPECT_EQ(shot.ball->step, 188);
        }
        EXPECT_TRUE(line->inserting);
        EXPECT_EQ(shot.ball->getParent(), line);
        EXPECT_EQ(level->count("addScore"), 0);
        TearDown();
    }
}

TEST_F(ChainShot, AtTheEndsOnlyTheHitBallMakesRoom) {
    const int n = 1000;
    GameLine* line = chain(straightPath(n));
    Ball* front = put(line, 1, n - 5);
    Shoot_ball shot = shotAt(level, 4, onStraight(n - 5) + eng::Vec2(3, 0));
    ASSERT_TRUE(line->updataShootBall(shot));
    // The point ahead of the front ball is off the path, so the shot goes behind it.
    ASSERT_EQ(line->collisions.size(), 1u);
    EXPECT_EQ(line->collisions[0].neighbour.get(), front);
    EXPECT_EQ(line->collisions[0].push, 1);
    EXPECT_EQ(shot.ball->step, n - 17);
}

TEST_F(ChainShot, AfterTheGlideBothSidesStand25StepsFromTheNewBall) {
    GameLine* line = chain(straightPath(1000));
    row(line, {1, R, Y}, 300);
    Shoot_ball shot = shotAt(level, B, onStraight(275) - eng::Vec2(1, 0));
    ASSERT_TRUE(line->updataShootBall(shot));
    frames(5);
    EXPECT_EQ(line->indexOf(shot.ball.get()), -1);  // still gliding
    frames(5);
    EXPECT_EQ(types(line), (std::vector<int>{1, R, B, Y}));
    EXPECT_EQ(steps(line), (std::vector<int>{313, 288, 263, 238}));
    EXPECT_LT(shot.ball->getPosition().distance(onStraight(263)), 0.01f);
    EXPECT_FALSE(line->inserting);
    EXPECT_TRUE(line->collisions.empty());
    EXPECT_EQ(level->count("addScore"), 0);
}

TEST_F(ChainShot, ShotWhoseTargetVanishedBurnsOut) {
    GameLine* line = chain(straightPath(1000));
    auto r = row(line, {1, R}, 300);
    Shoot_ball shot = shotAt(level, B, onStraight(300) - eng::Vec2(1, 0));
    ASSERT_TRUE(line->updataShootBall(shot));
    line->balls.erase(line->balls.begin());  // the hit ball leaves before the glide ends
    line->removeCollisionBall(r[0]);
    frames(10);
    EXPECT_EQ(line->indexOf(shot.ball.get()), -1);
    EXPECT_TRUE(shot.ball->crushing);
    EXPECT_FALSE(line->inserting);
    EXPECT_EQ(types(line), (std::vector<int>{R}));
}

TEST_F(ChainShot, SteelShotTakesEveryBallItTouchesAndFliesOn) {
    GameLine* line = chain(straightPath(1000));
    row(line, {1, R, Y, B, 1}, 400);
    Shoot_ball shot = shotAt(level, 1, onStraight(350), EFFECT_STEEL);
    for (int step : {350, 325, 300}) {
        shot.ball->setPosition(onStraight(step));
        EXPECT_FALSE(line->updataShootBall(shot));
    }
    EXPECT_EQ(steps(line), (std::vector<int>{400, 375}));
    EXPECT_EQ(types(line), (std::vector<int>{1, R}));
    EXPECT_EQ(level->scores, (std::vector<int>{10, 10, 10}));
    EXPECT_TRUE(line->attracts.empty());  // the gap stays open
}

TEST_F(ChainShot, NoLevelLayerNoHit) {
    GameLine* line = chain(straightPath(1000));
    put(line, 1, 300);
    Shoot_ball shot = shotAt(level, 2, onStraight(300));
    level->setName("Elsewhere");
    EXPECT_FALSE(line->updataShootBall(shot));
}

TEST_F(ChainShot, AimFindsTheNearestVisibleBallAlongTheLine) {
    GameLine* line = chain(straightPath(1000));
    row(line, {1, 2, 3}, 300);  // x 600, 550, 500
    put(line, 4, 10);            // at the start of the path: never aimed at
    // From the right along the path: the ball at x 600 comes first.
    EXPECT_EQ(line->getNearPos({900, 360}, {0, 360}), eng::Vec2(600, 360));
    // From below, straight up through x 550, passing within 25.
    EXPECT_EQ(line->getNearPos({560, 100}, {560, 700}), eng::Vec2(550, 360));
    EXPECT_EQ(line->getNearPos({20, 100}, {20, 700}), eng::Vec2(0, 0));
    // Farther than 1000 from the start point: nothing.
    EXPECT_EQ(line->getNearPos({1620, 360}, {0, 360}), eng::Vec2(0, 0));
}

// While a shot glides into the slot behind the back ball, the roll-in keeps dealing at step 0 and
// pushing the new balls up from behind; they must not run through the slot.
TEST_F(ChainShot, BallsDealtWhileTheShotGlidesStayBehindIt) {
    GameLine* line = chain(straightPath(2000), 100, 20, 50);
    startAt(line, 2, 1, 1);
    Ball* back = put(line, 1, 40);
    Shoot_ball shot = shotAt(level, R, onStraight(40) - eng::Vec2(1, 0));
    ASSERT_TRUE(line->updataShootBall(shot));
    ASSERT_EQ(shot.ball->step, 28);
    line->resumeroll();
    for (int f = 0; f < 40; ++f) {
        frames(1);
        const std::vector<int> s = steps(line);
        for (std::size_t k = 1; k < s.size(); ++k)
            ASSERT_LT(s[k], s[k - 1]) << "frame " << f << " ball " << k;
    }
    const int bi = line->indexOf(shot.ball.get());
    ASSERT_EQ(bi, line->indexOf(back) + 1);
    ASSERT_GT(static_cast<int>(line->balls.size()), bi + 1);  // dealt behind the shot
}

// A gap whose sides stand the wrong way round counts as closed, so the front part is not drawn back
// without end.
TEST_F(ChainShot, GapClosingEndsWhenTheSidesAreCrossed) {
    GameLine* line = chain(straightPath(1000));
    Ball* a = put(line, R, 300);
    Ball* b = put(line, R, 200);
    b->setStep(330, true);  // b now stands ahead of a, though behind it in the chain
    line->addBallToAttract(a);
    line->schedule([line](float dt) { line->attract(dt); }, "attract");
    frames(3);
    EXPECT_TRUE(line->attracts.empty());
    EXPECT_FALSE(line->isScheduled("attract"));
    EXPECT_GE(a->step, 290);
}

}  // namespace
}  // namespace chaintest
