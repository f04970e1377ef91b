#pragma once
// A named rectangle of a texture: a frame of a sprite sheet, or a whole picture.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // rect: pixels in the texture, top-left origin. offset: centre of the trimmed rect minus the
    // centre of the untrimmed picture, y up. originalSize: the untrimmed picture.
    static SpriteFrame* create(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize);
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    bool init(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

protected:
    SpriteFrame() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
