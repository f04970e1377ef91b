#pragma once
// Puts a ball straight onto a chain at a path step, as if it had rolled there.
#include "engine/base/Ref.h"
#include "game/chain/Ball.h"
#include "game/chain/BallTypes.h"
#include "game/chain/GameLine.h"

namespace chainballs {

// A ball of a type (and effect) on a step of the line, kept in the line's list front first.
inline Ball* put(GameLine* line, int type, int step, int effect = EFFECT_NONE) {
    Ball* b = Ball::create(type, 0, effect, true);
    line->addChild(b, 500);
    b->setStep(step, true);
    auto at = line->balls.begin();
    while (at != line->balls.end() && (*at)->step > step) ++at;
    line->balls.insert(at, eng::RefPtr<Ball>(b));
    return b;
}

}  // namespace chainballs
