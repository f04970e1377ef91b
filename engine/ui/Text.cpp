#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Picture.h"

namespace eng::ui {

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    return true;
}

void Text::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

std::size_t Text::getStringLength() const {
    std::size_t n = 0;
    for (unsigned char c : text_) n += (c & 0xc0) != 0x80;  // count UTF-8 lead bytes
    return n;
}

void Text::setFontName(const std::string& name) {
    style_.fontName = name;
    refresh();
}

void Text::setFontSize(float size) {
    // Beyond these a font size is a mistake, and would cost a huge picture.
    style_.fontSize = std::isfinite(size) ? int(std::lround(std::clamp(size, 1.0f, 512.0f))) : 24;
    refresh();
}

void Text::setTextColor(const Color4B& color) {
    style_.color = color;
    refresh();
}

void Text::setTextHorizontalAlignment(TextHAlign align) {
    style_.align = align;
    refresh();
}

void Text::enableOutline(const Color4B& color, int width) {
    style_.outlineColor = color;
    style_.outlineWidth = std::clamp(width, 0, 32);
    refresh();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = {offset.width, offset.height};
    style_.shadowBlur = std::clamp(blurRadius, 0, 32);
    refresh();
}

void Text::disableEffect() {
    style_.outlineWidth = 0;
    style_.shadow = false;
    refresh();
}

void Text::refresh() {
    dirty_ = true;
    onSizeChanged();
}

Texture* Text::getTextTexture() {
    if (dirty_) {
        Font* font = uiFont();
        texture_ = text_.empty() || !font ? nullptr : font->textureFor(text_, style_);
        dirty_ = false;
    }
    return texture_.get();
}

void Text::onSizeChanged() {
    if (!ignoreSize_) return;
    Texture* t = getTextTexture();
    Node::setContentSize(t ? t->getContentSize() : Size());
}

void Text::draw(Renderer& renderer, const AffineTransform& t) {
    Texture* tex = getTextTexture();
    if (!tex) return;
    // The text picture is drawn at its own size, centred in the widget's rectangle.
    Size s = tex->getContentSize();
    float x0 = (contentSize_.width - s.width) / 2, y0 = (contentSize_.height - s.height) / 2;
    if (style_.align == TextHAlign::Left) x0 = 0;
    else if (style_.align == TextHAlign::Right) x0 = contentSize_.width - s.width;
    Color4B c = getDisplayedColor4B();
    Vec2 bl = t.apply({x0, y0}), br = t.apply({x0 + s.width, y0});
    Vec2 tl = t.apply({x0, y0 + s.height}), tr = t.apply({x0 + s.width, y0 + s.height});
    Quad q;
    q.bl = {bl.x, bl.y, c, 0, 1};
    q.br = {br.x, br.y, c, 1, 1};
    q.tl = {tl.x, tl.y, c, 0, 0};
    q.tr = {tr.x, tr.y, c, 1, 0};
    renderer.drawQuad(tex, q);
}

void Text::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Text*>(model);
    if (!m) return;
    text_ = m->text_;
    style_ = m->style_;
    texture_ = m->texture_;
    dirty_ = m->dirty_;
}

}  // namespace eng::ui
