#pragma once
// A picture laid over a stretch of a chain's path (a tunnel, a bridge): balls on its steps are drawn
// beneath it and cannot be hit while it covers them.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

class OverlapRect : public eng::Sprite {
public:
    // Null when the picture cannot be loaded.
    static OverlapRect* create(const std::string& pictureFile);
    bool initWithFile(const std::string& pictureFile);

    bool isStepInLap(int step) const;
    // Whether a ball at this point of the chain's space is hidden by this overlap.
    bool hides(const eng::Vec2& ballPosition) const;

    std::vector<int> coveredSteps;

protected:
    OverlapRect() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);
};
