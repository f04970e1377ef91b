/*
 * Shows a string as one textured quad. The setters change the text or the style and then call
 * refresh(), which asks the director's font for a picture of the whole text and gives the node
 * that picture's size. draw() only places the stored picture, so nothing is laid out while a frame
 * is drawn.
 */
#include "engine/scene/Label.h"

#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"

namespace eng {

Label* Label::create() { return createAutoreleased<Label>(); }

Label* Label::create(const std::string& text, const std::string& fontName, int fontSize) {
    return createAutoreleased<Label>(text, fontName, fontSize);
}

bool Label::init() {
    if (!Node::init()) return false;
    anchorPoint_ = {0.5f, 0.5f};
    return true;
}

bool Label::init(const std::string& text, const std::string& fontName, int fontSize) {
    if (!init()) return false;
    text_ = text;
    style_.fontName = fontName;
    style_.fontSize = fontSize;
    refresh();
    return true;
}

void Label::refresh() {
    // Empty text has no picture: the size drops to zero and draw() returns early until a later
    // setter brings text back.
    texture_ = text_.empty() ? nullptr : Director::getInstance()->getFont()->textureFor(text_, style_);
    setContentSize(texture_ ? texture_->getContentSize() : Size{});
}

void Label::setString(const std::string& text) {
    // Spares a font lookup when a caller sets the same text every frame; the style setters have no
    // such check.
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setFontName(const std::string& name) {
    style_.fontName = name;
    refresh();
}

void Label::setFontSize(int size) {
    style_.fontSize = size;
    refresh();
}

void Label::setTextColor(const Color4B& color) {
    style_.color = color;
    refresh();
}

void Label::enableOutline(const Color4B& color, int width) {
    style_.outlineColor = color;
    style_.outlineWidth = width;
    refresh();
}

void Label::enableShadow(const Color4B& color, const Vec2& offset, int blur) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = offset;
    style_.shadowBlur = blur;
    refresh();
}

void Label::disableEffect() {
    // The colours, shadow offset and blur stay in style_; only the width and the flag switch the
    // effects off.
    style_.outlineWidth = 0;
    style_.shadow = false;
    refresh();
}

void Label::setHorizontalAlignment(TextHAlign align) {
    style_.align = align;
    refresh();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_) return;
    const Size s = contentSize_;
    const Color4B color(displayedColor_, displayedOpacity_);
    auto corner = [&](float x, float y, float u, float v) {
        Vec2 p = nodeToWorld.apply({x, y});
        return Vertex{p.x, p.y, color, u, v};
    };
    // The picture's top row is at v = 0 while the node's y axis points up, so the bottom corners
    // take v = 1 and the top corners v = 0.
    Quad q{corner(0, 0, 0, 1), corner(s.width, 0, 1, 1), corner(0, s.height, 0, 0), corner(s.width, s.height, 1, 0)};
    renderer.drawQuad(texture_.get(), q, BlendMode::Normal);
}

}  // namespace eng
