/*
 * The bar keeps its picture, percentage and fill side as plain state read at draw time, so
 * changing the percentage or side needs no rebuild.
 */
#pragma once
// A bar picture shown from one end up to a percentage of its width.
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class LoadingBar : public Widget {
public:
    // At 30 percent, RIGHT shows the rightmost 30 percent of the picture.
    enum class Direction { LEFT, RIGHT };  // LEFT fills from the left edge

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0);
    static LoadingBar* create(const std::string& name, TextureResType type, float percent = 0);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // The reference points at the bar's own member and is good only while the bar lives.
    const Picture& getPicture() const { return picture_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescription() const override { return "LoadingBar"; }

protected:
    // Protected, so bars are made through create(), which uses the befriended createAutoreleased.
    LoadingBar() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

    Picture picture_;
    // Held within 0..100 by setPercent; at the initial 0 nothing is drawn.
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

}  // namespace eng::ui
