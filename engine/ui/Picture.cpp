/*
 * Finds a picture by name in the caches and draws it as one textured quad. load keeps the frame
 * together with its name and source. draw works in the untrimmed picture's coordinates: it cuts
 * the wanted part down to the trimmed rectangle that the texture really holds, then maps the
 * result to texture coordinates and to the destination.
 */
#include "engine/ui/Picture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"

namespace eng::ui {

bool Picture::load(const std::string& name, Source source) {
    if (name.empty()) {
        clear();
        return false;
    }
    SpriteFrame* frame = findPicture(name, source);
    if (!frame) {
        Director::getInstance()->getMediaCaches()->missing.report(
            source == Source::Frame ? "frame" : "picture", name,
            "ui: no picture '" + name + "'" + (source == Source::Frame ? " in the sprite-frame cache" : ""));
        clear();
        // Set after clear(), which empties the name: the picture has no frame but still tells
        // which name was asked for.
        name_ = name;
        source_ = source;
        return false;
    }
    setFrame(frame, name, source);
    return true;
}

void Picture::setFrame(SpriteFrame* frame, const std::string& name, Source source) {
    frame_ = frame;
    name_ = name;
    source_ = source;
}

void Picture::clear() {
    frame_ = nullptr;
    name_.clear();
}

Size Picture::getSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

void Picture::draw(Renderer& renderer, const AffineTransform& t, const Rect& dest, Color4B color, const Rect& part,
                   BlendMode mode) const {
    if (!frame_ || !frame_->getTexture()) return;
    Texture* tex = frame_->getTexture();
    const Size o = frame_->getOriginalSize();
    const Rect& r = frame_->getRect();
    // Later steps divide by the untrimmed size.
    if (o.width <= 0 || o.height <= 0 || r.size.width <= 0 || r.size.height <= 0) return;

    // The trimmed rectangle inside the untrimmed picture, bottom-left origin.
    float tx0 = (o.width - r.size.width) / 2 + frame_->getOffset().x;
    // Trimming is measured from the centre: a picture 100 wide trimmed to 60 with offset 10 starts
    // at 20 + 10 = 30.
    float ty0 = (o.height - r.size.height) / 2 + frame_->getOffset().y;
    // Continuing that example, the left half of the picture, 0 to 50, is cut to 30 to 50.
    float sx0 = std::max(part.getMinX() * o.width, tx0), sx1 = std::min(part.getMaxX() * o.width, tx0 + r.size.width);
    float sy0 = std::max(part.getMinY() * o.height, ty0), sy1 = std::min(part.getMaxY() * o.height, ty0 + r.size.height);
    // The part asked for lies wholly in the trimmed-off border.
    if (sx1 <= sx0 || sy1 <= sy0) return;

    float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    // If that trimmed rectangle sits at x 200 in a texture 512 wide, u runs from 200 / 512 to 220
    // / 512.
    float u0 = (r.origin.x + (sx0 - tx0)) / tw, u1 = (r.origin.x + (sx1 - tx0)) / tw;
    // Texture rows run from the top.
    float v0 = (r.origin.y + (r.size.height - (sy1 - ty0))) / th;  // top edge
    float v1 = (r.origin.y + (r.size.height - (sy0 - ty0))) / th;  // bottom edge

    float kx = dest.size.width / o.width, ky = dest.size.height / o.height;
    // Each corner is transformed by itself, so rotation and skew carry over to the quad.
    Vec2 bl = t.apply({dest.origin.x + sx0 * kx, dest.origin.y + sy0 * ky});
    Vec2 br = t.apply({dest.origin.x + sx1 * kx, dest.origin.y + sy0 * ky});
    Vec2 tl = t.apply({dest.origin.x + sx0 * kx, dest.origin.y + sy1 * ky});
    Vec2 tr = t.apply({dest.origin.x + sx1 * kx, dest.origin.y + sy1 * ky});
    Quad q;
    q.bl = {bl.x, bl.y, color, u0, v1};
    q.br = {br.x, br.y, color, u1, v1};
    q.tl = {tl.x, tl.y, color, u0, v0};
    q.tr = {tr.x, tr.y, color, u1, v0};
    renderer.drawQuad(tex, q, mode);
}

}  // namespace eng::ui
