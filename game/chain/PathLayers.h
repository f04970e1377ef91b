#pragma once
// Drawing order of what sits on a chain's path, and the turn of its end marker.
#include <vector>

#include "engine/base/Geometry.h"
#include "game/chain/PathFile.h"

namespace path_layers {

constexpr int kBallZOrder = 500;        // a ball under no overlap
constexpr int kEndMarkerZOrder = 1000;  // "entrance1", over everything
constexpr const char* kEndMarkerName = "entrance1";
constexpr const char* kEndMarkerFrame = "entrance1.png";

// The k-th overlap of a file (k from 1) is drawn at 5k.
constexpr int overlapZOrder(int k) { return 5 * k; }

// Index of the first overlap (file order) covering step, or -1.
int firstCoveringOverlap(const std::vector<OverlapInfo>& overlaps, int step);

// A ball's local z-order on step: just under the first overlap covering it, else kBallZOrder.
int ballZOrder(const std::vector<OverlapInfo>& overlaps, int step);

// Clockwise degrees that turn the marker's downward picture to point along direction.
float endMarkerRotation(eng::Vec2 direction);

}  // namespace path_layers
