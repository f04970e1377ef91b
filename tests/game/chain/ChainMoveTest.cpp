// How a chain moves: the roll-in and the push in whole steps, the slow-down near the end, the loss,
// the refill, the recoil and the run-out.
#include "ChainHarness.h"

#include <algorithm>
#include <set>

namespace chaintest {
namespace {

using ChainMove = ChainTest;

TEST_F(ChainMove, RollInSpeedFallsWithEveryBallCounted) {
    // rollInCount 20, speed 50: each counted ball takes 32.5 off the 700 of the roll-in.
    struct Case {
        int rolledIn;
        int afterOne, afterTwo;  // steps moved, the fraction carried between frames
    };
    for (const Case& c : {Case{1, 13, 26}, Case{19, 1, 3}}) {
        SetUp();
        GameLine* line = chain(straightPath(2000), 100, 20, 50);
        ASSERT_NE(line, nullptr);
        startAt(line, 2, c.rolledIn, 1);
        EXPECT_FLOAT_EQ(line->rollInDecrement, 32.5f);
        Ball* b = put(line, 1, 0);
        line->resumeroll();
        frames(1);
        EXPECT_EQ(b->step, c.afterOne) << "rolledIn " << c.rolledIn;
        frames(1);
        EXPECT_EQ(b->step, c.afterTwo) << "rolledIn " << c.rolledIn;
        TearDown();
    }
}

TEST_F(ChainMove, RollInHandsOverToThePushOnceEveryBallIsCounted) {
    GameLine* line = chain(straightPath(2000), 100, 20, 50);
    line->start();
    line->unschedule("scheduleStartEffect");
    line->state = 2;
    line->rolledIn = 20;
    put(line, 1, 100);
    line->resumeroll();
    frames(1);
    EXPECT_EQ(line->state, 3);
    EXPECT_FALSE(line->isScheduled("rollInBall"));
    EXPECT_TRUE(line->isScheduled("pushInBall"));
    EXPECT_TRUE(line->isScheduled("scheduleBallNum"));
    EXPECT_EQ(level->count("notifyRollingState"), 1);
}

TEST_F(ChainMove, RollInDealsOnlyWhenTheBackBallHasPassedStep21) {
    // 13 steps a frame from rolledIn 1: from 8 the back ball stops at 21, from 9 at 22.
    for (int from : {8, 9}) {
        SetUp();
        GameLine* line = chain(straightPath(2000), 100, 20, 50);
        startAt(line, 2, 1, 1);
        Ball* first = put(line, 1, from);
        line->resumeroll();
        frames(1);
        if (from == 8) {
            EXPECT_EQ(line->balls.size(), 1u);
            EXPECT_EQ(first->step, 21);
        } else {
            ASSERT_EQ(line->balls.size(), 2u);
            EXPECT_EQ(first->step, 22);
            EXPECT_EQ(line->balls.back()->step, 0);
            EXPECT_EQ(line->rolledIn, 2);
            frames(1);
            EXPECT_EQ(first->step - line->balls.back()->step, 25);
        }
        TearDown();
    }
}

TEST_F(ChainMove, PushSlowsDownNearTheEnd) {
    struct Case {
        int fromEnd;
        int perSecond;
    };
    for (const Case& c : {Case{251, 60}, Case{250, 45}, Case{200, 30}, Case{150, 15}, Case{10, 15}}) {
        SetUp();
        const int n = 1000;
        GameLine* line = chain(straightPath(n), 1, 20, 60);
        startAt(line, 3, 20, 1);
        line->headStep = n - c.fromEnd;
        Ball* b = put(line, 1, 300);
        line->resumeroll();  // hands over to the push on its first frame
        frames(1);
        const int before = b->step;
        frames(60);
        EXPECT_EQ(b->step - before, c.perSecond) << c.fromEnd << " steps from the end";
        TearDown();
    }
}

TEST_F(ChainMove, PushDealsWhenTheBackBallReachesStep25) {
    // A roll-in of 2 keeps the refill out of the way.
    GameLine* line = chain(straightPath(2000), 10, 2, 60);
    startAt(line, 3, 2, 1);
    Ball* b = put(line, 1, 20);
    line->resumeroll();
    frames(1);  // hand-over to the push, one step a frame
    while (b->step < 24) {
        frames(1);
        ASSERT_EQ(line->balls.size(), 1u) << "at step " << b->step;
    }
    frames(1);
    EXPECT_EQ(b->step, 25);
    ASSERT_EQ(line->balls.size(), 2u);
    EXPECT_EQ(line->balls.back()->step, 0);
    EXPECT_EQ(line->dealt, 2);
    EXPECT_EQ(level->count("addEffectBall"), 1);
    EXPECT_EQ(level->ballNum, 1);
}

TEST_F(ChainMove, LossIsReportedPastNPlus25AndAgainOnEveryPush) {
    for (bool resurrect : {false, true}) {
        SetUp();
        const int n = 500;
        GameLine* line = chain(straightPath(n));
        line->state = 3;
        level->canResurrect = resurrect;
        Ball* front = put(line, 1, n + 24);
        line->pushBallMove(front, 1);
        EXPECT_EQ(front->step, n + 25);
        EXPECT_EQ(level->count("isCanResurrect"), 0);
        line->pushBallMove(front, 1);
        line->pushBallMove(front, 1);
        EXPECT_EQ(level->count("isCanResurrect"), 2);
        if (resurrect) {
            EXPECT_EQ(level->count("_pause"), 2);
            EXPECT_EQ(level->count("notifyResurrection"), 2);
            EXPECT_EQ(level->count("notifyFailState"), 0);
        } else {
            EXPECT_EQ(level->count("notifyFailState"), 2);
            EXPECT_EQ(level->count("notifyResurrection"), 0);
        }
        // A shot gliding in holds the check back.
        line->inserting = true;
        line->pushBallMove(front, 1);
        EXPECT_EQ(level->count("isCanResurrect"), 2);
        TearDown();
    }
}

TEST_F(ChainMove, GroupMovesCloseUpTouchingBallsAndStopAtGaps) {
    GameLine* line = chain(straightPath(1000));
    Ball* far = put(line, 1, 300);    // 60 ahead of the next: not in the group
    Ball* near = put(line, 1, 240);   // 20 ahead of the back ball: first put 25 ahead
    Ball* back = put(line, 1, 220);
    line->pushBallMove(back, 10);
    EXPECT_EQ(steps(line), (std::vector<int>{300, 255, 230}));
    line->pullBallMove(far, -30);  // 45 ahead of the next: moves alone
    EXPECT_EQ(steps(line), (std::vector<int>{270, 255, 230}));
    line->pullBallMove(far, -1);  // the balls behind closer than 25 are first put 25 behind
    EXPECT_EQ(steps(line), (std::vector<int>{269, 244, 219}));
    EXPECT_EQ(near->getPosition(), eng::Vec2(488, 360));
    line->moveBall(-230);
    EXPECT_EQ(steps(line), (std::vector<int>{39, 14, -11}));
    EXPECT_EQ(back->getPosition(), eng::Vec2(-9999, -9999));
    line->moveBall(11);
    EXPECT_EQ(back->getPosition(), eng::Vec2(0, 360));
}

// A move longer than the gap to the next ball takes that ball along instead of passing through it.
TEST_F(ChainMove, LongGroupMovesNeverSwapTwoBalls) {
    GameLine* line = chain(straightPath(1000));
    Ball* front = put(line, 1, 300);
    Ball* back = put(line, 2, 270);
    line->pullBallMove(front, -40);
    EXPECT_EQ(steps(line), (std::vector<int>{260, 230}));
    line->pushBallMove(back, 40);
    EXPECT_EQ(steps(line), (std::vector<int>{300, 270}));
    EXPECT_EQ(line->frontBall(), front);
}

TEST_F(ChainMove, BallsShrinkNearTheEnd) {
    const int n = 500;
    GameLine* line = chain(straightPath(n));
    line->state = 3;
    Ball* b = put(line, 1, n - 14);
    line->pushBallMove(b, 1);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    line->pushBallMove(b, 1);
    EXPECT_FLOAT_EQ(b->getScale(), 0.9f);
}

TEST_F(ChainMove, RefillStartsBelowHalfTheRollInCount) {
    for (int count : {9, 10}) {
        SetUp();
        GameLine* line = chain(straightPath(3000), 100, 20, 60);
        startAt(line, 3, 20, count);
        for (int i = 0; i < count; ++i) put(line, 1, 25 * (count - 1 - i));
        line->resumeroll();
        frames(2);
        if (count == 9) {
            EXPECT_EQ(line->rolledIn, 6);
            EXPECT_TRUE(line->isScheduled("rollInBall"));
            EXPECT_FALSE(line->isScheduled("pushInBall"));
        } else {
            EXPECT_EQ(line->rolledIn, 20);
            EXPECT_FALSE(line->isScheduled("rollInBall"));
            EXPECT_TRUE(line->isScheduled("pushInBall"));
        }
        TearDown();
    }
}

TEST_F(ChainMove, RecoilOf50Takes13Frames) {
    GameLine* line = chain(straightPath(1000));
    line->state = 3;
    line->rollPaused = true;
    auto r = row(line, {1, 2, 3}, 400);
    line->addBallToRollback(r[0], 1);
    line->schedule([line](float dt) { line->hitRollback(dt); }, "hitRollback");
    std::vector<int> moved;
    int last = r[0]->step;
    for (int f = 0; f < 13; ++f) {
        frames(1);
        moved.push_back(last - r[0]->step);
        last = r[0]->step;
    }
    EXPECT_EQ(moved, (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2}));
    EXPECT_EQ(steps(line), (std::vector<int>{350, 325, 300}));
    EXPECT_FALSE(line->isScheduled("hitRollback"));
    EXPECT_FALSE(line->isScheduled("rollInBall"));  // paused: the roll stays stopped
    EXPECT_TRUE(line->rollbacks.empty());
}

TEST_F(ChainMove, RecoilRecordIsRestartedNotDuplicated) {
    GameLine* line = chain(straightPath(1000));
    Ball* b = put(line, 1, 400);
    line->addBallToRollback(b, 1);
    line->rollbacks[0].progress = 30;
    line->addBallToRollback(b, 2);
    ASSERT_EQ(line->rollbacks.size(), 1u);
    EXPECT_EQ(line->rollbacks[0].progress, 0);
    EXPECT_EQ(line->rollbacks[0].target, 25);
}

TEST_F(ChainMove, RunOutAcceleratesTo10StepsAFrameAndEndsEmpty) {
    const int n = 1000;
    GameLine* line = chain(straightPath(n), 50, 20, 100);
    line->state = 3;
    Ball* b = put(line, 1, 500);
    line->fail();
    EXPECT_EQ(line->state, 4);
    std::vector<float> speeds;
    int before = b->step;
    frames(1);
    EXPECT_EQ(b->step - before, 2);
    speeds.push_back(line->failSpeed);
    frames(1);
    speeds.push_back(line->failSpeed);
    EXPECT_EQ(speeds, (std::vector<float>{110, 120}));
    // Above 500 it runs at 10 steps a frame.
    line->failSpeed = 600;
    line->rollFraction = 0;
    before = b->step;
    frames(3);
    EXPECT_EQ(b->step - before, 30);
    // Balls that reach the end vanish; the empty chain reports once.
    frames(60);
    EXPECT_TRUE(line->balls.empty());
    EXPECT_EQ(line->state, 7);
    frames(3);
    EXPECT_EQ(level->count("notifyFailEndState"), 1);
    EXPECT_EQ(level->count("notifyFailState"), 0);
}

TEST_F(ChainMove, RecoilEndingDuringTheRunOutDoesNotRestartTheRoll) {
    GameLine* line = chain(straightPath(1000), 50, 20, 100);
    line->state = 3;
    auto r = row(line, {1, 2}, 400);
    line->addBallToRollback(r[0], 1);
    line->schedule([line](float dt) { line->hitRollback(dt); }, "hitRollback");
    line->fail();
    frames(20);
    EXPECT_EQ(line->state, 4);
    EXPECT_EQ(level->count("notifyRollingState"), 0);
}

TEST_F(ChainMove, PausingStopsTheRollAndResumingRestartsIt) {
    GameLine* line = chain(straightPath(2000), 1, 2, 60);
    startAt(line, 3, 2, 1);
    Ball* b = put(line, 1, 300);
    line->resumeroll();
    frames(2);
    line->pauseroll();
    const int at = b->step;
    frames(30);
    EXPECT_EQ(b->step, at);
    EXPECT_TRUE(line->rollPaused);
    line->resumeroll();
    frames(31);
    EXPECT_GT(b->step, at);
}

// Insertions near the gate pull the tail behind step 0; those balls go back to the dealer, so the
// chain never holds more than its path shows and the level still deals exactly its ball count.
TEST_F(ChainMove, BallsPulledBehindStep0GoBackToTheDealerAndComeAgainInOrder) {
    const int n = 500, ballCount = 40;
    GameLine* line = chain(straightPath(n), ballCount, 10, 50);
    line->start();
    ASSERT_TRUE([&] {
        for (int f = 0; f < 600 && line->state != 3; ++f) frames(1);
        return line->state == 3;
    }());
    // Everything the chain will still show, front first: the balls on the path, then those returned.
    auto sequence = [line] {
        std::vector<const Ball*> all;
        for (const auto& b : line->balls) all.push_back(b.get());
        for (const auto& b : line->returned) all.push_back(b.get());
        return all;
    };
    std::size_t most = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const auto before = sequence();
        line->pullBallMove(line->frontBall(), -60);  // a shot slid in near the gate
        frames(1);
        for (const auto& b : line->balls) ASSERT_GE(b->step, 0) << "a ball left behind step 0";
        EXPECT_EQ(sequence(), before) << "no ball lost, none made, the order kept";
        EXPECT_LE(line->dealt, ballCount);
        most = std::max(most, line->balls.size());
        frames(20);
    }
    EXPECT_FALSE(line->returned.empty()) << "the pulls sent balls back";
    EXPECT_LE(most, static_cast<std::size_t>(n / GameLine::kSpacing + 1));

    // A shot sliding in keeps its neighbours where they are until it has joined.
    line->pullBallMove(line->frontBall(), -60);
    line->inserting = true;
    frames(1);
    EXPECT_LT(line->backBall()->step, 0);
    line->inserting = false;
    frames(1);
    EXPECT_GE(line->backBall()->step, 0);

    // Clearing the chain deals every returned ball again, each once, and the level ends as it would.
    std::set<const Ball*> seen;
    std::vector<eng::RefPtr<Ball>> kept;  // so that no address is used twice
    auto see = [&](Ball* b) {
        if (seen.insert(b).second) kept.emplace_back(b);
    };
    for (const auto& b : line->balls) see(b.get());
    for (const auto& b : line->returned) see(b.get());
    for (int f = 0; f < 60 * 120 && !line->isWinWaitState(); ++f) {
        for (const auto& b : line->balls) see(b.get());
        if (f % 20 == 0 && !line->balls.empty()) line->burst(line->frontBall());
        frames(1);
    }
    EXPECT_TRUE(line->isWinWaitState());
    EXPECT_TRUE(line->returned.empty());
    EXPECT_EQ(line->dealt, ballCount);
    EXPECT_EQ(level->ballNum, ballCount) << "the progress bar counts each ball once";
    EXPECT_EQ(level->count("addEffectBall"), ballCount);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(ballCount));
}

TEST_F(ChainMove, TypesInOrderOfFirstAppearance) {
    GameLine* line = chain(straightPath(1000));
    row(line, {3, 1, 3, 2, 1}, 400);
    EXPECT_EQ(line->getTypes(), (std::vector<int>{3, 1, 2}));
}

}  // namespace
}  // namespace chaintest
