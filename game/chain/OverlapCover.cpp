/*
 * Tells whether a ball touches an overlap picture: it places the ball at its own distance from the
 * picture's centre, at an angle that takes in the picture's rotation, and tests that circle
 * against the upright rectangle.
 */
#include "game/chain/OverlapCover.h"

#include <algorithm>
#include <cmath>

bool isBallCoveredByOverlap(eng::Vec2 overlapPosition, eng::Size overlapSize, float overlapRotation,
                            eng::Vec2 ballPosition, float ballRadius) {
    constexpr double kPi = 3.14159265358979323846;
    const eng::Rect bounds(overlapPosition.x - overlapSize.width / 2, overlapPosition.y - overlapSize.height / 2,
                           overlapSize.width, overlapSize.height);
    const eng::Vec2 v = ballPosition - overlapPosition;
    const double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y);
    // A ball exactly on the centre has no direction, so 0 avoids dividing by zero.
    const double beta = length > 0 ? std::acos(std::clamp(v.x / length, -1.0, 1.0)) * 180.0 / kPi : 0.0;
    const double phi = (overlapRotation + beta) * kPi / 180.0;
    const double px = overlapPosition.x + length * std::cos(phi);
    const double py = overlapPosition.y + length * std::sin(phi);
    // Clamping gives the rectangle's nearest point, which is the ball's centre itself when that
    // lies inside.
    const double nearX = std::clamp(px, static_cast<double>(bounds.getMinX()), static_cast<double>(bounds.getMaxX()));
    const double nearY = std::clamp(py, static_cast<double>(bounds.getMinY()), static_cast<double>(bounds.getMaxY()));
    const double dx = px - nearX, dy = py - nearY;
    return dx * dx + dy * dy <= static_cast<double>(ballRadius) * ballRadius;
}
