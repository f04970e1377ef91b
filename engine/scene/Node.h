#pragma once
// The scene-graph node. A node is owned by its parent: removing it releases it, and it dies unless
// somebody else holds a reference. Jobs, actions and listeners of a node pause and resume with it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();

    // --- tree -------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup stops the child's jobs and actions (and those of its descendants).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    // Children in drawing order: ascending local z-order, insertion order for equal values.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Depth-first search of all descendants by name.
    Node* findDescendantByName(const std::string& name) const;
    Scene* getScene() const;

    // --- identity -----------------------------------------------------------
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* object) { userObject_ = object; }

    // --- geometry ---------------------------------------------------------
    int getLocalZOrder() const { return localZOrder_; }
    virtual void setLocalZOrder(int z);
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    float getScale() const { return scaleX_; }  // meaningful when both axes agree
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float s);
    virtual void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Degrees, clockwise on screen.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    // Additive draws of this node's subtree (sparks, glows) are drawn together after the subtree, in
    // a layer of their own above it, so they do not split the batches of the sprites between them.
    void setGroupsAdditiveDraws(bool group) { groupsAdditive_ = group; }
    bool isGroupingAdditiveDraws() const { return groupsAdditive_; }

    // --- colour and opacity ---------------------------------------------------
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // When enabled, this node passes its displayed opacity (colour) on to its children.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    // Turns the cascade on for this node and every node below it, so a fade reaches the whole tree.
    void enableCascadeOpacityInTree();
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);
    // Called by the parent when its displayed values change.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- spaces -----------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // When set, the position places the bottom-left corner; scale and rotation still pivot on the
    // anchor. Layers and scenes use this.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }

    // --- life in the running scene ----------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops every job and action of this node and its descendants.
    virtual void cleanup();

    // --- jobs ---------------------------------------------------------------
    // The per-frame update: update(dt) is called every frame once scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt) {}
    // The window in design points changed under the running scene (Director::resizeFrame): every node
    // of it hears this, parents first. A node placed against the window's edges places itself again.
    virtual void onViewResized() {}
    using JobCallback = std::function<void(float)>;
    // interval 0 = every frame; repeat = extra runs after the first (kRepeatForever for no end).
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(JobCallback job, const std::string& key);
    void schedule(JobCallback job, float interval, const std::string& key);
    void schedule(JobCallback job, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(JobCallback job, float delay, const std::string& key);
    void unschedule(const std::string& key);
    // Every job of this node, the per-frame update included.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions ----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Pauses (resumes) this node's own jobs, actions and event listeners; not its children's.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }
    // Holds (releases) this node and everything below it, children added later included: their
    // jobs, actions and listeners stand idle. Apart from pause(): a node paused on its own stays
    // paused when the hold is released, and a held node stays idle when it is resumed.
    void setHeld(bool held);
    bool isHeld() const { return held_; }
    // Held itself or below a held ancestor.
    bool isUnderHold() const { return underHold_; }
    // Paused, held or out of the running scene: its jobs, actions and listeners are idle.
    bool isIdle() const { return paused_ || underHold_ || !running_; }

    // --- drawing -------------------------------------------------------------
    // Walks the subtree in drawing order: children below z 0, this node, the rest.
    // Invisible subtrees are skipped.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node alone with its world transform; nodes without a picture draw nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}
    // Children whose box and whose own children's boxes lie wholly outside this world rectangle are
    // not visited (a scrolled strip's far pages); null draws every child. Deeper nodes are not looked
    // at, so a picture far outside its parent's and grandparent's boxes is left out with them.
    void setChildCullRect(const Rect* worldRect);
    // The world box of this node's content and its visible descendants' down to `depth` levels below
    // it (empty when none has a size).
    Rect getSubtreeWorldBounds(const AffineTransform& parentToWorld, int depth = 1 << 20) const;
    // Order of arrival in the tree; used to keep equal z-orders stable and for touch priority.
    std::uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    Node();
    ~Node() override;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    void sortChildrenIfNeeded() const;
    void markTransformDirty() { transformDirty_ = true; }
    // Tells the scheduler, action manager and dispatcher whether this node is idle.
    void syncIdleState();
    // Takes the hold from this node and its parent again, down the subtree where it changed.
    void refreshHold();
    // Re-applies the parent's displayed opacity and colour (after a move in the tree).
    void refreshDisplayedFromParent();

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    std::string name_;
    int tag_ = kInvalidTag;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;
    int localZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool groupsAdditive_ = false;
    bool culls_ = false;
    Rect cullRect_;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    bool running_ = false;
    bool paused_ = false;
    bool held_ = false;
    bool underHold_ = false;
    bool ignoreAnchorForPosition_ = false;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;
};

}  // namespace eng
