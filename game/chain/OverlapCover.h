#pragma once
// Whether an overlap (a tunnel, a bridge) hides a ball from shots and from the aim.
#include "engine/base/Geometry.h"

// The ball's offset from the overlap is turned by the overlap's rotation plus its unsigned angle
// to +x, and the ball is hidden when a circle of ballRadius there meets the overlap's unrotated
// bounds. Positions in the chain's space, rotation in degrees clockwise.
bool isBallCoveredByOverlap(eng::Vec2 overlapPosition, eng::Size overlapSize, float overlapRotation,
                            eng::Vec2 ballPosition, float ballRadius = 25.0f);
