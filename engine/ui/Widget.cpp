/*
 * Gives scene nodes touch handling, a normal, pressed or disabled look, and cloning. A
 * touch-enabled widget registers a listener that leads into the onTouch methods, and a press is
 * accepted once it passes the visibility, hit and clipping checks. Touch steps go to the ancestors
 * through propagateTouchEvent first and then to the widget's own call-back through
 * dispatchTouchEvent. The bright_ and highlighted_ flags feed updateLook, which picks the look.
 * clone asks the subclass for a fresh instance, copies the properties and then the children.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace eng::ui {

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// The listener's lambdas hold a bare this, so it must leave the dispatcher before the widget is
// gone. The release pairs with the retain in setTouchEnabled.
Widget::~Widget() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
    }
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(swallowTouches_);
        listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
    } else if (listener_) {
        dispatcher->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
        // Without the listener the widget cannot count on a later end or cancel to clear a press
        // in progress, so it is undone here.
        highlighted_ = false;
        updateLook();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLook();
}

// Disabled wins over pressed: a widget that is not bright shows the disabled look even under a
// finger.
void Widget::updateLook() {
    if (!bright_) onPressStateChangedToDisabled();
    else if (highlighted_) onPressStateChangedToPressed();
    else onPressStateChangedToNormal();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Subclasses that follow their content may replace the given size here, as Slider does while
    // ignoreSize_ is set and it has a bar picture.
    onSizeChanged();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform t = getNodeToWorldTransform();
    if (t.determinant() == 0) return false;  // scaled to nothing: nothing to hit
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

// A child moved outside a clipping container still has its own rectangle, so hitTest alone would
// accept touches where nothing of it is shown. The walk starts at the parent; the widget's own
// clipping does not matter.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = parent_; n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisibleAndEnabled() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->isEnabled()) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    touchBegan_ = touch->getLocation();
    if (!isAncestorsVisibleAndEnabled() || !hitTest(touchBegan_) || !isClippingParentContainsPoint(touchBegan_)) {
        return false;
    }
    RefPtr<Widget> keep(this);  // a call-back may remove us
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    touchMoved_ = touch->getLocation();
    RefPtr<Widget> keep(this);
    // Set before the ancestors hear of the move, so one that takes over the gesture can clear the
    // highlight and have the last word.
    setHighlighted(hitTest(touchMoved_) && isClippingParentContainsPoint(touchMoved_));
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    touchEnded_ = touch->getLocation();
    RefPtr<Widget> keep(this);
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the propagation, so an ancestor can still change the outcome: a cleared highlight
    // turns the release into CANCELED with no click.
    bool inside = highlighted_;
    setHighlighted(false);
    if (inside) {
        dispatchTouchEvent(TouchEventType::ENDED);
        if (clickCallback_) {
            auto click = clickCallback_;
            click(this);
        }
    } else {
        dispatchTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (touchCallback_) {
        auto callback = touchCallback_;  // the call-back may replace itself
        callback(this, type);
    }
}

// Hands the event to the nearest ancestor that is a Widget, skipping plain nodes. The default
// interceptTouchEvent calls this again on that ancestor, so the event climbs until an override
// keeps it, a widget has propagateTouches_ off, or no ancestor is left.
void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!propagateTouches_) return;
    for (Node* n = parent_; n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(event, sender, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    propagateTouchEvent(event, sender, touch);
}

// --- cloning ------------------------------------------------------------------------

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void copyNodeProperties(const Node* from, Node* to) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setContentSize(from->getContentSize());
    to->setPosition(from->getPosition());
    to->setScale(from->getScaleX(), from->getScaleY());
    to->setRotation(from->getRotation());
    to->setLocalZOrder(from->getLocalZOrder());
    to->setVisible(from->isVisible());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    // The user data pointer and the user object are passed on, not cloned, so copy and original
    // refer to the same ones.
    to->setUserData(from->getUserData());
    to->setUserObject(from->getUserObject());
}

Node* cloneNode(const Node* node) {
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    Node* copy;
    if (auto* s = dynamic_cast<const Sprite*>(node)) {
        Sprite* sprite = s->getSpriteFrame() ? Sprite::createWithSpriteFrame(s->getSpriteFrame()) : Sprite::create();
        // A sprite without a frame may still show a texture directly; its rectangle, size and
        // offset then have to be copied along.
        if (!s->getSpriteFrame() && s->getTexture()) {
            sprite->setTexture(s->getTexture());
            sprite->setTextureRect(s->getTextureRect(), s->getContentSize(), s->getOffsetPosition());
        }
        sprite->setFlippedX(s->isFlippedX());
        sprite->setFlippedY(s->isFlippedY());
        sprite->setBlendFunc(s->getBlendFunc());
        sprite->setProgram(s->getProgram());
        copy = sprite;
    } else {
        copy = Node::create();
    }
    // Comes after the sprite set-up so that the model's content size replaces what the frame or
    // texture gave.
    copyNodeProperties(node, copy);
    for (Node* child : node->getChildren()) copy->addChild(cloneNode(child), child->getLocalZOrder());
    return copy;
}

void Widget::copyProperties(const Widget* model) {
    copyNodeProperties(model, this);
    ignoreSize_ = model->ignoreSize_;
    swallowTouches_ = model->swallowTouches_;
    propagateTouches_ = model->propagateTouches_;
    // A listener created here picks up swallowTouches_ from the line above. The call after it
    // covers a listener that init already made, as in Slider.
    setTouchEnabled(model->touchEnabled_);
    setSwallowTouches(model->swallowTouches_);
    enabled_ = model->enabled_;
    bright_ = model->bright_;
    copySpecialProperties(model);
    // Special properties may have reset the size from a picture; the model's size wins.
    Node::setContentSize(model->getContentSize());
    onSizeChanged();
    updateLook();
}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) addChild(cloneNode(child), child->getLocalZOrder());
}

// copyProperties leaves out the touch and click call-backs, so a copy needs its own.
Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

}  // namespace eng::ui
