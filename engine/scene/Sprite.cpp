/*
 * Turns a file, texture or sheet frame into one textured quad. The initialisers and setters end in
 * the three-argument setTextureRect(), which stores the texel rectangle, the trim offset and the
 * untrimmed content size together. buildQuad() later combines these with the flips, the displayed
 * colour and opacity and the optional program, and draw() passes the result to the renderer. File
 * names are looked up among the sheet frames first, then in the texture cache, unless a rectangle
 * is given.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"

namespace eng {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

// The sprite goes to the autorelease pool only after its initialiser succeeds; otherwise it is
// deleted here and the caller gets null. The caller must retain it or add it to a parent to keep
// it. The other factories that take a source follow the same pattern.
Sprite* Sprite::create(const std::string& filename) {
    Sprite* s = new Sprite();
    if (s->initWithFile(filename)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* s = new Sprite();
    if (s->initWithFile(filename, rect)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = new Sprite();
    if (s->initWithTexture(texture)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* s = new Sprite();
    if (s->initWithTexture(texture, rect)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = new Sprite();
    if (s->initWithSpriteFrameName(name)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    anchorPoint_ = {0.5f, 0.5f};
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // A picture packed into a sheet's band is a frame under its file name.
    if (SpriteFrame* f = Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(filename))
        return initWithSpriteFrame(f);
    Texture* t = Director::getInstance()->getTextureCache()->addImage(filename);
    return t && initWithTexture(t);
}

// The frame cache is skipped here, since rect is measured in the pixels of the file's own texture.
bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture* t = Director::getInstance()->getTextureCache()->addImage(filename);
    return t && initWithTexture(t, rect);
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    return initWithTexture(texture, {0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())});
}

// init() is called here and in initWithSpriteFrame(), not in the wrappers, so it runs once on
// either path. It is virtual, so a derived class's init() runs before the texture is set.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture || !init()) return false;
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(name);
    if (!f) {
        Director::getInstance()->getMediaCaches()->missing.report("frame", name, "Sprite: no sprite frame \"" + name + "\"");
        return false;
    }
    return initWithSpriteFrame(f);
}

bool Sprite::setTexture(const std::string& filename) {
    if (SpriteFrame* f = Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(filename)) {
        setSpriteFrame(f);
        return true;
    }
    Texture* t = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!t) return false;
    setTexture(t);
    return true;
}

// The frame is dropped so that getSpriteFrame() does not report one that is no longer shown. A
// null texture leaves an empty rectangle and a zero content size, and draw() then does nothing.
void Sprite::setTexture(Texture* texture) {
    frame_ = nullptr;
    texture_ = texture;
    if (texture)
        setTextureRect({0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())});
    else
        setTextureRect({});
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, rect.size, {}); }

void Sprite::setTextureRect(const Rect& rect, const Size& untrimmedSize, const Vec2& offset) {
    rect_ = rect;
    offset_ = offset;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Holds the frame until the return, so it can still be read below whatever happens to other
    // references while members are replaced.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->getTexture();
    frame_ = frame;
    setTextureRect(frame->getRect(), frame->getOriginalSize(), frame->getOffset());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(name);
    if (!f) {
        Director::getInstance()->getMediaCaches()->missing.report("frame", name, "Sprite: no sprite frame \"" + name + "\"");
        return false;
    }
    setSpriteFrame(f);
    return true;
}

// Compares texture and rectangle, not the frame pointer: two frame objects cutting the same area
// count as the same picture, even if their trim offsets differ.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && texture_.get() == frame->getTexture() && rect_ == frame->getRect();
}

void Sprite::setProgram(const std::string& name) {
    if (name.empty()) {
        program_ = nullptr;
        return;
    }
    Program* p = Director::getInstance()->getProgramCache()->getProgram(name);
    if (!p) log("Sprite: no drawing program \"%s\"", name.c_str());
    program_ = p;
}

Quad Sprite::buildQuad(const AffineTransform& nodeToWorld, Texture*& drawn) {
    drawn = texture_.get();
    Color3B c = displayedColor_;
    uint8_t a = displayedOpacity_;
    // A separate copy for the program call and the uv. The corner positions keep using rect_, so
    // the size on screen does not depend on the texture that is finally drawn.
    Rect texels = rect_;
    if (program_ && drawn) {
        drawn = program_->textureFor(drawn, texels, displayedColor_);
        if (!program_->usesNodeColor()) c = Color3B::white();
        if (!program_->usesNodeOpacity()) a = 255;
    }
    const Color4B color(c, a);

    // The trimmed texels inside the untrimmed content box, moved by the trim offset (mirrored by flips).
    float w = rect_.size.width, h = rect_.size.height;
    // With content width 100, trimmed width 60 and offset 10, the left edge is 20 + 10 = 30,
    // leaving 10 on the right; flipped it is 20 - 10 = 10, leaving 30. Changing the content size
    // moves the picture but does not stretch it.
    float ox = (contentSize_.width - w) / 2 + (flippedX_ ? -offset_.x : offset_.x);
    float oy = (contentSize_.height - h) / 2 + (flippedY_ ? -offset_.y : offset_.y);
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (drawn) {
        float tw = float(drawn->getPixelsWide()), th = float(drawn->getPixelsHigh());
        u0 = texels.getMinX() / tw;
        u1 = texels.getMaxX() / tw;
        v0 = texels.getMinY() / th;  // top edge of the rect (rows go down)
        v1 = texels.getMaxY() / th;
    }
    // Flips swap the uv and leave the positions alone, so bl remains the bottom-left corner.
    // ProgressTimer relies on this: its wipe keeps its direction on a flipped sprite.
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    auto corner = [&](float x, float y, float u, float v) {
        Vec2 p = nodeToWorld.apply({x, y});
        return Vertex{p.x, p.y, color, u, v};
    };
    Quad q;
    // Node space has y up while texture rows go down, so the bottom corners take v1 and the top
    // ones v0.
    q.bl = corner(ox, oy, u0, v1);
    q.br = corner(ox + w, oy, u1, v1);
    q.tl = corner(ox, oy + h, u0, v0);
    q.tr = corner(ox + w, oy + h, u1, v0);
    return q;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Texture* drawn = nullptr;
    Quad q = buildQuad(nodeToWorld, drawn);
    renderer.drawQuad(drawn, q, blend_.toMode());
}

}  // namespace eng
