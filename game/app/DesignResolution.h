#pragma once
// The launch rule of the view: wide frames keep 720 points of height and let the width follow,
// the others keep 1280 points of width and let the height follow.
#include "engine/scene/Director.h"

struct DesignResolution {
    float width;
    float height;
    eng::ResolutionPolicy policy;
};

DesignResolution designResolutionFor(float frameWidth, float frameHeight);
// Sets the frame size and the design resolution of the rule on the director, and the rule itself for
// the resizes to come.
void applyDesignResolution(eng::Director* director, float frameWidth, float frameHeight);
