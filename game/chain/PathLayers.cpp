/*
 * Derives a ball's drawing order from the overlaps' covered steps, and the end marker's angle from
 * a direction.
 */
#include "game/chain/PathLayers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace path_layers {

int firstCoveringOverlap(const std::vector<OverlapInfo>& overlaps, int step) {
    for (std::size_t i = 0; i < overlaps.size(); ++i) {
        const auto& steps = overlaps[i].coveredSteps;
        if (std::find(steps.begin(), steps.end(), step) != steps.end()) return static_cast<int>(i);
    }
    return -1;
}

int ballZOrder(const std::vector<OverlapInfo>& overlaps, int step) {
    int index = firstCoveringOverlap(overlaps, step);
    // The index counts from 0 and overlapZOrder from 1: index 2 is drawn at 15, so its balls get
    // 14.
    return index < 0 ? kBallZOrder : overlapZOrder(index + 1) - 1;
}

float endMarkerRotation(eng::Vec2 direction) {
    // A near-zero direction becomes (0,0), for which atan2 gives 0: the marker stays unturned.
    eng::Vec2 d = direction.length() < FLT_EPSILON ? eng::Vec2{} : direction.normalized();
    const eng::Vec2 down(0, -1);
    float alpha = std::atan2(d.cross(down), d.dot(down));
    return alpha * 57.29578f;
}

}  // namespace path_layers
