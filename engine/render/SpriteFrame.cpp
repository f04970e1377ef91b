/*
 * Builds frames over a texture, which each frame keeps alive through its RefPtr.
 */
#include "engine/render/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, offset, originalSize);
}

// An untrimmed frame: no offset, and the original size equals the rectangle's.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, {}, rect.size);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace eng
