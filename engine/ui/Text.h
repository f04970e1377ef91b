#pragma once
// A text widget: UTF-8 text in the game's font with optional outline and shadow. Its size is the
// size of the set text.
#include "engine/render/Font.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return float(style_.fontSize); }
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const { return style_.color; }
    void setTextHorizontalAlignment(TextHAlign align);
    TextHAlign getTextHorizontalAlignment() const { return style_.align; }

    void enableOutline(const Color4B& color, int width = 1);
    void enableShadow(const Color4B& color = {0, 0, 0, 128}, const Size& offset = {2, -2}, int blurRadius = 0);
    void disableEffect();
    const TextStyle& getStyle() const { return style_; }

    // The picture of the text as drawn now (null for empty text or without a font).
    Texture* getTextTexture();
    // A label that seldom changes, among sprites of the level sheet (SpriteFrameCache::setLevelSheet):
    // its picture goes on the sheet's level shelf so that it joins their run; its own picture when
    // the shelf has no room.
    void setDrawnFromLevelSheet(bool on);
    SpriteFrame* getSheetFrame() const { return sheetFrame_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override { return "Label"; }

protected:
    Text() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return Text::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void refresh();

    std::string text_;
    TextStyle style_;
    RefPtr<Texture> texture_;
    bool dirty_ = true;
    bool fromSheet_ = false;
    RefPtr<SpriteFrame> sheetFrame_;
};

}  // namespace eng::ui
