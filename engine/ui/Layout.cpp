/*
 * Draws a panel's background and limits drawing to its rectangle when clipping is on. visit()
 * wraps the whole subtree in the clip, while draw() paints only the panel itself: colour first,
 * then the picture over it.
 */
#include "engine/ui/Layout.h"

namespace eng::ui {

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    ignoreSize_ = true;
    return true;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    bgImage_.load(name, type == TextureResType::PLIST ? Picture::Source::Frame : Picture::Source::File);
    // The picture sets the size only while the panel has none, so a size given earlier is kept.
    if (!bgImage_.empty() && contentSize_ == Size()) setContentSize(bgImage_.getSize());
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // An invisible panel needs no clip, so it takes the plain path too.
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    // visit() is given the parent's transform, so the panel's own must be applied to get its
    // rectangle in world space. Each pushClip needs its popClip, or the clip would also cut
    // whatever is drawn after the panel.
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(world.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    Widget::visit(renderer, parentToWorld);
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& t) {
    Rect all(0, 0, contentSize_.width, contentSize_.height);
    if (bgType_ == BackGroundColorType::SOLID) {
        // The two opacities multiply: 128 of 255 on a node shown at 128 gives 128 * 128 / 255 =
        // 64. The colour channels are tinted in the same way below.
        Color4B c(bgColor_, uint8_t(bgOpacity_ * getDisplayedOpacity() / 255));
        Color3B d = getDisplayedColor();
        c.r = uint8_t(c.r * d.r / 255);
        c.g = uint8_t(c.g * d.g / 255);
        c.b = uint8_t(c.b * d.b / 255);
        Quad q;
        Vec2 bl = t.apply({0, 0}), br = t.apply({all.size.width, 0});
        Vec2 tl = t.apply({0, all.size.height}), tr = t.apply({all.size.width, all.size.height});
        q.bl = {bl.x, bl.y, c, 0, 1};
        q.br = {br.x, br.y, c, 1, 1};
        q.tl = {tl.x, tl.y, c, 0, 0};
        q.tr = {tr.x, tr.y, c, 1, 0};
        renderer.drawQuad(nullptr, q);
    }
    if (!bgImage_.empty()) {
        bgImage_.draw(renderer, t, all, getDisplayedColor4B());
    }
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Layout*>(model);
    if (!m) return;
    bgType_ = m->bgType_;
    bgColor_ = m->bgColor_;
    bgOpacity_ = m->bgOpacity_;
    bgImage_ = m->bgImage_;
    clipping_ = m->clipping_;
}

}  // namespace eng::ui
