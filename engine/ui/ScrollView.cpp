/*
 * Moves one inner container behind a fixed view and decides how fast and how far it may go.
 * Touches arrive either on the view itself or through interceptTouchEvent from widgets inside it,
 * and both paths end in handlePress, handleMove and handleRelease. Those set the drag state and a
 * velocity, which update then spends frame by frame as a glide, or else it runs a timed scroll.
 * The container's position is the state they all share: it lies between minOffset and zero on both
 * axes, with y at its lowest showing the top of the content.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"

namespace eng::ui {

namespace {
constexpr float kInertiaDecay = 4.0f;     // velocity falls by e^-4 a second
constexpr float kStopSpeed = 10.0f;       // points a second under which a fling stops
constexpr float kStaleFling = 0.1f;       // a finger resting this long before release does not fling
constexpr float kBarWidth = 4.0f;
}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    inner_->setName("");
    // The base class call is needed: this class's own addChild would put the container inside
    // itself.
    Layout::addChild(inner_, 0);
    clipping_ = true;
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Without updates neither glides nor timed scrolls advance, and sinceMove_ stays at zero.
    scheduleUpdate();
}

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == inner_) return;  // the container stays for the view's whole life
    if (child && child->getParent() == inner_) inner_->removeChild(child, cleanup);
    else Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The size may change before init has made the container.
    if (!inner_) return;
    Size s = inner_->getContentSize();
    // Passing the container its own size widens it to a view that has grown and clamps its
    // position again. It does not shrink back when the view gets smaller.
    setInnerContainerSize(s);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    Size s(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
    // Keep the gap above the container, as a list grows downwards.
    float topGap = contentSize_.height - (inner_->getPositionY() + inner_->getContentSize().height);
    // The size must be set before the position, because clampOffset reads it through minOffset.
    // With a view 100 high showing the top of a container 300 high (y -200), growing to 400 gives
    // y -300, so the top stays in sight.
    inner_->setContentSize(s);
    inner_->setPosition(clampOffset({inner_->getPositionX(), contentSize_.height - topGap - s.height}));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { inner_->setPosition(clampOffset(position)); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// A container 300 high in a view 100 high gives -200. The cap at zero keeps the lower bound from
// passing the upper one in clampOffset, which std::clamp requires.
Vec2 ScrollView::minOffset() const {
    Size s = inner_->getContentSize();
    return {std::min(0.0f, contentSize_.width - s.width), std::min(0.0f, contentSize_.height - s.height)};
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
    Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

// Factors that cancel movement across the scroll direction. NONE gives zero travel, so a press
// never becomes a drag.
Vec2 ScrollView::axisMask() const {
    switch (direction_) {
        case Direction::VERTICAL: return {0, 1};
        case Direction::HORIZONTAL: return {1, 0};
        case Direction::BOTH: return {1, 1};
        default: return {0, 0};
    }
}

void ScrollView::jumpToPercentVertical(float percent) {
    autoScrolling_ = inertia_ = false;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    float lo = minOffset().y;
    // Vertical percent runs against y: with a lowest offset of -200, 0 gives -200 (top), 25 gives
    // -150 and 100 gives 0 (bottom). No event is raised.
    inner_->setPosition(inner_->getPositionX(), lo - lo * p);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    autoScrolling_ = inertia_ = false;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    inner_->setPosition(minOffset().x * p, inner_->getPositionY());
}

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    float lo = minOffset().y;
    startAutoScroll({inner_->getPositionX(), lo - lo * p}, seconds);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds) {
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll({minOffset().x * p, inner_->getPositionY()}, seconds);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds) {
    inertia_ = false;
    target = clampOffset(target);
    // Finishes within this call, hook included, and keeps a zero duration out of the division in
    // update.
    if (seconds <= 0) {
        inner_->setPosition(target);
        autoScrolling_ = false;
        onAutoScrollFinished();
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = 0;
    autoDuration_ = seconds;
}

bool ScrollView::moveInner(Vec2 delta) {
    Vec2 m = axisMask();
    Vec2 want = inner_->getPosition() + Vec2(delta.x * m.x, delta.y * m.y);
    Vec2 got = clampOffset(want);
    inner_->setPosition(got);
    if (delta.x != 0 || delta.y != 0) raise(EventType::SCROLLING);
    Vec2 lo = minOffset();
    // Tested on the wanted position, not the clamped one, so an edge event comes only when the
    // move pushes past the edge, and again on each further push.
    if (m.y && want.y > 0) raise(EventType::SCROLL_TO_BOTTOM);
    if (m.y && want.y < lo.y) raise(EventType::SCROLL_TO_TOP);
    if (m.x && want.x > 0) raise(EventType::SCROLL_TO_LEFT);
    if (m.x && want.x < lo.x) raise(EventType::SCROLL_TO_RIGHT);
    return got == want;
}

void ScrollView::raise(EventType type) {
    if (scrollCallback_) {
        // The copy keeps the running function alive if the listener replaces itself during the
        // call.
        auto cb = scrollCallback_;
        cb(this, type);
    }
}

// A touch catches moving content: both kinds of motion stop where they are, and
// onAutoScrollFinished is not called for a timed scroll cut short.
void ScrollView::handlePress(const Vec2& location) {
    pressed_ = true;
    dragging_ = false;
    inertia_ = false;
    autoScrolling_ = false;
    pressStart_ = lastTouch_ = location;
    velocity_ = {};
    sinceMove_ = 0;
}

bool ScrollView::handleMove(const Vec2& location) {
    if (!pressed_) return false;
    Vec2 m = axisMask();
    Vec2 travel = location - pressStart_;
    if (!dragging_ && Vec2(travel.x * m.x, travel.y * m.y).length() > kDragThreshold) dragging_ = true;
    Vec2 delta = location - lastTouch_;
    // Updated before the drag starts too, so the content does not jump by the threshold. With
    // steps of 3 points the third (9 in all) starts the drag and moves the content by 3.
    lastTouch_ = location;
    if (dragging_) {
        moveInner(delta);
        // Several moves can come between two updates; the floor of one frame avoids dividing by
        // zero.
        float dt = std::max(sinceMove_, 1.0f / 60.0f);
        Vec2 v = Vec2(delta.x * m.x, delta.y * m.y) / dt;
        // Weighted towards the latest move, so one odd step does not decide the fling: 12 points
        // in 1/60 s is 720 points a second, and from rest gives 504.
        velocity_ = velocity_ * 0.3f + v * 0.7f;
        sinceMove_ = 0;
    }
    return dragging_;
}

void ScrollView::handleRelease() {
    if (!pressed_) return;
    pressed_ = false;
    bool fling = dragging_ && inertiaEnabled_ && sinceMove_ < kStaleFling && velocity_.length() > kStopSpeed;
    dragging_ = false;
    inertia_ = fling;
    if (!fling) velocity_ = {};
    if (fling && maxFlick_ > 0) {
        // A glide of speed v decaying each 1/60 s step covers v * dt / (1 - e^(-decay * dt)).
        const Vec2 m = axisMask();
        const Vec2 travel = lastTouch_ - pressStart_;
        // With a limit of 300 and a drag of 100, 200 points are left, which caps the speed at
        // about 774 points a second. A drag past the limit leaves zero speed, and the next update
        // ends the glide.
        const float left = std::max(0.0f, maxFlick_ - Vec2(travel.x * m.x, travel.y * m.y).length());
        const float dt = 1.0f / 60.0f;
        const float fastest = left * (1 - std::exp(-kInertiaDecay * dt)) / dt;
        const float speed = velocity_.length();
        if (speed > fastest) velocity_ = velocity_ * (fastest / speed);
    }
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!Layout::onTouchBegan(touch)) return false;
    handlePress(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    Layout::onTouchMoved(touch);
    handleMove(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch) {
    Layout::onTouchEnded(touch);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch) {
    Layout::onTouchCancelled(touch);
    handleRelease();
}

// Feeds touches that belong to a widget inside the view to the same handlers as the view's own.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    switch (event) {
        case TouchEventType::BEGAN: handlePress(touch->getLocation()); break;
        case TouchEventType::MOVED:
            // Once it is a drag, the widget under the finger no longer counts as pressed.
            if (handleMove(touch->getLocation()) && sender != this) sender->setHighlighted(false);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: handleRelease(); break;
    }
    Layout::interceptTouchEvent(event, sender, touch);
}

void ScrollView::update(float dt) {
    sinceMove_ += dt;
    if (autoScrolling_) {
        autoTime_ += dt;
        float t = std::min(1.0f, autoTime_ / autoDuration_);
        // Half the time covers 0.875 of the way.
        float e = 1 - (1 - t) * (1 - t) * (1 - t);  // ease out
        inner_->setPosition(Vec2::lerp(autoFrom_, autoTo_, e));
        raise(EventType::SCROLLING);
        if (t >= 1) {
            // Cleared before the hook, so a new scroll started there is not switched off.
            autoScrolling_ = false;
            onAutoScrollFinished();
        }
    } else if (inertia_) {
        // Moving before slowing down matches the glide sum used in handleRelease. Hitting an edge
        // on either axis ends the whole glide.
        bool free = moveInner(velocity_ * dt);
        velocity_ *= std::exp(-kInertiaDecay * dt);
        if (!free || velocity_.length() < kStopSpeed) {
            inertia_ = false;
            velocity_ = {};
        }
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (isVisible() && inner_) {
        const AffineTransform world = parentToWorld * getNodeToParentTransform();
        // Unclipped, an item may show beyond the view, but never beyond the window.
        const Size win = Director::getInstance()->getWinSize();
        // Worked out on every visit, as the view may have moved or been scaled since the last.
        const Rect view = clipping_ ? world.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height))
                                    : Rect(0, 0, win.width, win.height);
        inner_->setChildCullRect(&view);
    }
    Layout::visit(renderer, parentToWorld);
}

void ScrollView::draw(Renderer& renderer, const AffineTransform& t) {
    Layout::draw(renderer, t);
    if (!scrollBarEnabled_ || !isScrolling()) return;
    // A thin bar on the far edge shows where the view is.
    Size inner = inner_->getContentSize();
    Color4B c(52, 52, 52, uint8_t(150 * getDisplayedOpacity() / 255));
    auto bar = [&](Rect r) {
        // Each corner is transformed on its own, so the bar follows a rotated or scaled view.
        Vec2 bl = t.apply(r.origin), br = t.apply({r.getMaxX(), r.getMinY()});
        Vec2 tl = t.apply({r.getMinX(), r.getMaxY()}), tr = t.apply({r.getMaxX(), r.getMaxY()});
        Quad q;
        q.bl = {bl.x, bl.y, c, 0, 1};
        q.br = {br.x, br.y, c, 1, 1};
        q.tl = {tl.x, tl.y, c, 0, 0};
        q.tr = {tr.x, tr.y, c, 1, 0};
        renderer.drawQuad(nullptr, q);
    };
    Vec2 lo = minOffset(), p = inner_->getPosition();
    if (axisMask().y && inner.height > contentSize_.height) {
        // The bar's share of the view equals the view's share of the content: 100 of 400 points
        // gives a bar of 25, which travels the other 75.
        float len = contentSize_.height * contentSize_.height / inner.height;
        float f = lo.y < 0 ? p.y / lo.y : 0;  // 1 at the top
        bar(Rect(contentSize_.width - kBarWidth, (contentSize_.height - len) * f, kBarWidth, len));
    }
    if (axisMask().x && inner.width > contentSize_.width) {
        float len = contentSize_.width * contentSize_.width / inner.width;
        float f = lo.x < 0 ? p.x / lo.x : 0;
        bar(Rect((contentSize_.width - len) * f, 0, len, kBarWidth));
    }
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    // Set directly, so a subclass's setDirection does not run. The listener and any motion under
    // way are not copied here.
    direction_ = m->direction_;
    inertiaEnabled_ = m->inertiaEnabled_;
    maxFlick_ = m->maxFlick_;
    scrollBarEnabled_ = m->scrollBarEnabled_;
    inner_->setContentSize(m->inner_->getContentSize());
    inner_->setPosition(m->inner_->getPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    // Copies the container's children, not the container, since init has already given the clone
    // its own; addChild puts them there.
    for (Node* child : m->inner_->getChildren()) addChild(cloneNode(child), child->getLocalZOrder());
}

}  // namespace eng::ui
