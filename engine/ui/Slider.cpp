/*
 * Turns touches along a bar into a whole percent, and draws the bar, the progress picture and the
 * ball from that one number. A touch first passes the base Widget checks; slideTo then converts
 * its position with percentAt, stores the result and raises an event if it differs. Code sets the
 * value through setPercent, which stays silent. ballRect serves both drawing and hit testing, so
 * the ball is touched where it is seen.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ImageView.h"

namespace eng::ui {

Slider* Slider::create() { return createAutoreleased<Slider>(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type) {
    bar_.load(name, sourceOf(type));
    onSizeChanged();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type) { progress_.load(name, sourceOf(type)); }

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType type) { ball_.load(name, sourceOf(type)); }

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType type) {
    ball_.load(normal, sourceOf(type));
    if (pressed.empty()) ballPressed_.clear();
    else ballPressed_.load(pressed, sourceOf(type));
    if (disabled.empty()) ballDisabled_.clear();
    else ballDisabled_.load(disabled, sourceOf(type));
}

// Uses Node's setter because Widget::setContentSize would call back into this method without end.
void Slider::onSizeChanged() {
    if (ignoreSize_ && !bar_.empty()) Node::setContentSize(bar_.getSize());
}

void Slider::setPercent(int percent) { percent_ = std::clamp(percent, 0, maxPercent_); }

void Slider::setMaxPercent(int max) {
    // A maximum of at least 1 keeps the divisions in ballRect and draw defined. The percent is
    // then clamped again: 80 under a new maximum of 50 becomes 50.
    maxPercent_ = std::max(1, max);
    setPercent(percent_);
}

// The ball is centred on the percent's point: at 25 of 100 on a bar 200 wide, a ball 40 wide spans
// x 30 to 70. At either end half of it hangs past the bar, so hitTest checks it separately.
Rect Slider::ballRect() const {
    Size b = ball_.getSize();
    float x = contentSize_.width * float(percent_) / float(maxPercent_);
    return Rect(x - b.width / 2, contentSize_.height / 2 - b.height / 2, b.width, b.height);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    if (ball_.empty() || getNodeToWorldTransform().determinant() == 0) return false;
    return ballRect().containsPoint(convertToNodeSpace(worldPoint));
}

int Slider::percentAt(const Vec2& worldPoint) const {
    if (contentSize_.width <= 0) return percent_;
    float x = convertToNodeSpace(worldPoint).x;
    // Positions past the ends clamp to 0 or the maximum. With width 200 and maximum 10, x = 50
    // gives 2.5, which rounds to 3.
    float p = std::clamp(x / contentSize_.width, 0.0f, 1.0f) * float(maxPercent_);
    return int(std::lround(p));
}

void Slider::raise(EventType type) {
    if (sliderCallback_) {
        auto cb = sliderCallback_;
        cb(this, type);
    }
}

void Slider::slideTo(const Vec2& worldPoint) {
    int p = percentAt(worldPoint);
    if (p == percent_) return;
    percent_ = p;
    raise(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch) {
    if (!Widget::onTouchBegan(touch)) return false;
    RefPtr<Widget> keep(this);
    raise(EventType::ON_SLIDEBALL_DOWN);
    slideTo(touch->getLocation());
    return true;
}

// Leaves out the base method, which would drop the highlight outside the bar and make the release
// count as a cancel instead of a click.
void Slider::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    // A drag keeps hold of the ball even when the finger leaves the bar.
    slideTo(touchMoved_);
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Slider::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    Widget::onTouchEnded(touch);
    raise(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    Widget::onTouchCancelled(touch);
    raise(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& renderer, const AffineTransform& t) {
    Color4B c = getDisplayedColor4B();
    Rect all(0, 0, contentSize_.width, contentSize_.height);
    bar_.draw(renderer, t, all, c);
    float p = float(percent_) / float(maxPercent_);
    if (p > 0) progress_.draw(renderer, t, all, c, Rect(0, 0, p, 1));
    const Picture* ball = &ball_;
    if (!bright_ && !ballDisabled_.empty()) ball = &ballDisabled_;
    else if (highlighted_ && !ballPressed_.empty()) ball = &ballPressed_;
    ball->draw(renderer, t, ballRect(), c);
}

void Slider::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Slider*>(model);
    if (!m) return;
    bar_ = m->bar_;
    progress_ = m->progress_;
    ball_ = m->ball_;
    ballPressed_ = m->ballPressed_;
    ballDisabled_ = m->ballDisabled_;
    percent_ = m->percent_;
    maxPercent_ = m->maxPercent_;
}

}  // namespace eng::ui
