#pragma once
// A panel: a sized container with an optional solid background (colour and opacity) or
// background picture, and optional clipping of its children to its rectangle.
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { bgType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return bgType_; }
    void setBackGroundColor(const Color3B& color) { bgColor_ = color; }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getBackGroundImage() const { return bgImage_; }

    void setClippingEnabled(bool clip) { clipping_ = clip; }
    bool isClippingEnabled() const override { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override { return "Layout"; }

protected:
    Layout() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return Layout::create(); }
    void copySpecialProperties(const Widget* model) override;

    BackGroundColorType bgType_ = BackGroundColorType::NONE;
    Color3B bgColor_{255, 255, 255};
    uint8_t bgOpacity_ = 255;
    Picture bgImage_;
    bool clipping_ = false;
};

// The layout files call it a panel.
using Panel = Layout;

}  // namespace eng::ui
