/*
 * Shows a slice of one picture: the percentage and direction are only stored, and draw turns them
 * into the fraction of the picture to show.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ImageView.h"

namespace eng::ui {

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& name, float percent) {
    return create(name, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    picture_.load(name, sourceOf(type));
    onSizeChanged();
}

void LoadingBar::onSizeChanged() {
    // An empty picture leaves the size alone, as its own size is zero.
    if (ignoreSize_ && !picture_.empty()) Node::setContentSize(picture_.getSize());
}

void LoadingBar::setPercent(float percent) {
    // NaN would pass through clamp unchanged, so it is turned into 0 first.
    percent_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& t) {
    float p = percent_ / 100.0f;
    if (p <= 0) return;
    // At 25 percent RIGHT gives x 0.75 and width 0.25. The destination stays the whole widget, so
    // the picture is cut off and not squeezed.
    Rect part = direction_ == Direction::LEFT ? Rect(0, 0, p, 1) : Rect(1 - p, 0, p, 1);
    picture_.draw(renderer, t, Rect(0, 0, contentSize_.width, contentSize_.height), getDisplayedColor4B(), part);
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    if (auto* m = dynamic_cast<const LoadingBar*>(model)) {
        picture_ = m->picture_;
        percent_ = m->percent_;
        direction_ = m->direction_;
    }
}

}  // namespace eng::ui
