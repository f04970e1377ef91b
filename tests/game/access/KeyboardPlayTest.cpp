// Keyboard play: the keys aim, fire and swap the shooter nearest the mouse (Tab picks another)
// through the same calls a finger makes, and P pauses.
#include <cmath>

#include "game/end/EndFixture.h"

#include "engine/events/EventListener.h"
#include "game/play/Emitter.h"

namespace endtest {
namespace {

using KeyboardTest = EndTest;
using K = eng::KeyCode;

int code(K key) { return static_cast<int>(key); }

// Holds a key for `frames` frames.
void hold(eng::Stepper& stepper, int key, int frames) {
    // The extra frame after the release lets the key-up take effect before the caller reads the
    // result.
    stepper.keyDown(key);
    stepper.step(frames);
    stepper.keyUp(key);
    stepper.step(1);
}

// Takes the shot's speed out, so its dot product with the aim is the cosine of the angle between
// them. A tolerance of 0.01 on that allows about 8 degrees.
eng::Vec2 unitOf(const Shoot_ball& shot) { return eng::Vec2(shot.dirX, shot.dirY).normalized(); }

TEST_F(KeyboardTest, TheArrowsTurnTheAimAsAFingerAtTheSamePointWould) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    Emitter* shooter = level->emitters.front();
    const float start = shooter->getEmitterRotation();
    // Half a second of Right turns 60 degrees clockwise; A for a quarter second turns 30 back.
    hold(stepper, code(K::Right), 30);
    // The turn is 2 degrees a frame, so the tolerance of 2.5 lets the count be one frame out but
    // not two.
    EXPECT_NEAR(shooter->getEmitterRotation() - start, 60.0f, 2.5f);
    hold(stepper, code(K::A), 15);
    EXPECT_NEAR(shooter->getEmitterRotation() - start, 30.0f, 2.5f);
    const float keyed = shooter->getEmitterRotation();
    const eng::Vec2 dir = shooter->getEmitterDirection();
    // A rotation of 0 points straight up and grows clockwise, hence sine for x and cosine for y:
    // 90 degrees gives (1, 0), to the right.
    EXPECT_NEAR(dir.x, std::sin(keyed / 57.29578f), 1e-3f);
    EXPECT_NEAR(dir.y, std::cos(keyed / 57.29578f), 1e-3f);

    // A finger on the point the keys aim at gives the same turn.
    const eng::Vec2 point = shooter->getEmitterWorldPos() + dir * 250;
    // Turned back to 0 first, so that the angle checked below has to come from the touch and not
    // from the keys before it.
    shooter->rotationEmitter(0);
    stepper.touchDown(1, point);
    stepper.step(1);
    EXPECT_NEAR(shooter->getEmitterRotation(), keyed, 0.05f);
    // Cancelled rather than lifted, since lifting the finger is what fires.
    stepper.touchCancel(1, point);
    stepper.step(1);
}

TEST_F(KeyboardTest, SpaceFiresAlongTheAimAndSSwapsLikeATap) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    Emitter* shooter = level->emitters.front();
    hold(stepper, code(K::Left), 12);  // 24 degrees to the left
    const eng::Vec2 aim = shooter->getEmitterDirection();
    // Kept to show below that the very ball that was loaded is the one in flight, not a new one of
    // the same colour.
    Ball* loaded = shooter->curBall.get();
    const int shotsBefore = audio.effectPlayCount("Sound/sheji.mp3");
    stepper.keyDown(code(K::Space));
    stepper.step(1);
    EXPECT_FLOAT_EQ(shooter->body->getScale(), Emitter::kPressedScale) << "pressed, as under a finger";
    EXPECT_TRUE(level->shotBalls.empty()) << "fires on release, as a finger does";
    stepper.keyUp(code(K::Space));
    stepper.step(1);
    ASSERT_EQ(level->shotBalls.size(), 1u);
    EXPECT_EQ(level->shotBalls.front().ball.get(), loaded);
    // The shot flies along the aim, as a finger's release on the aim line would send it.
    EXPECT_NEAR(unitOf(level->shotBalls.front()).dot(aim), 1.0f, 0.01f);
    EXPECT_EQ(audio.effectPlayCount("Sound/sheji.mp3"), shotsBefore + 1);
    EXPECT_FLOAT_EQ(shooter->body->getScale(), Emitter::kReleasedScale);

    // Waits up to 120 frames for the next ball to settle and for swapping to be allowed again, so
    // the two types read below belong to the balls that will change places.
    ASSERT_TRUE(stepper.stepUntil([&] { return shooter->curBall && !shooter->moving && shooter->canSwap; }, 120));
    const int cur = shooter->curBall->getType(), next = shooter->nextBall->getType();
    const int swaps = audio.effectPlayCount("Sound/swap.mp3");
    // A release alone is sent, with no press before it: the swap acts on key-up.
    stepper.keyUp(code(K::S));
    stepper.step(30);
    // The sound count proves the swap even when both balls happen to have the same colour.
    EXPECT_EQ(audio.effectPlayCount("Sound/swap.mp3"), swaps + 1);
    EXPECT_EQ(shooter->curBall->getType(), next);
    EXPECT_EQ(shooter->nextBall->getType(), cur);
    // A tap on the shooter swaps back the same way.
    stepper.tap(shooter->getEmitterWorldPos());
    stepper.step(30);
    EXPECT_EQ(shooter->curBall->getType(), cur);
    EXPECT_EQ(audio.effectPlayCount("Sound/swap.mp3"), swaps + 2);
}

TEST_F(KeyboardTest, TheShooterNearestTheMouseTurnsAndTabPicksTheOtherUntilTheMouseMoves) {
    playtest::LevelSetup setup;
    setup.emitterPos = "300|100|980|100";
    setup.emitterSplit = 1;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    ASSERT_EQ(level->emitters.size(), 2u);
    Emitter* left = level->emitters[0];
    Emitter* right = level->emitters[1];
    // About 201 points from the right shooter at x 980 and about 728 from the left one at x 300,
    // so the keys belong to the right one.
    director->setPointerLocation({1000, 300});
    const float l0 = left->getEmitterRotation(), r0 = right->getEmitterRotation();
    hold(stepper, code(K::D), 15);
    EXPECT_NEAR(right->getEmitterRotation() - r0, 30.0f, 2.5f);
    EXPECT_FLOAT_EQ(left->getEmitterRotation(), l0);

    // The mouse stays where it is, nearer the right shooter, so the turn that follows also shows
    // that the choice made with Tab outlasts the pointer's position.
    stepper.keyUp(code(K::Tab));
    stepper.step(1);
    EXPECT_EQ(level->keyShooter(), left);
    hold(stepper, code(K::D), 15);
    EXPECT_NEAR(left->getEmitterRotation() - l0, 30.0f, 2.5f);
    stepper.keyUp(code(K::Tab));
    stepper.step(1);
    EXPECT_EQ(level->keyShooter(), right) << "Tab goes round";
    stepper.keyUp(code(K::Tab));
    stepper.step(1);
    EXPECT_EQ(level->keyShooter(), left);
    // A small move that leaves the right shooter nearest. Had the choice made with Tab survived
    // it, the answer would still be the left one. No frame is run in between, so keyShooter must
    // notice the move when it is called.
    director->setPointerLocation({990, 320});
    EXPECT_EQ(level->keyShooter(), right) << "the mouse moved: its nearest shooter again";
}

TEST_F(KeyboardTest, PPausesAndTheKeysRestWhileTheOptionIsOff) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    stepper.keyUp(code(K::P));
    stepper.step(2);
    EXPECT_TRUE(level->paused);
    EXPECT_NE(level->getChildByName("pause"), nullptr);

    // A fresh level, because the first one is paused and would not show whether the keys are
    // resting.
    GameScene* again = open({});
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(rollIn(again));
    // Turned off with the level already open, so the keys must heed the option as it stands now
    // and not as it was when the level was built.
    player()->setKeyboardPlay(false);
    Emitter* shooter = again->emitters.front();
    const float r = shooter->getEmitterRotation();
    hold(stepper, code(K::Right), 30);
    stepper.keyDown(code(K::Space));
    stepper.keyUp(code(K::Space));
    stepper.step(2);
    stepper.keyUp(code(K::P));
    stepper.step(2);
    EXPECT_FLOAT_EQ(shooter->getEmitterRotation(), r);
    EXPECT_TRUE(again->shotBalls.empty());
    EXPECT_FALSE(again->paused);
    // With true as the fallback, false can only come from a stored value.
    EXPECT_FALSE(store->getBoolForKey(PlayerInfo::kKeyboardPlayKey, true));
}

}  // namespace
}  // namespace endtest
