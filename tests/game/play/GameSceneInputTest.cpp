// Touches that aim and fire the shooters, and the balls in flight.
#include <cmath>
#include "PlayFixture.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

namespace playtest {
namespace {

// Touches go in through the stepper as finger id and window point, a frame is stepped, and the
// result is read back from the shooters' tags and rotation, the level's list of shots and the
// sound counters. A shooter's tag is the link between the two ends: it holds the id of the finger
// that aims it, or -1 when no finger does. Tests that fire first roll the level in, since touches
// are ignored before that, and mostly hold the chains still.
class InputTest : public PlayTest {
protected:
    // A two-shooter level, rolled in, with its chains held still so that shots fly over a quiet field.
    GameScene* twoShooters(int split) {
        // The shooter string holds x|y pairs, so this places them at (300, 100) and (980, 100),
        // one in each half of the 1280-point width. A level that fails to open or roll in comes
        // back as null, which callers must check before using it.
        LevelSetup setup;
        setup.emitterPos = "300|100|980|100";
        setup.emitterSplit = split;
        GameScene* level = open(setup);
        if (!level || !rollIn(level)) return nullptr;
        // The pause comes after the roll-in, because a held chain could not finish entering the
        // field.
        for (GameLine* line : level->lines) line->pauseroll();
        return level;
    }
};

TEST_F(InputTest, TheSplitPicksAShooterByHalfOfTheWindow) {
    struct Case {
        int split;
        eng::Vec2 at;
        int index;
    };
    // Split 1 compares x with the middle, 640, and split 2 compares y with 360. A point exactly on
    // the middle belongs to the first shooter: x 640 gives index 0 and 641 gives 1. Other values,
    // here 0, 3 and -1, give index 0 wherever the touch lands.
    const Case cases[] = {
        {1, {100, 600}, 0}, {1, {640, 300}, 0}, {1, {641, 300}, 1}, {1, {1200, 50}, 1},
        {2, {1200, 100}, 0}, {2, {100, 360}, 0}, {2, {100, 361}, 1}, {2, {1200, 700}, 1},
        {0, {1200, 700}, 0}, {3, {1200, 700}, 0}, {-1, {1200, 700}, 0}, {3, {100, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "split " << c.split << " at " << c.at.x << "," << c.at.y);
        LevelSetup setup;
        setup.emitterPos = "300|100|980|100";
        setup.emitterSplit = c.split;
        // The level is created without being rolled in, since the choice depends on the setup and
        // the touch point and not on the play state.
        GameScene* level = GameScene::create(addLevel(setup));
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getEmitterIndex(c.at), c.index);
    }
    // The default setup must give index 0 even for a point in the upper right, past the middle on
    // both axes.
    LevelSetup one;
    GameScene* single = GameScene::create(addLevel(one));
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getEmitterIndex({1200, 700}), 0);
}

// Two colours, every run three balls long, two shooters under split 3: the level opens, its chain
// deals runs of three that alternate, the shooters carry those two colours, and every finger drives
// the first shooter.
TEST_F(InputTest, ATwoColourLevelOfThreeBallRunsUnderSplitThreePlays) {
    LevelSetup setup;
    setup.emitterPos = "300|100|980|100";
    setup.emitterSplit = 3;
    // Only the third weight is above zero, which is what makes runs of three the expected length
    // below.
    setup.weights = "0,0,5,0,0,0,0,0,0,0";
    setup.colorCount = 2;
    setup.rollInCount = 20;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr) << "the level is kept by the table";
    ASSERT_TRUE(rollIn(level));
    ASSERT_EQ(level->lines.size(), 1u);
    std::vector<std::pair<int, int>> runs;  // colour, length, from the front
    // Neighbours of equal type are folded into one entry: types 1, 1, 1, 2, 2, 2 become (1, 3) and
    // (2, 3). Two runs of one colour side by side would merge into a length of six, so the length
    // check also proves that the colours alternate.
    for (const auto& b : level->lines[0]->balls) {
        if (!runs.empty() && runs.back().first == b->getType()) ++runs.back().second;
        else runs.push_back({b->getType(), 1});
    }
    // With five runs at least three lie inside the chain, so the exact length is checked on more
    // than the two ends.
    ASSERT_GE(runs.size(), 5u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_TRUE(runs[i].first == 1 || runs[i].first == 2) << "run " << i;
        // The runs at the two ends may be cut by the deal still going on.
        if (i > 0 && i + 1 < runs.size()) EXPECT_EQ(runs[i].second, 3) << "run " << i;
    }
    for (Emitter* e : level->emitters) {
        // A shooter may also hold a rainbow ball, which is not one of the two chain colours.
        ASSERT_TRUE(e->curBall);
        const int c = e->curBall->getType();
        EXPECT_TRUE(c == 1 || c == 2 || c == BALL_RAINBOW) << c;
    }
    for (GameLine* line : level->lines) line->pauseroll();
    // At x 1000 split 1 would choose the second shooter, so this point tells split 3 apart from
    // it.
    stepper.touchDown(5, {1000, 500});
    stepper.step(1);
    EXPECT_EQ(level->emitters[0]->getTag(), 5) << "a touch on the right half aims the first shooter";
    EXPECT_EQ(level->emitters[1]->getTag(), -1);
    stepper.touchUp(5, {1000, 500});
    stepper.step(1);
}

// The shooter is chosen once, when the finger goes down. Later moves and the release find it by
// its tag, so crossing the middle of the window does not hand the touch to the other shooter.
TEST_F(InputTest, AFingerKeepsTheShooterItWentDownOn) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    Emitter* right = level->emitters[1];
    // Taken before the shot, because firing moves this ball out of the shooter; the pointer later
    // proves that the same ball is in flight and not a copy.
    Ball* loaded = right->curBall.get();
    stepper.touchDown(5, {1000, 500});
    stepper.step(1);
    EXPECT_EQ(right->getTag(), 5);
    EXPECT_EQ(level->emitters[0]->getTag(), -1);
    EXPECT_FLOAT_EQ(right->body->getScale(), Emitter::kPressedScale);
    // Lifted over the left half: the right shooter fires, toward the release point.
    stepper.touchMove(5, {200, 500});
    stepper.touchUp(5, {200, 500});
    stepper.step(1);
    ASSERT_EQ(level->shotBalls.size(), 1u);
    const Shoot_ball& shot = level->shotBalls[0];
    EXPECT_EQ(shot.ball.get(), loaded);
    // The shooter stands at x 980 and the release is at x 200, so the direction must have a
    // negative x.
    EXPECT_LT(shot.dirX, 0) << "toward the left";
    EXPECT_EQ(right->getTag(), -1);
    EXPECT_FLOAT_EQ(right->body->getScale(), Emitter::kReleasedScale);
    EXPECT_EQ(level->emitters[0]->curBall->getParent(), level->emitters[0]->curSlot) << "the left one stays loaded";
    EXPECT_EQ(audio.effectPlayCount("Sound/sheji.mp3"), 1);
}

TEST_F(InputTest, TheFlightRunsFromTheBallToTheReleasePoint) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    Emitter* left = level->emitters[0];
    // Down at one place, released at another: the direction is ball -> release point, not the barrel.
    stepper.touchDown(1, {100, 300});
    stepper.step(1);
    stepper.touchUp(1, {500, 650});
    stepper.step(1);
    ASSERT_EQ(level->shotBalls.size(), 1u);
    // The ball's place in its slot with the shooter turned to the release point.
    const eng::Vec2 from = left->root->convertToWorldSpace(left->curSlot->getPosition());
    const Shoot_ball& shot = level->shotBalls[0];
    const eng::Vec2 dir(shot.dirX, shot.dirY);
    // The barrel line starts at the shooter's pivot and the flight starts at the ball. The two
    // directions differ because the slot lies off that line, and the next check makes sure the
    // difference is large enough to detect.
    const eng::Vec2 barrel = (eng::Vec2(500, 650) - left->getEmitterWorldPos()).normalized();
    EXPECT_GT(std::fabs(dir.normalized().x - barrel.x), 1e-3) << "not along the barrel";
    const eng::Vec2 expected = eng::Vec2(500, 650) - from;
    EXPECT_NEAR(dir.normalized().x, expected.normalized().x, 1e-3);
    EXPECT_NEAR(dir.normalized().y, expected.normalized().y, 1e-3);
    EXPECT_EQ(shot.ball->getParent(), level->playField);
    // The arguments are x then y, so the angle is measured from straight up and grows to the
    // right. From (300, 100) to (500, 650) the offsets are 200 and 550, which gives about 20
    // degrees; 57.29578 turns radians into degrees.
    const float aim = std::atan2(500 - left->getEmitterWorldPos().x, 650 - left->getEmitterWorldPos().y) * 57.29578f;
    EXPECT_NEAR(left->getEmitterRotation(), aim, 1e-3);
}

TEST_F(InputTest, TwoFingersAimAndFireBothShooters) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    stepper.touchDown(1, {200, 600});
    stepper.touchDown(2, {1100, 650});
    stepper.step(1);
    EXPECT_EQ(level->emitters[0]->getTag(), 1);
    EXPECT_EQ(level->emitters[1]->getTag(), 2);
    // Finger 1 is left of its shooter (200 against 300) and finger 2 right of its own (1100
    // against 980), hence the opposite signs.
    EXPECT_LT(level->emitters[0]->getEmitterRotation(), 0);
    EXPECT_GT(level->emitters[1]->getEmitterRotation(), 0);
    stepper.touchUp(2, {1100, 650});
    stepper.step(1);
    EXPECT_EQ(level->shotBalls.size(), 1u);
    stepper.touchUp(1, {200, 600});
    stepper.step(1);
    // Two entries mean that the first shot is still flying when the second leaves, so neither
    // replaces the other.
    EXPECT_EQ(level->shotBalls.size(), 2u);
}

// Both touches are left of 640 and so reach the same shooter. The second id overwrites the first
// in the tag, and from then on finger 1 matches no shooter.
TEST_F(InputTest, ASecondFingerOnTheSameHalfTakesTheShooterOver) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    Emitter* left = level->emitters[0];
    stepper.touchDown(1, {100, 600});
    stepper.step(1);
    stepper.touchDown(2, {500, 600});
    stepper.step(1);
    EXPECT_EQ(left->getTag(), 2);
    const float aimed = left->getEmitterRotation();
    stepper.touchMove(1, {50, 200});
    stepper.touchUp(1, {50, 200});
    stepper.step(1);
    // Exact equality is right here: the rotation must not be written at all, not merely end up
    // close.
    EXPECT_EQ(left->getEmitterRotation(), aimed) << "the first finger's moves do nothing";
    EXPECT_TRUE(level->shotBalls.empty()) << "and its release fires nothing";
    stepper.touchUp(2, {500, 600});
    stepper.step(1);
    EXPECT_EQ(level->shotBalls.size(), 1u);
}

TEST_F(InputTest, AReleaseWhileTheNextBallMovesInFiresNothing) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    Emitter* left = level->emitters[0];
    stepper.touchDown(1, {200, 600});
    stepper.step(1);
    stepper.touchUp(1, {200, 600});
    stepper.step(1);
    ASSERT_EQ(level->shotBalls.size(), 1u);
    ASSERT_TRUE(left->moving);
    stepper.touchDown(2, {100, 650});
    stepper.step(1);
    stepper.touchUp(2, {100, 650});
    stepper.step(1);
    // The release is refused while the next ball is on its way, yet it still unbinds the finger
    // and plays the sound, so the sound count runs ahead of the shots.
    EXPECT_EQ(level->shotBalls.size(), 1u);
    EXPECT_EQ(audio.effectPlayCount("Sound/sheji.mp3"), 2) << "the shot sound plays all the same";
    EXPECT_EQ(left->getTag(), -1);
    // 0.2 s after the shot the next ball sits in the current slot and a new one waits behind it.
    stepper.step(12);
    EXPECT_FALSE(left->moving);
    ASSERT_TRUE(left->curBall);
    EXPECT_EQ(left->curBall->getParent(), left->curSlot);
    ASSERT_TRUE(left->nextBall);
    EXPECT_EQ(left->nextBall->getParent(), left->nextSlot);
}

// The release at (300, 0) is straight below the shooter at (300, 100), so the ball flies down and
// away from the chain.
TEST_F(InputTest, AMissFliesUntilItIsAHundredPointsOutOfTheWindow) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    stepper.touchDown(1, {300, 0});
    stepper.step(1);
    stepper.touchUp(1, {300, 0});
    stepper.step(1);
    ASSERT_EQ(level->shotBalls.size(), 1u);
    // The reference keeps the ball alive after the level drops the shot, so its position and
    // crushing flag can still be read.
    eng::RefPtr<Ball> ball = level->shotBalls[0].ball;
    float lastY = worldOf(ball.get()).y;
    int frames = 0;
    // At about 33 points a frame the ball needs only a handful of frames; the limit of 60 keeps a
    // ball that never leaves from hanging the test.
    while (!level->shotBalls.empty() && frames < 60) {
        // Read before the step, so after the loop it holds the place the ball had at the start of
        // the frame that removed it.
        lastY = worldOf(ball.get()).y;
        EXPECT_FALSE(ball->crushing);
        stepper.step(1);
        ++frames;
    }
    ASSERT_TRUE(level->shotBalls.empty());
    EXPECT_LT(lastY, -100.0f) << "crushed only once past the margin";
    // One frame covers 2000 / 60, about 33.3 points, so the last position must lie between -133.3
    // and -100.
    EXPECT_GT(lastY, -100.0f - 2000.0f / 60.0f - 0.01f) << "and on the first frame past it";
    EXPECT_TRUE(ball->crushing);
    // It moved 2000 points per second.
    EXPECT_NEAR(static_cast<float>(frames), (100.0f - lastY) / (2000.0f / 60.0f), 2.0f);
}

TEST_F(InputTest, TouchesAreIgnoredBeforeRollingAndDuringTheStrike) {
    LevelSetup setup;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    // Down during the lead-in: no shooter is bound, so its release fires nothing even once rolling.
    stepper.touchDown(1, {300, 600});
    stepper.step(1);
    EXPECT_EQ(level->emitters[0]->getTag(), -1);
    ASSERT_TRUE(rollIn(level));
    stepper.touchUp(1, {300, 600});
    stepper.step(1);
    EXPECT_TRUE(level->shotBalls.empty());
    EXPECT_EQ(audio.effectPlayCount("Sound/sheji.mp3"), 0);

    level->strikeEffect();
    stepper.touchDown(2, {300, 600});
    stepper.step(1);
    EXPECT_EQ(level->emitters[0]->getTag(), -1) << "no aim while the strike runs";
    stepper.touchUp(2, {300, 600});
    stepper.step(1);
    // The sound is checked rather than the shot list, because the strike puts balls of its own
    // into that list.
    EXPECT_EQ(audio.effectPlayCount("Sound/sheji.mp3"), 0);
}

TEST_F(InputTest, ATapOnTheShooterSwapsInsteadOfAiming) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    Emitter* left = level->emitters[0];
    // References to both balls are held so that their identity can be compared once the two slots
    // have traded them.
    eng::RefPtr<Ball> cur = left->curBall;
    eng::RefPtr<Ball> next = left->nextBall;
    const eng::Vec2 on = left->getEmitterWorldPos();
    stepper.touchDown(1, on);
    stepper.step(1);
    EXPECT_EQ(left->getTag(), -1) << "the tap area swallows the touch";
    stepper.touchUp(1, on);
    stepper.step(1);
    EXPECT_TRUE(left->swapping);
    EXPECT_EQ(audio.effectPlayCount("Sound/swap.mp3"), 1);
    EXPECT_TRUE(level->shotBalls.empty());
    // A second tap during the swap is refused rather than starting an overlapping one.
    left->swapBall();
    stepper.step(13);
    EXPECT_FALSE(left->swapping);
    EXPECT_EQ(left->curBall.get(), next.get());
    EXPECT_EQ(left->nextBall.get(), cur.get());
    // The pointers and the node tree must agree: a ball that changed role but kept its old parent
    // would be drawn in the wrong slot.
    EXPECT_EQ(left->curBall->getParent(), left->curSlot);
    EXPECT_EQ(left->nextBall->getParent(), left->nextSlot);
    EXPECT_EQ(left->curBall->getPosition(), eng::Vec2(0, 0));
}

// Which ball fires is plain at a glance: the next one waits smaller, before and after a swap and a shot.
TEST_F(InputTest, TheNextBallIsSmallerThanTheOneThatFires) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    Emitter* left = level->emitters[0];
    auto worldScale = [](const eng::Node* n) {
        const eng::AffineTransform t = n->getNodeToWorldTransform();
        // The length of the transformed x axis is the scale whatever the rotation: a node at half
        // size turned by 90 degrees has a = 0 and b = 0.5, which still gives 0.5.
        return std::hypot(t.a, t.b);
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(left->curBall && left->nextBall);
        // Dividing one world scale by the other cancels any scale the two share through their
        // parents.
        EXPECT_NEAR(worldScale(left->nextBall.get()) / worldScale(left->curBall.get()), Emitter::kNextScale, 1e-3);
    };
    check("at the start");
    left->swapBall();
    stepper.step(20);
    ASSERT_FALSE(left->swapping);
    check("after a swap");
    stepper.touchDown(1, {200, 600});
    stepper.step(1);
    stepper.touchUp(1, {200, 600});
    stepper.step(30);
    ASSERT_FALSE(left->moving);
    check("after a shot");
}

TEST_F(InputTest, ATapWhileTheNextBallMovesInSoundsButSwapsNothing) {
    GameScene* level = twoShooters(1);
    ASSERT_NE(level, nullptr);
    Emitter* left = level->emitters[0];
    stepper.touchDown(1, {200, 600});
    stepper.step(1);
    stepper.touchUp(1, {200, 600});
    stepper.step(1);
    ASSERT_TRUE(left->moving);
    // The handler is called directly with the ended event, so the result does not depend on where
    // the tap area lies.
    left->clickLayerTouch(nullptr, static_cast<int>(eng::ui::Widget::TouchEventType::ENDED));
    EXPECT_EQ(audio.effectPlayCount("Sound/swap.mp3"), 1);
    EXPECT_FALSE(left->swapping);

    level->strikeEffect();
    left->clickLayerTouch(nullptr, static_cast<int>(eng::ui::Widget::TouchEventType::ENDED));
    EXPECT_EQ(audio.effectPlayCount("Sound/swap.mp3"), 1) << "ignored without sound during the strike";
}

}  // namespace
}  // namespace playtest
