#pragma once
// A chain's path: the ordered steps read from its path file. Filled once, then read-only.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/chain/StepInfo.h"

class MapData : public eng::Ref {
public:
    // Where getPos sends indices off the path: far outside the play field.
    static constexpr float kOffPath = -9999.0f;

    static MapData* create();
    bool init() { return true; }

    void add_info(const StepInfo& step) { steps.push_back(step); }
    eng::Vec2 getPos(int i) const;
    eng::Vec2 getrotation(int i) const;
    int getStepCount() const { return static_cast<int>(steps.size()); }

    std::vector<StepInfo> steps;
};
