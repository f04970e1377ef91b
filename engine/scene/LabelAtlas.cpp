/*
 * Draws text from a grid of equal character cells, one quad per character. Creation looks for the
 * map among the sheet frames first and then as a picture of its own; both ways end in init(),
 * which checks the cell size and works out the grid. setString() only stores the text and resizes
 * the node, and draw() turns each byte into a cell number and texture coordinates.
 */
#include "engine/scene/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/MediaCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace eng {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    // A map packed into a sheet's band is a frame under its file name.
    if (SpriteFrame* f = Director::getInstance()->getSpriteFrameCache()->getSpriteFrameByName(charMapFile))
        return createAutoreleased<LabelAtlas>(text, f->getTexture(), itemWidth, itemHeight, startChar, f->getRect());
    // No region is passed on this path, so init() takes the whole texture as the map.
    Texture* t = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!t) return nullptr;
    return create(text, t, itemWidth, itemHeight, startChar);
}

LabelAtlas* LabelAtlas::create(const std::string& text, Texture* charMap, int itemWidth, int itemHeight,
                               int startChar) {
    return createAutoreleased<LabelAtlas>(text, charMap, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, Texture* charMap, int itemWidth, int itemHeight, int startChar,
                      const Rect& region) {
    if (!Node::init() || !charMap) return false;
    const bool whole = region.size.width <= 0 || region.size.height <= 0;
    const int mapW = whole ? charMap->getPixelsWide() : int(region.size.width);
    const int mapH = whole ? charMap->getPixelsHigh() : int(region.size.height);
    // Passing this check means at least one column and one row, which keeps the divisions by
    // columns_ in draw() from dividing by zero.
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > mapW || itemHeight > mapH) {
        log("LabelAtlas: cells of %dx%d do not fit the %dx%d map \"%s\"", itemWidth, itemHeight, mapW, mapH,
            charMap->getName().c_str());
        return false;
    }
    texture_ = charMap;
    origin_ = whole ? Vec2() : region.origin;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    // Only whole cells count: a map 100 pixels wide with cells of 16 has 6 columns, and the last 4
    // pixels are left out.
    columns_ = mapW / itemWidth;
    cells_ = columns_ * (mapH / itemHeight);
    text_.clear();
    // Comes after the cell size is stored, because the content size is computed from it.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    // The width counts bytes, including those the map has no cell for.
    setContentSize({float(itemWidth_ * text_.size()), float(itemHeight_)});
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || text_.empty()) return;
    const Color4B color(displayedColor_, displayedOpacity_);
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With startChar_ 48, the character
        // '7' (55) gives cell 7; in a map of 4 columns that is column 3 of row 1.
        int cell = static_cast<unsigned char>(text_[i]) - startChar_;
        // The index i still advances, so the skipped character leaves a gap one cell wide.
        if (cell < 0 || cell >= cells_) continue;
        float cx = origin_.x + float((cell % columns_) * itemWidth_);
        float cy = origin_.y + float((cell / columns_) * itemHeight_);
        float x0 = float(i * itemWidth_), x1 = x0 + itemWidth_;
        float u0 = cx / tw, u1 = (cx + itemWidth_) / tw, v0 = cy / th, v1 = (cy + itemHeight_) / th;
        auto corner = [&](float x, float y, float u, float v) {
            Vec2 p = nodeToWorld.apply({x, y});
            return Vertex{p.x, p.y, color, u, v};
        };
        Quad q{corner(x0, 0, u0, v1), corner(x1, 0, u1, v1), corner(x0, float(itemHeight_), u0, v0),
               corner(x1, float(itemHeight_), u1, v0)};
        renderer.drawQuad(texture_.get(), q, BlendMode::Normal);
    }
}

}  // namespace eng
