#pragma once
// A ball in flight with the direction it was aimed in (not normalised).
#include "engine/base/Ref.h"
#include "game/chain/Ball.h"

struct Shoot_ball {
    eng::RefPtr<Ball> ball;
    float dirX = 0;
    float dirY = 0;
};
