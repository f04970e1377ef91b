#pragma once
// One sample of a path: where it is and which way the path runs there.
#include "engine/base/Geometry.h"

struct StepInfo {
    eng::Vec2 position;  // in the chain node's space
    eng::Vec2 rotation;  // unit direction (cos t, sin t), t counter-clockwise from +x
};
