// A chain's start (the entry trail and the first ball) and its win (bonus and sweep).
#include "ChainHarness.h"

#include "engine/scene/LabelAtlas.h"

namespace chaintest {
namespace {

using ChainSequence = ChainTest;

// The trail lays a star every 12 steps, one a frame, so frame f puts its star at step 12(f - 1):
// frame 84 reaches 996, and the next would fall outside the 1000 steps.
TEST_F(ChainSequence, TrailRuns84FramesAndDealsTheFirstBallOnThe17th) {
    GameLine* line = chain(straightPath(1000));
    line->start();
    EXPECT_EQ(line->state, 1);
    EXPECT_FLOAT_EQ(line->rollInDecrement, (700.0f - 50.0f) / 20.0f);
    int firstBallFrame = 0, trailFrames = 0;
    for (int f = 1; f <= 100; ++f) {
        const int before = line->effectStep;
        frames(1);
        // Overwritten as long as effectStep grows, so it ends up holding the last frame that laid
        // a star.
        if (line->effectStep > before) trailFrames = f;
        // Taken once, at the first frame with a dealt ball. effectStep has then advanced 17 times
        // by 12, which is 204, so the trail is still running while the first ball rolls.
        if (!firstBallFrame && line->dealt == 1) {
            firstBallFrame = f;
            EXPECT_EQ(line->effectStep, 204);
            EXPECT_EQ(line->state, 2);
            EXPECT_EQ(line->rolledIn, 1);
            EXPECT_EQ(level->count("notifyPrepareEndState"), 1);
        }
    }
    EXPECT_EQ(trailFrames, 84);  // stars at 0, 12, ..., 996
    EXPECT_EQ(firstBallFrame, 17);
    EXPECT_FALSE(line->isScheduled("scheduleStartEffect"));
    EXPECT_TRUE(line->isScheduled("updataFirstBallStep"));
    // Checked again after all 100 frames: the end of the preparation is announced once, not
    // repeated by later frames.
    EXPECT_EQ(level->count("notifyPrepareEndState"), 1);
}

TEST_F(ChainSequence, StartBurstsLeftoverBallsWithoutScore) {
    GameLine* line = chain(straightPath(1000));
    auto r = row(line, {1, 2, 3}, 300);
    // An open gap that refers to a leftover ball. start has to drop it together with the balls, or
    // the gap would outlive the ball it names.
    line->attracts.push_back({r[0], 0, 1});
    line->start();
    EXPECT_TRUE(line->balls.empty());
    EXPECT_TRUE(line->attracts.empty());
    EXPECT_TRUE(r[0]->crushing);
    EXPECT_EQ(level->score, 0);
    // The fade takes 12 frames at 1/60 s; the thirteenth leaves room for the removal.
    frames(13);  // the 0.2 s fade, then they leave the chain
    for (eng::Node* child : line->getChildren()) EXPECT_EQ(dynamic_cast<Ball*>(child), nullptr);
}

// The bonus pays 10 for each whole 25 steps left, while the sweep rounds up. From 760, 240 steps
// give 9 x 10 = 90 but 10 ticks; from 999, one step gives no bonus but one tick. A head past the
// end, at 1040, counts as nothing left, not as a negative bonus.
TEST_F(ChainSequence, WinPaysForTheUnreachedPathAndSweepsIt) {
    struct Case {
        int headStep;
        int bonus;
        int sweepTicks;  // ticks of the sweep that put a picture
    };
    for (const Case& c : {Case{760, 90, 10}, Case{1000, 0, 0}, Case{1040, 0, 0}, Case{999, 0, 1}}) {
        // Each case gets a fresh level by calling SetUp and TearDown by hand. GoogleTest also
        // calls both around the whole body, so the fixture has to stand two SetUp calls in a row
        // and two TearDown calls at the end.
        SetUp();
        GameLine* line = chain(straightPath(1000), 1);
        line->dealt = 1;
        line->headStep = c.headStep;
        line->waitwin();
        EXPECT_EQ(line->state, 5);
        EXPECT_EQ(level->count("notifyWinWaitState"), 1);
        line->win();
        EXPECT_EQ(line->state, 6);
        // A bonus of zero is still passed to addScore, so the list holds one entry in every case.
        ASSERT_EQ(level->scores, (std::vector<int>{c.bonus})) << c.headStep;
        int ticks = 0;
        for (int f = 0; f < 60 && line->state == 6; ++f) {
            const int before = line->headStep;
            frames(1);
            // A tick of 0.02 s is longer than a frame, so a frame holds at most one tick and
            // counting the frames that move headStep counts the ticks.
            if (line->headStep != before) ++ticks;
        }
        EXPECT_EQ(ticks, c.sweepTicks) << c.headStep;
        EXPECT_EQ(line->state, 8);
        EXPECT_EQ(level->count("notifyWinEndState"), 1);
        line->notifyMainsceneWin();
        line->win();  // outside state 5: nothing
        EXPECT_EQ(level->count("notifyWinEndState"), 1);
        EXPECT_EQ(level->count("addScore"), 1);
        TearDown();
    }
}

TEST_F(ChainSequence, SweepTicksEvery002Seconds) {
    GameLine* line = chain(straightPath(1000), 1);
    line->dealt = 1;
    line->headStep = 760;
    line->waitwin();
    line->win();
    int framesTaken = 0;
    // The cap keeps a sweep that never ends from hanging the test; it then fails on the frame
    // count.
    while (line->state == 6 && framesTaken < 100) {
        frames(1);
        ++framesTaken;
    }
    // Ten ticks of 0.02 s: about 0.2 s, 12 frames of 1/60 s.
    EXPECT_NEAR(framesTaken, 12, 1);
}

}  // namespace
}  // namespace chaintest

namespace chaintest {
namespace {

// A path heading down leaves the marker unturned and one heading right turns it by -90 degrees.
// The marker sits on the last step: 299 x 2 = 598.
TEST_F(ChainSequence, EndMarkerPointsAlongTheLastStep) {
    GameLine* line = chain(straightPath(300));
    eng::Node* marker = line->getChildByName("entrance1");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 1000);
    EXPECT_EQ(marker->getPosition(), eng::Vec2(598, 360));
    EXPECT_NEAR(marker->getRotation(), -90.0f, 0.001f);
    MapData* down = MapData::create();
    for (int i = 0; i < 300; ++i) down->add_info({eng::Vec2(100, 700 - 2.0f * i), eng::Vec2(0, -1)});
    GameLine* other = chain(down);
    EXPECT_NEAR(other->getChildByName("entrance1")->getRotation(), 0.0f, 0.001f);
}

TEST_F(ChainSequence, TrailPutsOneFadingStarAFrame) {
    GameLine* line = chain(straightPath(1000));
    line->start();
    // The end marker has the same size as a star, so one is taken off the count.
    frames(10);
    // Eight-point frames: the stars and the end marker.
    EXPECT_EQ(spritesOfSize(line, {8, 8}) - 1, 10);
    // That makes 120 frames in all, 36 after the last star was laid.
    frames(110);  // the last star, at frame 84, has faded
    EXPECT_EQ(spritesOfSize(line, {8, 8}) - 1, 0);
}

// The sweep's points add up in one running total that rides with it, not a "+10" every 25 steps.
TEST_F(ChainSequence, SweepShowsOneRunningTotal) {
    GameLine* line = chain(straightPath(1000), 1);
    line->dealt = 1;
    line->headStep = 760;
    line->waitwin();
    line->win();
    frames(14);
    EXPECT_EQ(spritesOfSize(line, {40, 20}), 0) << "no picture per step";
    int totals = 0;
    // Counted by name over all children, because getChildByName returns a single node and would
    // not reveal a second total.
    for (eng::Node* c : line->getChildren()) totals += c->getName() == "sweep_total";
    EXPECT_EQ(totals, 1);
    auto* total = dynamic_cast<eng::LabelAtlas*>(line->getChildByName("sweep_total"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getString(), "/" + std::to_string(line->sweepPoints)) << "\"/\" draws the plus";
    // Tied to headStep rather than to a fixed number, so it holds wherever the sweep stands after
    // 14 frames.
    EXPECT_EQ(line->sweepPoints, 10 * ((line->headStep - 760) / 25));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/win.mp3"}));
    frames(60);
    EXPECT_EQ(line->state, 8);
    // Adding 24 before dividing by 25 rounds up: 264 / 25 is 10 ticks, so the total ends at 100,
    // while the bonus for the same head is 90.
    EXPECT_EQ(line->sweepPoints, 10 * ((1000 - 760 + 24) / 25));
    frames(60);
    EXPECT_EQ(line->getChildByName("sweep_total"), nullptr) << "it fades once the sweep is over";
}

TEST_F(ChainSequence, LeftoverBallsBurstWithTheirPopUps) {
    GameLine* line = chain(straightPath(1000));
    row(line, {1, 2, 3}, 300);
    line->start();
    // One pop-up for each of the three balls, counted before any frame has run, so start itself
    // must put them there.
    EXPECT_EQ(spritesOfSize(line, {40, 20}), 3);
    EXPECT_EQ(level->score, 0);
}

}  // namespace
}  // namespace chaintest

namespace chaintest {
namespace {

TEST_F(ChainSequence, FromStartToPushingEveryDealtBallTouchesTheNext) {
    GameLine* line = chain(circlePath(3000), 40, 10, 60);
    line->start();
    int rollingAt = 0;
    // Stops at the first frame in the pushing state; if 600 frames do not get there, rollingAt
    // stays 0 and the ASSERT below ends the test.
    for (int f = 1; f <= 600 && !rollingAt; ++f) {
        frames(1);
        if (line->isPushingState()) rollingAt = f;
    }
    ASSERT_GT(rollingAt, 0);
    EXPECT_EQ(level->count("notifyRollingState"), 1);
    // The roll-in brings in the 10 balls asked for in the call to chain; the rest, up to ballNum,
    // are dealt while the chain is being pushed.
    EXPECT_EQ(line->rolledIn, 10);
    frames(600);  // ten seconds of pushing
    EXPECT_EQ(line->dealt, level->ballNum);
    EXPECT_EQ(level->count("addEffectBall"), line->dealt);
    EXPECT_GT(line->dealt, 10);
    // Touching balls stand exactly 25 steps apart, front ball first. Equality catches both a gap
    // and an overlap left by the change from rolling in to pushing.
    for (std::size_t i = 1; i < line->balls.size(); ++i)
        EXPECT_EQ(line->balls[i - 1]->step - line->balls[i]->step, 25) << i;
    // Refreshed every frame, by a job that may run before or after the push of that frame.
    EXPECT_GE(line->balls.front()->step - line->headStep, 0);
    EXPECT_LE(line->balls.front()->step - line->headStep, 1);
    EXPECT_EQ(level->count("notifyFailState"), 0);
}

}  // namespace
}  // namespace chaintest
