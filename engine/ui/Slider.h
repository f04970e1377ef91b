#pragma once
// A slider: a bar, a progress picture filling it up to the percent, and a ball the player drags.
// The percent is a whole number from 0 to 100; the player's changes raise ON_PERCENTAGE_CHANGED.
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    bool init() override;

    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                              TextureResType type = TextureResType::LOCAL);

    // Clamped to 0..max; does not raise the event.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setMaxPercent(int max);
    int getMaxPercent() const { return maxPercent_; }

    void addEventListener(ccSliderCallback callback) { sliderCallback_ = std::move(callback); }

    // The ball counts as part of the slider for touches.
    bool hitTest(const Vec2& worldPoint) const override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override { return "Slider"; }

protected:
    Slider() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return Slider::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    int percentAt(const Vec2& worldPoint) const;
    void slideTo(const Vec2& worldPoint);
    void raise(EventType type);
    Rect ballRect() const;

    Picture bar_, progress_, ball_, ballPressed_, ballDisabled_;
    int percent_ = 0, maxPercent_ = 100;
    ccSliderCallback sliderCallback_;
};

}  // namespace eng::ui
