#include <gtest/gtest.h>

#include "game/chain/OverlapCover.h"

namespace {

// An overlap of 100 x 40 at (500, 300).
TEST(OverlapCover, CircleAroundTheTurnedOffsetMeetsTheBounds) {
    struct Case {
        const char* name;
        float rotation;
        eng::Vec2 ball;
        bool hidden;
    };
    const Case cases[] = {
        {"at the centre", 0, {500, 300}, true},
        {"inside, unturned", 0, {540, 310}, true},
        {"just out of reach right", 0, {576, 300}, false},
        {"reach of 25 past the edge", 0, {575, 300}, true},
        // Below the overlap: beta is measured unsigned, so (0,-60) maps to (0,+60): 40 past the top.
        {"below maps above", 0, {500, 240}, false},
        {"below, near enough once mirrored", 0, {500, 255}, true},
        // Turning 90 clockwise-sense degrees: an offset along +x ends up along +y.
        {"turned 90, offset along x", 90, {570, 300}, false},
        {"turned 90, short offset", 90, {540, 300}, true},
        {"turned 180, left offset lands right", 180, {430, 300}, true},
        {"turned 180, right offset lands left, too far", 180, {580, 300}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBallCoveredByOverlap({500, 300}, {100, 40}, c.rotation, c.ball), c.hidden) << c.name;
}

}  // namespace
