#pragma once
// A line (or lines) of text drawn from the director's font: fill colour, outline, shadow, alignment.
// The content size is the picture of the text, outline and shadow included.
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Label : public Node {
public:
    static Label* create();
    // fontName: a family or a font file; "" for the default face.
    static Label* create(const std::string& text, const std::string& fontName, int fontSize);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, int fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(int size);
    int getFontSize() const { return style_.fontSize; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return style_.color; }
    void enableOutline(const Color4B& color, int width);
    void enableShadow(const Color4B& color, const Vec2& offset, int blur);
    // Removes outline and shadow.
    void disableEffect();
    void setHorizontalAlignment(TextHAlign align);
    TextHAlign getHorizontalAlignment() const { return style_.align; }
    const TextStyle& getTextStyle() const { return style_; }

    Texture* getTexture() const { return texture_.get(); }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
    void refresh();

    std::string text_;
    TextStyle style_;
    RefPtr<Texture> texture_;
};

}  // namespace eng
