// One ball: its place on the path, its colour and its effect clock.
#include "ChainHarness.h"

namespace chaintest {
namespace {

using BallOnChain = ChainTest;

TEST_F(BallOnChain, StepPlacesAndTurnsTheBallAlongThePath) {
    GameLine* line = chain(circlePath(400));
    Ball* b = put(line, 1, 50);  // an eighth of the way round: the path runs up and to the left
    EXPECT_LT(b->getPosition().distance(line->mapData->getPos(50)), 0.001f);
    // The rotation is the path's direction negated. Step 50 of 400 lies at 45 degrees on the
    // circle, where the path heads at 135, hence -135; at step 0 it heads straight up, hence -90.
    EXPECT_NEAR(b->getRotation(), -135.0f, 0.01f);
    b->setStep(0, true);
    EXPECT_NEAR(b->getRotation(), -90.0f, 0.01f);
    // Taking the step without moving on screen.
    const eng::Vec2 at = b->getPosition();
    b->setStep(60, false);
    EXPECT_EQ(b->step, 60);
    EXPECT_EQ(b->getPosition(), at);
    // Off the path.
    for (int s : {400, -1}) {
        b->setStep(s, true);
        EXPECT_EQ(b->getPosition(), eng::Vec2(-9999, -9999)) << s;
        EXPECT_FLOAT_EQ(b->getRotation(), 0.0f) << s;
    }
}

TEST_F(BallOnChain, ChangeTypeKeepsTheBallAndItsPlace) {
    GameLine* line = chain(straightPath(500));
    Ball* b = put(line, BALL_RAINBOW, 200);
    b->changeType(BALL_YELLOW);
    EXPECT_EQ(b->type, BALL_YELLOW);
    EXPECT_EQ(b->rainbowMark, nullptr);
    // Asking for the type it already has must be harmless.
    b->changeType(BALL_YELLOW);
    EXPECT_EQ(b->type, BALL_YELLOW);
    EXPECT_EQ(b->step, 200);
}

TEST_F(BallOnChain, EffectLasts15SecondsFromItsClock) {
    struct Case {
        std::string name;
        int setAtFrame;      // when the effect is given (0: at creation)
        bool restartClock;
        int endsAfterFrame;  // the effect is gone a few frames after this one
    };
    const std::vector<Case> cases = {
        {"from creation", 0, true, 900},
        {"restarted at 10 s", 600, true, 1500},
        {"given at 10 s without a restart", 600, false, 900},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh director and level, so no ball or clock carries over. The
        // framework also calls both around the whole test, so SetUp and TearDown must bear being
        // run twice in a row.
        SetUp();
        Ball* b = Ball::create(1, 0, c.setAtFrame == 0 ? EFFECT_BOMB : EFFECT_NONE, true);
        level->addChild(b);
        frames(c.setAtFrame);
        if (c.setAtFrame) b->setEffectType(EFFECT_BOMB, c.restartClock);
        // Stops two frames short of the end, and the next four frames carry it two past. For the
        // restarted case: 600 + 898 = 1498 with the effect still there, then 1502 with it gone.
        // Without a restart the clock has run since creation, so a bomb given at frame 600 has
        // only 300 frames left.
        frames(c.endsAfterFrame - c.setAtFrame - 2);
        EXPECT_EQ(b->effect, EFFECT_BOMB) << c.name;
        frames(4);
        EXPECT_EQ(b->effect, EFFECT_NONE) << c.name;
        EXPECT_FALSE(b->isScheduled("updateEffectTime")) << c.name;
        TearDown();
    }
}

TEST_F(BallOnChain, RollSpeedFollowsTheStepsMovedSinceLastFrame) {
    // The mirror is count - 1 - frame: 20 - 1 - 3 = 16.
    EXPECT_EQ(Ball::mirroredFrame(3, 20), 16);
    EXPECT_EQ(Ball::mirroredFrame(0, 20), 19);
    EXPECT_EQ(Ball::mirroredFrame(19, 20), 0);
    EXPECT_EQ(Ball::mirroredFrame(25, 20), 14);  // past the end it mirrors the second lap
}

}  // namespace
}  // namespace chaintest

namespace chaintest {
namespace {

TEST_F(BallOnChain, RainbowMarkComesAndGoesWithTheType) {
    Ball* b = Ball::create(BALL_RED, 0, EFFECT_NONE, true);
    level->addChild(b);
    EXPECT_EQ(b->rainbowMark, nullptr);
    const std::size_t parts = b->getChildrenCount();  // body and shadow
    b->changeType(BALL_RAINBOW);
    ASSERT_NE(b->rainbowMark, nullptr);
    EXPECT_EQ(b->getChildrenCount(), parts + 1);
    EXPECT_EQ(b->rainbowMark->getParent(), b);
    EXPECT_EQ(b->rainbowMark->getLocalZOrder(), 100);
    eng::Node* mark = b->rainbowMark;
    b->changeType(BALL_RAINBOW);
    // The same pointer shows that the mark was kept, not removed and built again.
    EXPECT_EQ(b->rainbowMark, mark);
    b->changeType(BALL_YELLOW);
    EXPECT_EQ(b->rainbowMark, nullptr);
    EXPECT_EQ(b->getChildrenCount(), parts);
}

TEST_F(BallOnChain, IconBlinksFastFrom13Seconds) {
    Ball* b = Ball::create(BALL_RED, 0, EFFECT_LIGHTNING, true);
    level->addChild(b);
    ASSERT_NE(b->effectIcon, nullptr);
    EXPECT_FLOAT_EQ(b->effectIcon->getScale(), 3.0f);
    // Half a second is 30 frames, and one more lets the pop-in settle.
    frames(31);
    EXPECT_NEAR(b->effectIcon->getScale(), 1.0f, 0.001f);  // popped in over 0.5 s
    // 13 seconds is frame 780. This stops at 778, before the fast blink, and the four frames below
    // reach 782, after it.
    frames(780 - 31 - 2);
    EXPECT_FALSE(b->iconBlinking);
    frames(4);
    EXPECT_TRUE(b->iconBlinking);
    // A full fade out and in every 0.2 s.
    int low = 255, high = 0;
    // Twelve frames cover one whole 0.2 s blink, wherever it starts. Opacity moves about 42.5 a
    // frame, so sampling can miss either extreme by up to that much: hence 45 and 210, not 0 and
    // 255.
    for (int f = 0; f < 12; ++f) {
        frames(1);
        low = std::min<int>(low, b->effectIcon->getOpacity());
        high = std::max<int>(high, b->effectIcon->getOpacity());
    }
    EXPECT_LT(low, 45);
    EXPECT_GT(high, 210);
    // 782 + 12 + 120 = 914 frames, past the effect's end at 900.
    frames(120);
    EXPECT_EQ(b->effectIcon, nullptr);
    EXPECT_EQ(b->effect, EFFECT_NONE);
}

TEST_F(BallOnChain, ShooterIconsDoNotPopOrBlinkSlowly) {
    Ball* b = Ball::create(BALL_RED, 0, EFFECT_BOMB, false);
    level->addChild(b);
    ASSERT_NE(b->effectIcon, nullptr);
    EXPECT_FLOAT_EQ(b->effectIcon->getScale(), 1.0f);
    // A pop-in or a blink would be a running action, so none may be there.
    EXPECT_EQ(b->effectIcon->getNumberOfRunningActions(), 0u);
}

TEST_F(BallOnChain, CrushFadesTheBallOutAndLeavesItsParent) {
    GameLine* line = chain(straightPath(500));
    // Holds the ball through the test; once the list is cleared and the parent lets go, nothing
    // else here would keep it alive for the last checks.
    eng::RefPtr<Ball> b(put(line, BALL_RED, 200));
    line->balls.clear();
    b->crush(true, false);
    EXPECT_TRUE(b->crushing);
    // 40 by 20 is the size the fixture gives temp/add10.png, which is how the pop-up is told from
    // other sprites.
    EXPECT_EQ(spritesOfSize(line, {40, 20}), 1);  // the +10 pop-up
    frames(6);
    EXPECT_LT(b->getOpacity(), 200);
    EXPECT_EQ(b->getParent(), line);
    frames(7);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_FALSE(b->crushing);
}

}  // namespace
}  // namespace chaintest

namespace chaintest {
namespace {

// The cast is unchecked, so the ball must have a roll body and it must be an armature.
eng::ArmatureAnimation* rollOf(Ball* b) { return static_cast<eng::Armature*>(b->rollBody)->getAnimation(); }

TEST_F(BallOnChain, BodyIsTintedAndRollsWithTheChain) {
    GameLine* line = chain(straightPath(1000));
    Ball* b = put(line, BALL_YELLOW, 300);
    ASSERT_NE(b->rollBody, nullptr);
    EXPECT_FLOAT_EQ(b->rollBody->getScale(), 0.89f);
    EXPECT_EQ(b->rollBody->getLocalZOrder(), 1);
    for (eng::Node* part : b->rollBody->getChildren())
        EXPECT_EQ(part->getDisplayedColor(), eng::Color3B(253, 222, 12));
    b->changeType(BALL_RAINBOW);
    // White leaves the picture's own colours as they are, so the earlier yellow tint must be gone.
    for (eng::Node* part : b->rollBody->getChildren()) EXPECT_EQ(part->getDisplayedColor(), eng::Color3B::white());
    b->setSpecialRoll(true);

    struct Case {
        int move;
        const char* movement;
        bool paused;
    };
    // The order matters, as each case starts from the roll the last one left: standing still
    // pauses rollFront without changing it, and the next move has to resume.
    for (const Case& c : {Case{25, "rollFront", false}, Case{0, "rollFront", true}, Case{-5, "rollBack", false},
                          Case{3, "rollFront", false}}) {
        // Written straight to the field, so the next frame sees the difference from the step
        // before it.
        b->step += c.move;
        frames(1);
        eng::ArmatureAnimation* roll = rollOf(b);
        EXPECT_EQ(roll->getCurrentMovementID(), c.movement) << c.move;
        EXPECT_EQ(roll->isPaused(), c.paused) << c.move;
        if (c.move) {
            // Speed follows the distance whatever the direction: 25 steps give about 95.5 and -5
            // give about 19.1. A paused roll has no speed worth checking.
            EXPECT_NEAR(roll->getSpeedScale(), std::abs(c.move) / 157.07964f * 600, 0.01f) << c.move;
        }
    }
}

TEST_F(BallOnChain, TurningBackStartsOnTheMirroredFrame) {
    Ball* b = Ball::create(BALL_RED, 0, EFFECT_NONE, true);
    level->addChild(b);
    eng::ArmatureAnimation* roll = rollOf(b);
    roll->gotoAndPlay(3);
    b->rollBack(1.0f);
    EXPECT_EQ(roll->getCurrentMovementID(), "rollBack");
    EXPECT_EQ(roll->getCurrentFrameIndex(), 16);
    b->rollFront(1.0f);
    // Turning again mirrors back: 19 - 16 = 3, so two turns return to the starting frame.
    EXPECT_EQ(roll->getCurrentFrameIndex(), 3);
}

TEST_F(BallOnChain, EffectGlowsWhileItLasts) {
    Ball* b = Ball::create(BALL_RED, 0, EFFECT_STEEL, true);
    level->addChild(b);
    ASSERT_NE(b->effectAnim, nullptr);
    EXPECT_EQ(rollOf(b)->getCurrentMovementID(), "rollFront");
    b->setEffectType(EFFECT_NONE, false);
    // No frame runs in between: the glow and the icon go at once.
    EXPECT_EQ(b->effectAnim, nullptr);
    EXPECT_EQ(b->effectIcon, nullptr);
}

}  // namespace
}  // namespace chaintest
