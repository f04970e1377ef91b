// The effects that act outside a chain: hourglass, steel strike, bomb and lightning hand-over, the
// aim line, and the shooters' colours.
#include "PlayFixture.h"

#include <algorithm>
#include <set>

#include "engine/scene/Sprite.h"
#include "game/support/ChainBalls.h"

namespace playtest {
namespace {

class EffectTest : public PlayTest {
protected:
    // A rolled-in one-chain level whose chain stands still and holds only the balls a test puts on it.
    GameScene* quietLevel(LevelSetup setup = {}) {
        GameScene* level = open(setup);
        if (!level || !rollIn(level)) return nullptr;
        for (GameLine* line : level->lines) {
            line->pauseroll();
            line->unscheduleAllCallbacks();
            for (const auto& ball : line->balls) ball->removeFromParent();
            line->balls.clear();
        }
        return level;
    }

};

TEST_F(EffectTest, ASecondHourglassNeitherStacksNorExtends) {
    LevelSetup setup;
    setup.paths = {"play/low.dat", "play/high.dat"};
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    level->pauseroll();
    EXPECT_TRUE(level->hourglassActive);
    for (GameLine* line : level->lines) EXPECT_TRUE(line->rollPaused);
    const int front = level->lines[0]->headStep;
    stepper.stepSeconds(2);
    level->pauseroll();
    EXPECT_EQ(audio.effectPlayCount("Sound/shijianqiu.mp3"), 1);
    stepper.stepSeconds(2.9);
    EXPECT_EQ(level->lines[0]->headStep, front) << "the chains stand still";
    EXPECT_TRUE(level->hourglassActive);
    stepper.stepSeconds(0.2);
    EXPECT_FALSE(level->hourglassActive) << "5 s after the first hourglass";
    for (GameLine* line : level->lines) EXPECT_FALSE(line->rollPaused);
}

TEST_F(EffectTest, TheHourglassWaitStandsStillWhileTheLevelIsPaused) {
    GameScene* level = open(LevelSetup{});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    level->pauseroll();
    stepper.stepSeconds(3);
    level->_pause();
    stepper.stepSeconds(4);
    EXPECT_TRUE(level->hourglassActive);
    level->_resume();
    stepper.stepSeconds(1.9);
    EXPECT_TRUE(level->hourglassActive);
    stepper.stepSeconds(0.2);
    EXPECT_FALSE(level->hourglassActive);
}

TEST_F(EffectTest, TheStrikeFiresEightSteelBallsRoundTheCompass) {
    GameScene* level = quietLevel();
    ASSERT_NE(level, nullptr);
    level->strikeEffect();
    EXPECT_TRUE(level->strikeActive);
    std::vector<eng::Vec2> dirs;
    std::vector<eng::RefPtr<Ball>> seen;  // held, so that no new ball reuses a seen one's address
    for (int frame = 0; frame < 200 && level->strikeActive; ++frame) {
        stepper.step(1);
        for (const Shoot_ball& shot : level->shotBalls)
            if (std::find(seen.begin(), seen.end(), shot.ball) == seen.end()) {
                seen.push_back(shot.ball);
                dirs.emplace_back(shot.dirX, shot.dirY);
                EXPECT_EQ(shot.ball->getEffect(), EFFECT_STEEL);
                EXPECT_EQ(shot.ball->getParent(), level) << "strike balls fly in the level layer itself";
            }
    }
    EXPECT_FALSE(level->strikeActive);
    EXPECT_EQ(level->strikeShots, 0);
    ASSERT_EQ(dirs.size(), 8u);
    EXPECT_EQ(level->strikeShots, 0);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const float a = k * 45.0f * 0.017453292f;
        EXPECT_NEAR(dirs[k].x, std::sin(a), 1e-5);
        EXPECT_NEAR(dirs[k].y, std::cos(a), 1e-5);
    }
    EXPECT_EQ(audio.effectPlayCount("Sound/gangzhuqiu.mp3"), 8);
    // The shooter keeps a loaded slot through it: the next ball jumps in at once.
    ASSERT_TRUE(level->emitters[0]->curBall);
    EXPECT_FALSE(level->emitters[0]->moving);
}

TEST_F(EffectTest, AStrikeTickWithoutABallToGiveDoesNotCount) {
    GameScene* level = quietLevel();
    ASSERT_NE(level, nullptr);
    Emitter* shooter = level->emitters[0];
    shooter->swapping = true;  // a shooter in the middle of a swap gives no ball
    level->strikeEffect();
    stepper.step(30);
    EXPECT_TRUE(level->shotBalls.empty());
    EXPECT_EQ(level->strikeShots, 0);
    EXPECT_TRUE(level->strikeActive);
    shooter->swapping = false;
    stepper.step(13);
    EXPECT_EQ(level->strikeShots, 1);
    EXPECT_NEAR(shooter->getEmitterRotation(), 0, 1e-4) << "the first ball given still flies straight up";
}

TEST_F(EffectTest, ABombWaitsForTheStrikeThenForAShooterBallWithoutAnEffect) {
    GameScene* level = quietLevel();
    ASSERT_NE(level, nullptr);
    Emitter* shooter = level->emitters[0];
    level->strikeEffect();
    level->addSpecailShootBall(EFFECT_BOMB);
    stepper.step(5);
    EXPECT_EQ(level->specialQueue.size(), 1u) << "held back while the strike runs";
    ASSERT_TRUE(stepper.stepUntil([&] { return !level->strikeActive; }, 200));
    // In the frame the strike ends the bomb goes to the shooter's current ball.
    EXPECT_TRUE(level->specialQueue.empty());
    EXPECT_EQ(shooter->curBall->getEffect(), EFFECT_BOMB);

    // That ball carries an effect now: a lightning waits for a ball without one.
    level->addSpecailShootBall(EFFECT_LIGHTNING);
    stepper.step(5);
    EXPECT_EQ(level->specialQueue.size(), 1u);
    EXPECT_EQ(shooter->curBall->getEffect(), EFFECT_BOMB);
    shooter->curBall->setEffectType(EFFECT_NONE, false);
    stepper.step(1);
    EXPECT_TRUE(level->specialQueue.empty());
    EXPECT_EQ(shooter->curBall->getEffect(), EFFECT_LIGHTNING);
    stepper.step(1);
    EXPECT_FALSE(level->isScheduled("updataSpecailList"));
}

TEST_F(EffectTest, TheAimLineEndsOnTheFirstBallsCircle) {
    LevelSetup setup;
    setup.paths = {"play/high.dat", "play/low.dat"};
    GameScene* level = quietLevel(setup);
    ASSERT_NE(level, nullptr);
    Emitter* shooter = level->emitters[0];
    level->subLineEffect();
    ASSERT_NE(shooter->aimLine, nullptr);
    ASSERT_NE(shooter->aimMark, nullptr);
    const float full = shooter->aimLine->getContentSize().width;

    // Two chains cross the aim: the nearer ball stops the line, whichever chain is asked first, and
    // the line ends on the shooter's side of its circle. (640, 100) -> (600, 400) -> (574, 600).
    Ball* near = chainballs::put(level->lines[1], 1, 300);
    chainballs::put(level->lines[0], 2, 287);
    const eng::Vec2 p0 = shooter->getEmitterWorldPos();
    const eng::Vec2 w = worldOf(near);
    shooter->setEmitterDirection((w - p0).normalized());
    shooter->updataSubLine();
    const float length = shooter->aimLine->getScaleX() * full;
    EXPECT_NEAR(length, w.distance(p0) - 25, 0.6f);
    const eng::Vec2 mark = shooter->root->convertToWorldSpace(shooter->aimMark->getPosition());
    EXPECT_NEAR(mark.distance(w), 25, 0.01f);
    EXPECT_NEAR(mark.distance(p0), length, 0.01f);

    // Past every ball: full length, the mark at the line's end.
    shooter->setEmitterDirection(eng::Vec2(-1, 1).normalized());
    shooter->updataSubLine();
    EXPECT_FLOAT_EQ(shooter->aimLine->getScaleX(), 1.0f);
    const eng::Vec2 end = shooter->root->convertToWorldSpace(shooter->aimMark->getPosition());
    EXPECT_NEAR(end.distance(p0), full, 0.5f);
}

TEST_F(EffectTest, AnExactlyVerticalAimStillEndsOnTheBall) {
    GameScene* level = quietLevel();
    ASSERT_NE(level, nullptr);
    Emitter* shooter = level->emitters[0];
    level->subLineEffect();
    // The shooter stands at x 640; step 320 of the path lies at x 640 too, 300 above it.
    chainballs::put(level->lines[0], 3, 320);
    shooter->setEmitterDirection(eng::Vec2(0, 1));
    shooter->updataSubLine();
    EXPECT_NEAR(shooter->aimLine->getScaleX() * shooter->aimLine->getContentSize().width, 300 - 25, 0.6f);
}

TEST_F(EffectTest, BallsTheAimLineDoesNotStopAt) {
    struct Case {
        const char* what;
        const char* path;
        std::string emitterPos;
        int step;
        int seenStep;  // a step near by where the same ball does stop the line
    };
    const Case cases[] = {
        // Step 500 of the low path is at (1000, 400); from (0, 100) that is 1044 points away.
        {"a ball more than 1000 points away", "play/low.dat", "0|100", 500, 430},
        {"a ball just out of the entrance", "play/low.dat", "0|100", 12, 14},
        {"a ball under a bridge", "play/lapped.dat", "640|100", 150, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSetup setup;
        setup.paths = {c.path};
        setup.emitterPos = c.emitterPos;
        GameScene* level = quietLevel(setup);
        ASSERT_NE(level, nullptr);
        Emitter* shooter = level->emitters[0];
        level->subLineEffect();
        // Put one step short and moved on by the chain, so that it is layered under its overlap.
        Ball* ball = chainballs::put(level->lines[0], 1, c.step - 1);
        level->lines[0]->pushBallMove(ball, 1);
        ASSERT_EQ(ball->step, c.step);
        shooter->setEmitterDirection((worldOf(ball) - shooter->getEmitterWorldPos()).normalized());
        shooter->updataSubLine();
        EXPECT_FLOAT_EQ(shooter->aimLine->getScaleX(), 1.0f);
        // Moved on along the path, the same ball does stop the line.
        level->lines[0]->pushBallMove(ball, c.seenStep - c.step);
        shooter->setEmitterDirection((worldOf(ball) - shooter->getEmitterWorldPos()).normalized());
        shooter->updataSubLine();
        EXPECT_LT(shooter->aimLine->getScaleX(), 1.0f);
    }
}

TEST_F(EffectTest, TheAimLineLastsTenSecondsAndASecondOneChangesNothing) {
    GameScene* level = quietLevel();
    ASSERT_NE(level, nullptr);
    Emitter* shooter = level->emitters[0];
    level->subLineEffect();
    eng::Sprite* first = shooter->aimLine;
    stepper.stepSeconds(6);
    level->subLineEffect();
    EXPECT_EQ(shooter->aimLine, first);
    stepper.stepSeconds(3.9);
    EXPECT_NE(shooter->aimLine, nullptr);
    stepper.stepSeconds(0.2);
    EXPECT_EQ(shooter->aimLine, nullptr);
    EXPECT_EQ(shooter->aimMark, nullptr);
}

TEST_F(EffectTest, ColoursGoneFromTheChainsAreRepaintedOnceAllBallsAreDealt) {
    GameScene* level = quietLevel();
    ASSERT_NE(level, nullptr);
    GameLine* line = level->lines[0];
    Emitter* shooter = level->emitters[0];
    chainballs::put(line, 2, 300);
    chainballs::put(line, 3, 325);
    shooter->curBall->changeType(5);
    shooter->nextBall->changeType(BALL_RAINBOW);

    // Still dealing: nothing changes.
    line->dealt = line->ballCount - 1;
    level->changeEmitterBallType();
    EXPECT_EQ(shooter->curBall->getType(), 5);

    line->dealt = line->ballCount;
    ASSERT_TRUE(level->isNeedAssignShootBall());
    level->changeEmitterBallType();
    const int now = shooter->curBall->getType();
    EXPECT_TRUE(now == 2 || now == 3) << now;
    EXPECT_EQ(shooter->nextBall->getType(), BALL_RAINBOW) << "a rainbow ball stays";
    // A colour still on the chains is left alone.
    shooter->curBall->changeType(3);
    for (int i = 0; i < 20; ++i) {
        level->changeEmitterBallType();
        EXPECT_EQ(shooter->curBall->getType(), 3);
    }
    // New shooter balls take their colour from the chains now.
    for (int i = 0; i < 50; ++i) {
        eng::RefPtr<Ball> b = level->getRandomEmitterBall();
        const int t = b->getType();
        EXPECT_TRUE(t == 2 || t == 3 || t == BALL_RAINBOW) << t;
    }
}

TEST_F(EffectTest, ShooterBallsComeFromTheRainbowGateOrTheLevelsColours) {
    LevelSetup setup;
    setup.colorCount = 3;
    GameScene* level = quietLevel(setup);
    ASSERT_NE(level, nullptr);
    level->rainbowGate->setpro(0);
    std::set<int> colours;
    int rainbows = 0;
    for (int i = 0; i < 3000; ++i) {
        eng::RefPtr<Ball> b = level->getRandomEmitterBall();
        EXPECT_FLOAT_EQ(b->getRotation(), -90.0f);
        if (b->getType() == BALL_RAINBOW)
            ++rainbows;
        else
            colours.insert(b->getType());
    }
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3}));
    // Chance value 0 still opens 1 in 1001 times; far fewer than with 10.
    EXPECT_LT(rainbows, 15);
    level->rainbowGate->setpro(1000);
    eng::RefPtr<Ball> always = level->getRandomEmitterBall();
    EXPECT_EQ(always->getType(), BALL_RAINBOW);
}

}  // namespace
}  // namespace playtest
