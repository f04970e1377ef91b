/*
 * Shows one of up to three pictures plus a title made on demand, and loads, sizes and clones them.
 * The bright and highlighted flags pick the picture at draw time, so a change of state needs no
 * reload. Only the normal picture can give the button its size; whichever one shows is drawn into
 * the content rectangle. The title is a child node that title_ merely points at, so cloning has to
 * find its copy among the copied children.
 */
#include "engine/ui/Button.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {
constexpr uint8_t kDim = 150;  // how much a dimmed button darkens without a disabled picture
}

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// An empty name clears the picture. An auto-sized button follows this picture, hence the
// onSizeChanged() that the other two loaders lack; after a clear the last size stays.
void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (name.empty()) normal_.clear();
    else normal_.load(name, sourceOf(type));
    onSizeChanged();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (name.empty()) pressed_.clear();
    else pressed_.load(name, sourceOf(type));
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (name.empty()) disabled_.clear();
    else disabled_.load(name, sourceOf(type));
}

void Button::onSizeChanged() {
    // The qualified call skips any setContentSize override. It comes before the title is placed,
    // so that the title is centred in the new size.
    if (ignoreSize_ && !normal_.empty()) Node::setContentSize(normal_.getSize());
    if (title_) title_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
}

const Picture& Button::getShownPicture() const {
    // bright_ is tested before highlighted_: a button that is not bright never shows the pressed
    // picture, even while highlighted.
    if (!bright_ && !disabled_.empty()) return disabled_;
    if (bright_ && highlighted_ && !pressed_.empty()) return pressed_;
    return normal_;
}

void Button::draw(Renderer& renderer, const AffineTransform& t) {
    Color4B c = getDisplayedColor4B();
    if (!bright_ && disabled_.empty()) {
        // With kDim at 150, a channel of 200 becomes 200 * 150 / 255 = 117. Alpha is left alone,
        // so dimming does not make the button see-through.
        c.r = uint8_t(c.r * kDim / 255);
        c.g = uint8_t(c.g * kDim / 255);
        c.b = uint8_t(c.b * kDim / 255);
    }
    getShownPicture().draw(renderer, t, Rect(0, 0, contentSize_.width, contentSize_.height), c);
}

Text* Button::getTitleRenderer() {
    if (!title_) {
        title_ = Text::create();
        // Touch is off so that the title does not take touches meant for the button.
        title_->setTouchEnabled(false);
        title_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
        addChild(title_, 1);
    }
    return title_;
}

void Button::setTitleText(const std::string& text) { getTitleRenderer()->setString(text); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleColor(const Color3B& color) { getTitleRenderer()->setTextColor(Color4B(color, 255)); }
Color3B Button::getTitleColor() const {
    if (!title_) return Color3B::white();
    Color4B c = title_->getTextColor();
    return {c.r, c.g, c.b};
}
void Button::setTitleFontSize(float size) { getTitleRenderer()->setFontSize(size); }
float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : 0.0f; }

void Button::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    // The title is not copied here; copyClonedWidgetChildren() brings it over as a child.
    normal_ = m->normal_;
    pressed_ = m->pressed_;
    disabled_ = m->disabled_;
}

void Button::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const Button*>(model);
    for (Node* child : model->getChildren()) {
        Node* copy = cloneNode(child);
        addChild(copy, child->getLocalZOrder());
        // Without this the clone's title_ would stay null, and the next title setter would add a
        // second title over the copied one.
        if (m && child == m->title_) title_ = dynamic_cast<Text*>(copy);
    }
}

}  // namespace eng::ui
