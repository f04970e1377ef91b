/*
 * Builds, combines and inverts the 2-D transforms that map points and rectangles from one frame to
 * another.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace eng {

AffineTransform AffineTransform::rotation(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// All four corners are needed, since a rotation can make any of them the extreme one. A 4 by 2
// rectangle at the origin, turned by 90 degrees, gives {-2, 0, 2, 4}.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Order matters: translation(10, 0) * scaling(2, 2) takes (1, 1) to (12, 2), while the reverse
// order gives (22, 2).
AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b,  b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,  a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = determinant();
    // A zero determinant has no inverse, so callers get the identity and no sign of failure.
    if (det == 0) return identity();
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace eng
