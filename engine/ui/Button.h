#pragma once
// A button: normal, pressed and disabled pictures (files or frames) and an optional title.
// Without a pressed picture it shows the normal one; without a disabled picture it shows the
// normal one dimmed.
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Text;

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getNormalPicture() const { return normal_; }
    const Picture& getPressedPicture() const { return pressed_; }
    const Picture& getDisabledPicture() const { return disabled_; }
    // The picture the button shows now.
    const Picture& getShownPicture() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    // Made on first use; centred on the button.
    Text* getTitleRenderer();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override { return "Button"; }

protected:
    Button() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void onSizeChanged() override;

    Picture normal_, pressed_, disabled_;
    Text* title_ = nullptr;  // a child; owned by the tree
};

}  // namespace eng::ui
