/*
 * Keeps a string and a style, has the font turn them into a texture, and draws that texture as one
 * quad. Setters call refresh, which marks the texture stale; getTextTexture rebuilds it on the
 * next request. A widget that follows its text size makes that request at once, since it needs the
 * measurements, while one with a fixed size waits until it is drawn. On demand the picture is also
 * placed on the level sheet, and draw then samples the sheet.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

#include "engine/ui/Picture.h"

namespace eng::ui {

Text* Text::create() { return createAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // The string goes last: while it is empty the style setters find nothing to render, so the
    // text is rendered once instead of again after each of them.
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

// Continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9 count as one
// character.
std::size_t Text::getStringLength() const {
    std::size_t n = 0;
    for (unsigned char c : text_) n += (c & 0xc0) != 0x80;  // count UTF-8 lead bytes
    return n;
}

void Text::setFontName(const std::string& name) {
    if (style_.fontName == name) return;
    style_.fontName = name;
    refresh();
}

// Sizes become whole pixels: 20.5 gives 21, 0 gives 1, 1000 gives 512, and NaN or infinity gives
// 24. The rounded value is compared, so 20.6 after 21 costs no new rendering.
void Text::setFontSize(float size) {
    // Beyond these a font size is a mistake, and would cost a huge picture.
    const int pixels = std::isfinite(size) ? int(std::lround(std::clamp(size, 1.0f, 512.0f))) : 24;
    if (pixels == style_.fontSize) return;
    style_.fontSize = pixels;
    refresh();
}

void Text::setTextColor(const Color4B& color) {
    if (style_.color == color) return;
    style_.color = color;
    refresh();
}

void Text::setTextHorizontalAlignment(TextHAlign align) {
    if (style_.align == align) return;
    style_.align = align;
    refresh();
}

void Text::enableOutline(const Color4B& color, int width) {
    // Each change draws the text again: none when nothing changes.
    if (style_.outlineColor == color && style_.outlineWidth == std::clamp(width, 0, 32)) return;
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
        // Cleared even when the result is null, so an empty label does not ask again on each draw.
        // The sheet frame is dropped next because it shows the former text.
        dirty_ = false;
        sheetFrame_ = nullptr;
        if (fromSheet_ && texture_ && texture_->hasPixels()) {
            // Named by everything that shapes the picture, so equal labels share one place.
            char key[160];
            std::snprintf(key, sizeof key, "#%d/%08x/%08x/%d/%d/%08x/%g,%g/%d/%d", style_.fontSize,
                          unsigned(style_.color.r << 24 | style_.color.g << 16 | style_.color.b << 8 | style_.color.a),
                          unsigned(style_.outlineColor.r << 24 | style_.outlineColor.g << 16 |
                                   style_.outlineColor.b << 8 | style_.outlineColor.a),
                          style_.outlineWidth, int(style_.shadow),
                          unsigned(style_.shadowColor.r << 24 | style_.shadowColor.g << 16 |
                                   style_.shadowColor.b << 8 | style_.shadowColor.a),
                          double(style_.shadowOffset.x), double(style_.shadowOffset.y), style_.shadowBlur,
                          int(style_.align));
            sheetFrame_ = Director::getInstance()->getSpriteFrameCache()->addLevelImage(
                "text:" + style_.fontName + ":" + text_ + key, texture_->getImage());
        }
    }
    return texture_.get();
}

void Text::setDrawnFromLevelSheet(bool on) {
    if (fromSheet_ == on) return;
    fromSheet_ = on;
    // The widget's size comes from the text's own texture, not from the sheet, so onSizeChanged is
    // not needed and the work waits for the next request.
    dirty_ = true;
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
    // With a widget 200 wide and text 150 wide, x0 is 25 when centred, 0 on the left and 50 on the
    // right. Centred text wider than the widget gets a negative x0 and overhangs both sides.
    float x0 = (contentSize_.width - s.width) / 2, y0 = (contentSize_.height - s.height) / 2;
    if (style_.align == TextHAlign::Left) x0 = 0;
    else if (style_.align == TextHAlign::Right) x0 = contentSize_.width - s.width;
    Color4B c = getDisplayedColor4B();
    Vec2 bl = t.apply({x0, y0}), br = t.apply({x0 + s.width, y0});
    Vec2 tl = t.apply({x0, y0 + s.height}), tr = t.apply({x0 + s.width, y0 + s.height});
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sheetFrame_) {
        Texture* sheet = sheetFrame_->getTexture();
        // The rectangle is in sheet pixels: 512 to 576 on a sheet 1024 wide becomes u 0.5 to
        // 0.5625.
        const Rect r = sheetFrame_->getRect();
        const float w = float(sheet->getPixelsWide()), h = float(sheet->getPixelsHigh());
        u0 = r.getMinX() / w;
        u1 = r.getMaxX() / w;
        v0 = r.getMinY() / h;
        v1 = r.getMaxY() / h;
        tex = sheet;
    }
    Quad q;
    q.bl = {bl.x, bl.y, c, u0, v1};
    q.br = {br.x, br.y, c, u1, v1};
    q.tl = {tl.x, tl.y, c, u0, v0};
    q.tr = {tr.x, tr.y, c, u1, v0};
    renderer.drawQuad(tex, q);
}

// The copy shares the model's texture and sheet frame and takes over its dirty flag, so an
// up-to-date label is cloned without rendering again.
void Text::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Text*>(model);
    if (!m) return;
    text_ = m->text_;
    style_ = m->style_;
    texture_ = m->texture_;
    dirty_ = m->dirty_;
    fromSheet_ = m->fromSheet_;
    sheetFrame_ = m->sheetFrame_;
}

}  // namespace eng::ui
