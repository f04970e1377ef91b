/*
 * Draws a string by cutting one cell per byte out of a character-map picture, without using a
 * font. setProperty supplies the picture, the cell size and the start character; setString swaps
 * the text alone. Both recompute the size through onSizeChanged, and draw divides the widget's
 * width into equal slots.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/base/Log.h"

namespace eng::ui {

TextAtlas* TextAtlas::create() { return createAutoreleased<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap) {
    TextAtlas* a = create();
    if (a) a->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return a;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    charMap_.load(charMapFile, Picture::Source::File);
    if (itemWidth <= 0 || itemHeight <= 0) log("ui: digit atlas '%s' with cells of %dx%d", charMapFile.c_str(), itemWidth, itemHeight);
    // Negative sizes become 0, and a 0 makes draw return before it divides by the cell size.
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    startChar_ = startCharMap.empty() ? '0' : startCharMap[0];
    text_ = text;
    onSizeChanged();
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    onSizeChanged();
}

void TextAtlas::onSizeChanged() {
    if (ignoreSize_) Node::setContentSize(Size(float(itemWidth_ * int(text_.size())), float(itemHeight_)));
}

void TextAtlas::draw(Renderer& renderer, const AffineTransform& t) {
    if (charMap_.empty() || itemWidth_ <= 0 || itemHeight_ <= 0) return;
    Size map = charMap_.getSize();
    int cells = int(map.width) / itemWidth_;
    Color4B c = getDisplayedColor4B();
    float w = text_.empty() ? 0 : contentSize_.width / float(text_.size());
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Going through unsigned char keeps bytes above 127 from turning negative. With the start
        // character '0', the byte '7' gives cell 7.
        int cell = int(static_cast<unsigned char>(text_[i])) - int(static_cast<unsigned char>(startChar_));
        if (cell < 0 || cell >= cells) continue;  // not on the map: a gap
        // The cell as a fraction of the map, the top row of the picture.
        Rect part(float(cell * itemWidth_) / map.width, 1.0f - float(itemHeight_) / map.height,
                  float(itemWidth_) / map.width, float(itemHeight_) / map.height);
        // Draw the whole map scaled so that the chosen cell lands on slot i.
        float kx = w / float(itemWidth_), ky = contentSize_.height / float(itemHeight_);
        // With a map 200 wide, cells 20 wide and no stretching, cell 2 in slot 1 puts the map's
        // left edge at 20 - 40 = -20, so the cell's own 40 to 60 lands on 20 to 40. part keeps the
        // other cells from showing.
        Rect dest(float(i) * w - part.origin.x * map.width * kx, -part.origin.y * map.height * ky, map.width * kx,
                  map.height * ky);
        charMap_.draw(renderer, t, dest, c, part);
    }
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const TextAtlas*>(model);
    if (!m) return;
    text_ = m->text_;
    charMap_ = m->charMap_;
    itemWidth_ = m->itemWidth_;
    itemHeight_ = m->itemHeight_;
    startChar_ = m->startChar_;
}

}  // namespace eng::ui
