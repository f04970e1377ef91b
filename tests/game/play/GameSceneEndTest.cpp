// A real chain running into the end of its path: the continue offer, and the loss once it is declined.
#include "PlayFixture.h"

namespace playtest {
namespace {

using EndTest = PlayTest;

TEST_F(EndTest, TheFirstArrivalOffersAContinueAndPausesTheLevel) {
    LevelSetup setup;
    setup.speed = 200;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::ContinueOffer; }, 3000));
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(level->isPaused()) << "the layer's own jobs and listeners stand still";
    const int front = level->lines[0]->headStep;
    stepper.step(30);
    EXPECT_EQ(level->lines[0]->headStep, front);
    EXPECT_EQ(level->playState, PlayState::ContinueOffer);

    // Declined: the chain, still past its end, reports again and the level is lost.
    level->setCanResurrect(false);
    level->_resume();
    level->playState = PlayState::Rolling;
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Failing; }, 60));
    EXPECT_TRUE(level->lines[0]->isFailState());
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::FailEnd; }, 3000));
    EXPECT_TRUE(level->lines[0]->isFailEndState());
    EXPECT_TRUE(level->lines[0]->balls.empty());
    EXPECT_EQ(audio.effectPlayCount("Sound/over.mp3"), 1);
}

TEST_F(EndTest, TouchesDoNothingAfterTheLevelIsLost) {
    LevelSetup setup;
    setup.speed = 200;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    level->setCanResurrect(false);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::FailEnd; }, 6000));
    stepper.touchDown(1, {300, 600});
    stepper.step(1);
    stepper.touchUp(1, {300, 600});
    stepper.step(1);
    EXPECT_TRUE(level->shotBalls.empty());
    EXPECT_EQ(level->emitters[0]->getTag(), -1);
}

}  // namespace
}  // namespace playtest
