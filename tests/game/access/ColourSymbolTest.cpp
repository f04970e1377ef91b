// Colour symbols: one shape per colour over every ball of the chains and the shooters, and on the
// aim mark; following the ball's colour; kept upright; off unless the player turns them on.
#include <cmath>
#include <set>

#include "game/end/EndFixture.h"

#include "engine/backend/HeadlessSurface.h"
#include "engine/scene/Sprite.h"
#include "game/chain/ColourSymbol.h"
#include "game/play/Emitter.h"

namespace endtest {
namespace {

using SymbolTest = EndTest;

// The symbol over a ball, or null.
ColourSymbol* symbolOf(Ball* ball) { return ball ? ball->colourSymbol : nullptr; }

// The frame a symbol shows: the name of the sheet frame it was set from.
bool shows(ColourSymbol* symbol, int type) {
    eng::SpriteFrame* want =
        eng::Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(ColourSymbol::frameOf(type));
    // A null symbol or a frame missing from the cache counts as not shown, so callers can pass the
    // result of symbolOf unchecked. The stored type is compared as well as the picture, so a
    // symbol where the two disagree fails.
    return symbol && want && symbol->isFrameDisplayed(want) && symbol->getType() == type;
}

// The turn in degrees of the node's x axis in world space, taken from the first column of its
// matrix: a = 0 and b = 1 give 90. The parents' turns are included, so an upright node reads 0
// however its parents stand.
float worldTurn(eng::Node* node) {
    const eng::AffineTransform t = node->getNodeToWorldTransform();
    return std::atan2(t.b, t.a) * 57.29578f;
}

TEST_F(SymbolTest, EachColourHasItsOwnShapeAndTheRainbowNone) {
    std::set<std::string> frames;
    for (int type = 1; type <= 7; ++type) {
        const char* frame = ColourSymbol::frameOf(type);
        ASSERT_NE(frame, nullptr) << type;
        frames.insert(frame);
        EXPECT_NE(director->getSpriteFrameCache()->getSpriteFrameByName(frame), nullptr) << frame << " shipped";
    }
    // The set drops repeats, so seven entries mean that no two colours share a frame.
    EXPECT_EQ(frames.size(), 7u);
    // Outside 1 to 7 there is no shape, and the answer is null rather than some other colour's
    // frame.
    for (int type : {0, int(BALL_RAINBOW), 9, -1}) EXPECT_EQ(ColourSymbol::frameOf(type), nullptr) << type;
}

TEST_F(SymbolTest, OffByDefaultNoBallCarriesASymbol) {
    EXPECT_FALSE(player()->getColourSymbols());
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    for (GameLine* line : level->lines)
        for (const auto& ball : line->balls) EXPECT_EQ(symbolOf(ball.get()), nullptr);
    for (Emitter* e : level->emitters) {
        EXPECT_EQ(symbolOf(e->curBall.get()), nullptr);
        EXPECT_EQ(symbolOf(e->nextBall.get()), nullptr);
    }
}

TEST_F(SymbolTest, WithSymbolsOnEveryChainAndShooterBallShowsItsColoursShapeOverTheBall) {
    // Set before the level opens, so the level is built with the option already on.
    player()->setColourSymbols(true);
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    int seen = 0;
    for (GameLine* line : level->lines) {
        for (const auto& ball : line->balls) {
            ColourSymbol* symbol = symbolOf(ball.get());
            ASSERT_NE(symbol, nullptr);
            EXPECT_TRUE(shows(symbol, ball->getType())) << ball->getType();
            EXPECT_EQ(symbol->getParent(), ball.get());
            EXPECT_GT(symbol->getLocalZOrder(), ball->rollBody->getLocalZOrder()) << "drawn over the ball";
            ++seen;
        }
    }
    // Keeps the loops above from passing on empty chains: at least ten balls must have been looked
    // at.
    EXPECT_GE(seen, 10);
    for (Emitter* e : level->emitters) {
        for (Ball* ball : {e->curBall.get(), e->nextBall.get()}) {
            ASSERT_NE(ball, nullptr);
            EXPECT_TRUE(shows(symbolOf(ball), ball->getType()));
        }
    }
}

TEST_F(SymbolTest, ASymbolFollowsItsBallsNewColourAndMakesRoomForAnEffectIcon) {
    player()->setColourSymbols(true);
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    Emitter* shooter = level->emitters.front();
    // Gives a colour from 1 to 4 that differs from the present one: 1 becomes 2, 4 becomes 1, and
    // 7 becomes 4.
    const int other = shooter->curBall->getType() % 4 + 1;
    shooter->changeCurBall(other);
    EXPECT_TRUE(shows(symbolOf(shooter->curBall.get()), other));
    // This changes the ball directly, where the step before went through the shooter. The rainbow
    // has no frame, so the symbol must go, and a later change to a plain colour must bring one
    // back.
    shooter->curBall->changeType(BALL_RAINBOW);
    EXPECT_EQ(symbolOf(shooter->curBall.get()), nullptr) << "the rainbow keeps its own mark";
    shooter->curBall->changeType(2);
    EXPECT_TRUE(shows(symbolOf(shooter->curBall.get()), 2));

    Ball* ball = level->lines.front()->balls.front().get();
    ball->setEffectType(EFFECT_BOMB, true);
    ASSERT_NE(ball->effectIcon, nullptr);
    ColourSymbol* symbol = symbolOf(ball);
    ASSERT_NE(symbol, nullptr);
    EXPECT_LT(symbol->getScale(), 1.0f);
    // The position is in the ball's own space, so its length is the distance from the ball's
    // origin, where the symbol sits when there is no effect.
    EXPECT_GT(symbol->getPosition().length(), 10.0f) << "out of the icon's way";
    ball->setEffectType(EFFECT_NONE, false);
    // Clearing the effect has to restore the full size and the origin, or the symbol would stay
    // small and off centre on a plain ball.
    EXPECT_FLOAT_EQ(symbolOf(ball)->getScale(), 1.0f);
    EXPECT_EQ(symbolOf(ball)->getPosition(), eng::Vec2());
}

TEST_F(SymbolTest, SymbolsStayUprightOnATurnedShooterAndTheAimMarkCarriesTheCurrentBalls) {
    player()->setColourSymbols(true);
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    Emitter* shooter = level->emitters.front();
    // The shooter must be turned well away from zero here: on an unturned one the upright checks
    // would pass without any correction.
    shooter->rotationEmitter(63);
    level->subLineEffect();
    // Drawn once: the symbols undo their parents' turn as they draw.
    auto surface = eng::HeadlessSurface::create(1280, 720);
    ASSERT_NE(surface, nullptr);
    director->setRenderer(&surface->getRenderer());
    stepper.step(1);
    ColourSymbol* onBall = symbolOf(shooter->curBall.get());
    ASSERT_NE(onBall, nullptr);
    EXPECT_NEAR(worldTurn(onBall), 0.0f, 0.1f);
    ASSERT_NE(shooter->markSymbol, nullptr);
    EXPECT_TRUE(shows(shooter->markSymbol, shooter->curBall->getType()));
    EXPECT_NEAR(worldTurn(shooter->markSymbol), 0.0f, 0.1f);

    // The new colour differs from the old one, so a mark still showing its first shape fails the
    // last check. One frame is run before the mark is read again.
    shooter->changeCurBall(shooter->curBall->getType() % 4 + 1);
    stepper.step(1);
    // The renderer belongs to the local surface, so the director has to let go of it before the
    // surface is destroyed at the end of the test.
    director->setRenderer(nullptr);
    EXPECT_TRUE(shows(shooter->markSymbol, shooter->curBall->getType())) << "the mark follows the ball";
}

}  // namespace
}  // namespace endtest
