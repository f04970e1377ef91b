/*
 * Runs a tree of reference-counted nodes: parents retain their children, and placement, opacity,
 * colour, running state and holds pass from the root downwards. Setters mostly store a value and
 * mark a cached transform or child order as stale, and the next reader recomputes it; opacity and
 * colour are instead pushed to the children at once. Entering, exiting, pausing and holding all
 * end in syncIdleState, which turns the combined flags into one paused or resumed state at the
 * scheduler and the action manager. Drawing multiplies transforms on the way down and needs the
 * tree unchanged until it returns, while the other callbacks may alter it.
 */
#include "engine/scene/Node.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/Action.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

namespace eng {

namespace {
Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actions() { return *Director::getInstance()->getActionManager(); }

// Children kept alive while a loop calls out to them (they may leave the tree meanwhile).
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    // Each raw pointer becomes a RefPtr here, so a child removed during the loop is not destroyed
    // until the copy goes away.
    return {children.begin(), children.end()};
}
}  // namespace

Node::Node() = default;

// Children are detached before they are released, since one that somebody else still holds would
// otherwise keep a pointer to a dead parent. No exit callbacks run here. The managers are told
// last to drop this target, because they know it by its raw address and scheduleUpdate's job
// captures it too.
Node::~Node() {
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    Director* d = Director::getInstance();
    d->getActionManager()->forgetTarget(this);
    d->getScheduler()->forgetTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

// --- tree ---------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The tag or name is set before the child enters, so its onEnter already sees it.
void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent is about to be refused, so its tag is left as it was. The
    // call then goes through the virtual two-argument overload, so a subclass overriding that one
    // sees tagged and named children as well.
    if (child && !child->parent_) child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->parent_) child->name_ = name;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: no child given to \"%s\"", name_.c_str());
        return;
    }
    if (child->parent_) {
        log("Node::addChild: \"%s\" already has a parent", child->name_.c_str());
        return;
    }
    // Starting at this node itself covers both adding a node to itself and closing a loop further
    // up. With a loop, the walks along parent_ and the recursion down the children would not end.
    for (const Node* n = this; n; n = n->parent_)
        if (n == child) {
            log("Node::addChild: \"%s\" cannot hold itself or an ancestor", name_.c_str());
            return;
        }
    // The links are complete before any callback runs: the reference is taken, the parent set and
    // the list updated, so onEnter can already use getParent, getScene and the displayed colour.
    // The fresh arrival number puts the child after its siblings of equal z.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = Director::getInstance()->nextOrderOfArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    child->refreshDisplayedFromParent();
    // A parent that is already running has no entry of its own to come, so the child gets both
    // entry callbacks right away. Otherwise they arrive when the parent enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The exit callbacks and cleanup run while the child is still linked, so they can reach the
    // parent and the scene. Only a running child is told to exit, but cleanup does not depend on
    // that.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // It may have been removed from inside its own onExit.
    it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    // With no parent the refresh falls back to full opacity and white, so the node shows its own
    // values again. The release comes last because it may destroy the child.
    child->parent_ = nullptr;
    child->refreshDisplayedFromParent();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild edits children_ and calls out to the nodes, so the loop walks a copy. A child
    // that a sibling's callback has already taken out no longer has this parent, and removeChild
    // skips it.
    auto kids = snapshot(children_);
    for (auto& c : kids) removeChild(c.get(), cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Lower z comes first and, within one z, earlier arrival. Children with (z, arrival) of (0,
    // 5), (-1, 9) and (0, 7) end up as 9, 5, 7. The method is const because only the mutable list
    // and its flag change.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// The reference is to the live list, not a copy. Adding or removing children, or a later sort,
// disturbs a loop over it, so code that calls out to the children should copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// The first match in drawing order wins when tags repeat. Nodes start with kInvalidTag, so asking
// for -1 finds the first untagged child rather than nothing.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Nodes start without a name, so an empty search would match the first unnamed child.
    if (name.empty()) return nullptr;
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    // A child is tested before its own subtree, and that subtree is searched to the end before the
    // next sibling. A deep match under an early child therefore beats a direct child that comes
    // later.
    for (Node* c : getChildren()) {
        if (c->name_ == name) return c;
        if (Node* d = c->findDescendantByName(name)) return d;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The root may be a plain node when the tree is not attached to a scene, and the cast then
    // gives null. A scene asked for its own scene returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- geometry -------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // Setting the same z again leaves the arrival number alone, so the node keeps its place among
    // its equals.
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A node that changes its z-order goes behind the others of its new z.
    orderOfArrival_ = Director::getInstance()->nextOrderOfArrival();
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    transformDirty_ = true;
}

// --- colour and opacity -------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // A parent that does not cascade counts as fully opaque, so only this node's own opacity
    // remains.
    uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is scaled back to 0-255 and rounded down: 128 under a parent showing 128 gives
    // 16384 / 255 = 64. Recursion stops at a node that does not cascade, since its children do not
    // depend on its value.
    displayedOpacity_ = uint8_t(unsigned(opacity_) * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is multiplied like the opacity, so white leaves the node's own colour unchanged
    // and black turns it black.
    displayedColor_ = Color3B(uint8_t(unsigned(color_.r) * parentColor.r / 255),
                              uint8_t(unsigned(color_.g) * parentColor.g / 255),
                              uint8_t(unsigned(color_.b) * parentColor.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // The children were computed under the old setting and must be redone now. Switching off hands
    // them 255, which brings back their own opacity.
    for (Node* c : children_) c->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::enableCascadeOpacityInTree() {
    // The setter does nothing where the cascade is already on, but the walk below still goes on to
    // reach deeper nodes that lack it.
    setCascadeOpacityEnabled(true);
    for (Node* c : children_) c->enableCascadeOpacityInTree();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* c : children_) c->updateDisplayedColor(enabled ? displayedColor_ : Color3B::white());
}

void Node::refreshDisplayedFromParent() {
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white());
}

// --- spaces ---------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // The cache covers only this node's own step to its parent. Moving a parent therefore never
    // makes it stale, but a change to position, anchor, size, scale or rotation must set
    // transformDirty_.
    if (!transformDirty_) return transform_;
    // Clockwise degrees on screen are a negative angle in the y-up frame.
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(radians), sn = std::sin(radians);
    // Negating a zero rotation gives sin a negative zero; the exact 1 and 0 keep an unrotated
    // matrix plain.
    if (rotation_ == 0) cs = 1, sn = 0;
    Vec2 anchor = getAnchorPointInPoints();
    // Adding the anchor offset makes the bottom-left corner of an unscaled, unturned node land on
    // the position, while the pivot stays at the anchor.
    Vec2 pos = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    // p' = pos + R * S * (p - anchor)
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The translation is chosen so that the anchor lands on pos. With size 100x50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the anchor is (50, 25) and tx, ty are 200 - 100 = 100
    // and 100 - 50 = 50. The corner (0, 0) goes to (100, 50) and (50, 25) goes to (200, 100).
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last. The product is not cached: every call walks up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor is subtracted after the conversion because it is measured in node space. In a
    // 100x50 node anchored at its centre, the point (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- life in the running scene ------------------------------------------------------

void Node::onEnter() {
    // The flags are set before syncIdleState reads them through isIdle. Parents enter before their
    // children, so parent_->underHold_ is already up to date here. With running_ set, a child
    // added during the loop is entered by addChild, and being absent from the copy it is not
    // entered twice.
    running_ = true;
    underHold_ = held_ || (parent_ && parent_->underHold_);
    syncIdleState();
    for (auto& c : snapshot(children_))
        if (c->parent_ == this) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& c : snapshot(children_))
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& c : snapshot(children_))
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Clearing the flag first idles this node before its children hear of the exit, and keeps a
    // child added by one of their callbacks from being entered.
    running_ = false;
    syncIdleState();
    for (auto& c : snapshot(children_))
        if (c->parent_ == this) c->onExit();
}

void Node::cleanup() {
    // Unlike pausing, this drops the jobs and actions for good, so a node put back into the tree
    // later has to schedule them again.
    stopAllActions();
    scheduler().unscheduleAllForTarget(this);
    for (auto& c : snapshot(children_)) c->cleanup();
}

// --- jobs -------------------------------------------------------------------------

void Node::syncIdleState() {
    Scheduler& s = scheduler();
    ActionManager& a = actions();
    // The state is worked out from all the flags each time, so callers change their own flag and
    // come here instead of resuming a manager directly. Clearing one reason to be idle then cannot
    // override another.
    if (isIdle()) {
        s.pauseTarget(this);
        a.pauseTarget(this);
    } else {
        s.resumeTarget(this);
        a.resumeTarget(this);
    }
}

void Node::scheduleUpdate() {
    // Passing isIdle lets a node schedule before it enters the scene: the job starts paused and
    // onEnter resumes it. The lambda holds a bare pointer, so the job must not outlive the node.
    scheduler().scheduleUpdate(this, [this](float dt) { update(dt); }, isIdle());
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return scheduler().isUpdateScheduled(const_cast<Node*>(this)); }

void Node::schedule(JobCallback job, const std::string& key) { schedule(std::move(job), 0.f, key); }

void Node::schedule(JobCallback job, float interval, const std::string& key) {
    schedule(std::move(job), interval, kRepeatForever, 0.f, key);
}

void Node::schedule(JobCallback job, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(std::move(job), this, interval, repeat, delay, isIdle(), key);
}

void Node::scheduleOnce(JobCallback job, float delay, const std::string& key) {
    // Zero extra runs means a single run, after the delay.
    schedule(std::move(job), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }

// Only this node's jobs go; its actions and its descendants' jobs stay, in contrast to cleanup.
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, const_cast<Node*>(this)); }

// --- actions ------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: no action given to \"%s\"", name_.c_str());
        return nullptr;
    }
    actions().addAction(action, this, isIdle());
    return action;
}

// The action alone is passed on, without this node, whereas the tag versions look only among this
// node's actions.
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

void Node::pause() {
    paused_ = true;
    syncIdleState();
}

void Node::resume() {
    paused_ = false;
    syncIdleState();
}

void Node::setHeld(bool held) {
    if (held_ == held) return;
    held_ = held;
    refreshHold();
}

void Node::refreshHold() {
    // The hold is derived from the node's own flag or its parent's result. If a parent is released
    // while this node is held itself, the value stays true and the walk stops here, leaving the
    // subtree idle as it should be.
    const bool under = held_ || (parent_ && parent_->underHold_);
    if (under == underHold_) return;
    underHold_ = under;
    syncIdleState();
    for (auto& c : snapshot(children_))
        if (c->parent_ == this) c->refreshHold();
}

// --- drawing -------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    // The world transform is handed down the recursion, so each node adds one multiplication
    // instead of walking up to the root.
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    if (groupsAdditive_) renderer.beginAdditiveGroup();
    std::size_t i = 0;
    auto shown = [this, &world](const Node* c) {
        if (!culls_) return true;
        // Depth 1 takes in the child and its direct children. An invisible child yields an empty
        // box and so counts as shown, but its own visit returns at once.
        const Rect box = c->getSubtreeWorldBounds(world, 1);
        // A subtree with no size anywhere (a lone emitter) cannot be judged: it draws.
        return box.size.width <= 0 || box.size.height <= 0 || box.intersectsRect(cullRect_);
    };
    // Children may not leave the tree while drawing, so the plain list is safe here.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        if (shown(children_[i])) children_[i]->visit(renderer, world);
    // The index i carries on from the first loop, so the node's own picture falls exactly between
    // its children below z 0 and the rest. This relies on the sort above.
    draw(renderer, world);
    for (; i < children_.size(); ++i)
        if (shown(children_[i])) children_[i]->visit(renderer, world);
    if (groupsAdditive_) renderer.endAdditiveGroup();
}

void Node::setChildCullRect(const Rect* worldRect) {
    culls_ = worldRect != nullptr;
    // The rectangle is copied, so the caller's may go away afterwards. It is in world space and
    // does not follow this node when it moves.
    if (worldRect) cullRect_ = *worldRect;
}

Rect Node::getSubtreeWorldBounds(const AffineTransform& parentToWorld, int depth) const {
    if (!visible_) return {};
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    Rect box;
    bool any = false;
    auto add = [&box, &any](const Rect& r) {
        if (r.size.width <= 0 || r.size.height <= 0) return;
        // The first sized rectangle replaces the box instead of being merged, or the initial empty
        // box would drag the union towards the origin. Joining (100, 100, 50, 50) and (200, 120,
        // 40, 60) spans x 100-240 and y 100-180, giving (100, 100, 140, 80).
        if (!any) {
            box = r;
            any = true;
            return;
        }
        const float x0 = std::min(box.getMinX(), r.getMinX()), y0 = std::min(box.getMinY(), r.getMinY());
        const float x1 = std::max(box.getMaxX(), r.getMaxX()), y1 = std::max(box.getMaxY(), r.getMaxY());
        box = Rect(x0, y0, x1 - x0, y1 - y0);
    };
    add(world.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    // Each level passes on one less, so depth 0 measures this node alone. The children need no
    // sorting, as their order does not affect the union.
    if (depth > 0)
        for (const Node* c : children_) add(c->getSubtreeWorldBounds(world, depth - 1));
    return box;
}

}  // namespace eng
