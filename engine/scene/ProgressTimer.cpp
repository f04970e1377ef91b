/*
 * Draws a sprite's picture as a radial wipe. draw() asks the sprite's buildQuad() for texture,
 * corners, uv and colour, buildFan() cuts the unit square into triangles for the current
 * percentage, and each fan point is then mapped into that quad. The sprite is held by reference
 * and not added as a child: it supplies the picture, while this node supplies the transform.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init() || !sprite) return false;
    anchorPoint_ = {0.5f, 0.5f};
    setSprite(sprite);
    return true;
}

// A null sprite is ignored and the current one stays. The content size is copied here, so a later
// resize of the sprite does not reach this node until it is set again.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite_ = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.f, 100.f); }

// At 25 percent the end is 90 degrees: centre, (0.5, 1), the corner (1, 1) and (1, 0.5) make two
// triangles. At 100 all four corners are passed, giving seven points and five triangles.
ProgressTimer::Fan ProgressTimer::buildFan() const {
    Fan fan;
    if (percentage_ <= 0) return fan;
    const float kPi = 3.14159265358979f;
    // The point where a ray from the centre at `angle` (clockwise from 12 o'clock) leaves the square.
    auto edgePoint = [&](float angle) {
        float dx = std::sin(angle), dy = std::cos(angle);
        if (reverse_) dx = -dx;
        float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vec2{0.5f + dx * t, 0.5f + dy * t};
    };
    const float end = 2 * kPi * percentage_ / 100;
    fan.st.push_back({0.5f, 0.5f});
    fan.st.push_back({0.5f, 1});
    // Corners lie at 45, 135, 225 and 315 degrees.
    for (int k = 0; k < 4; ++k) {
        float corner = kPi / 4 + k * kPi / 2;
        // A corner exactly at the end is left to the closing point below, which avoids an empty
        // triangle.
        if (corner >= end) break;
        fan.st.push_back(edgePoint(corner));
    }
    fan.st.push_back(edgePoint(end));
    for (std::size_t i = 1; i + 1 < fan.st.size(); ++i) {
        fan.indices.push_back(0);
        fan.indices.push_back(int(i));
        fan.indices.push_back(int(i + 1));
    }
    return fan;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0) return;
    Texture* tex = nullptr;
    Quad q = sprite_->buildQuad(nodeToWorld, tex);
    if (!tex) return;
    Fan fan = buildFan();
    // The sprite's own colour and opacity under this node's.
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    const Color4B base = q.bl.color;
    const Color4B color{mul(base.r, displayedColor_.r), mul(base.g, displayedColor_.g), mul(base.b, displayedColor_.b),
                        mul(base.a, displayedOpacity_)};
    vertices_.clear();
    for (Vec2 p : fan.st) {
        // Bilinear in the quad: exact for the affine corners a node transform gives.
        auto lerp = [&](float a0, float a1, float b0, float b1) {
            float bottom = a0 + (a1 - a0) * p.x, top = b0 + (b1 - b0) * p.x;
            return bottom + (top - bottom) * p.y;
        };
        Vertex v;
        v.x = lerp(q.bl.x, q.br.x, q.tl.x, q.tr.x);
        v.y = lerp(q.bl.y, q.br.y, q.tl.y, q.tr.y);
        v.u = lerp(q.bl.u, q.br.u, q.tl.u, q.tr.u);
        v.v = lerp(q.bl.v, q.br.v, q.tl.v, q.tr.v);
        v.color = color;
        vertices_.push_back(v);
    }
    renderer.drawTriangles(tex, vertices_.data(), vertices_.size(), fan.indices.data(), fan.indices.size(),
                           sprite_->getBlendMode());
}

}  // namespace eng
