#pragma once
// Text drawn from a character-map picture: equal cells in rows, from startChar on in ASCII order.
// Characters the map does not hold leave a blank cell.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class LabelAtlas : public Node {
public:
    // Null (with a log line) when the map cannot be loaded or the cells do not fit it.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    static LabelAtlas* create(const std::string& text, Texture* charMap, int itemWidth, int itemHeight,
                              int startChar);
    // The map is `region` of the texture (pixels, top-left origin; empty: the whole texture), as
    // when it was packed into a sheet.
    bool init(const std::string& text, Texture* charMap, int itemWidth, int itemHeight, int startChar,
              const Rect& region = Rect());

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    Texture* getTexture() const { return texture_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LabelAtlas() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    std::string text_;
    RefPtr<Texture> texture_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = '0';
    int columns_ = 0, cells_ = 0;
    Vec2 origin_;  // top-left corner of the map in the texture
};

}  // namespace eng
