#pragma once
// A clipped view onto a larger inner container that the player drags, with inertia after a fling.
// Touches on buttons inside it become drags once the finger travels far enough (the button then
// reports a cancel instead of a click).
#include "engine/ui/Layout.h"

namespace eng::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    // How far a finger moves before a press becomes a drag, in points.
    static constexpr float kDragThreshold = 8.0f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    // At least the view's own size.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // 0 shows the top (left) end, 100 the bottom (right) end.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    void jumpToLeft() { jumpToPercentHorizontal(0); }
    void jumpToRight() { jumpToPercentHorizontal(100); }
    // The same over time, easing out.
    void scrollToPercentVertical(float percent, float seconds);
    void scrollToPercentHorizontal(float percent, float seconds);
    bool isScrolling() const { return autoScrolling_ || inertia_ || dragging_; }

    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
    // The farthest one flick moves the content, the finger's drag and the glide after it together, in
    // points (0: as far as its speed takes it). A longer drag moves on with the finger, with no glide.
    void setMaxFlickDistance(float points) { maxFlick_ = points; }
    float getMaxFlickDistance() const { return maxFlick_; }
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }

    void addEventListener(ccScrollViewCallback callback) { scrollCallback_ = std::move(callback); }

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Items of the inner container wholly outside the view are not drawn.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    std::string getDescription() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void onSizeChanged() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void handlePress(const Vec2& location);
    // Returns whether the press is a drag by now.
    bool handleMove(const Vec2& location);
    virtual void handleRelease();

    // Moves the inner container by delta along the scroll axes; false when an edge stops it.
    bool moveInner(Vec2 delta);
    Vec2 minOffset() const;  // the lowest inner position (x and y)
    Vec2 clampOffset(Vec2 position) const;
    Vec2 axisMask() const;
    void startAutoScroll(Vec2 target, float seconds);
    virtual void onAutoScrollFinished() {}
    void raise(EventType type);

    Layout* inner_ = nullptr;  // a child
    Direction direction_ = Direction::VERTICAL;
    bool inertiaEnabled_ = true;
    float maxFlick_ = 0;
    bool scrollBarEnabled_ = true;
    ccScrollViewCallback scrollCallback_;

    bool pressed_ = false, dragging_ = false;
    Vec2 pressStart_, lastTouch_, velocity_;
    float sinceMove_ = 0;
    bool inertia_ = false;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoDuration_ = 0;
};

}  // namespace eng::ui
