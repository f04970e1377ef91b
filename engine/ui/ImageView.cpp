/*
 * Loads, sizes, draws and clones a single picture; each load ends in onSizeChanged(), which fits
 * the view to the picture only while ignoreSize_ is set.
 */
#include "engine/ui/ImageView.h"

namespace eng::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    // The load must come first, since onSizeChanged() reads the new picture's size.
    picture_.load(name, sourceOf(type));
    onSizeChanged();
}

void ImageView::onSizeChanged() {
    // With no picture to measure, the present size stays.
    if (ignoreSize_ && !picture_.empty()) Node::setContentSize(picture_.getSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& t) {
    picture_.draw(renderer, t, Rect(0, 0, contentSize_.width, contentSize_.height), getDisplayedColor4B());
}

void ImageView::copySpecialProperties(const Widget* model) {
    if (auto* m = dynamic_cast<const ImageView*>(model)) picture_ = m->picture_;
}

}  // namespace eng::ui
