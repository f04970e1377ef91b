#pragma once
// The base of every UI widget: touch handling through the event dispatcher (one touch at a time,
// swallowing by default), the bright/dim and enabled states, the touch and click call-backs, a hit
// test through the world transform, and cloning of whole subtrees.
#include <functional>
#include <string>

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace eng::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where a picture comes from: a picture file, or a frame of a sprite sheet in the frame cache.
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;

    // --- touch --------------------------------------------------------------
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Lets a scrolling parent see this widget's touches (list and page views scroll over buttons).
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }

    void addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ccWidgetClickCallback callback) { clickCallback_ = std::move(callback); }

    // A disabled widget ignores touches and looks dim.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Bright is the normal look; not bright is the dim (disabled) look.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed look while a touch is down on the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // Whether the world point lies on the widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping ancestor hides the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    // Widgets take their size from their pictures unless told otherwise.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;

    Vec2 getWorldPosition() const { return convertToWorldSpaceAR(Vec2()); }
    // The displayed colour with the displayed opacity, for drawing.
    Color4B getDisplayedColor4B() const { return Color4B(getDisplayedColor(), getDisplayedOpacity()); }

    // A deep copy of this widget and its subtree (plain nodes included), not yet in any tree.
    // Call-backs are not copied.
    Widget* clone() const;

    // Clipping layouts answer whether they clip their children.
    virtual bool isClippingEnabled() const { return false; }

    // Called by a child that propagates its touches; scrolling containers take over drags.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    // For the layout reader and clone: the widget's type name ("Button", ...).
    virtual std::string getDescription() const { return "Widget"; }

protected:
    Widget() = default;
    ~Widget() override;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&...);

    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    // The look for the current state; pictures widgets override these.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onSizeChanged() {}

    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model) {}
    void copyProperties(const Widget* model);
    // Deep copies of every child (widgets through clone, plain nodes field by field).
    virtual void copyClonedWidgetChildren(const Widget* model);

    void dispatchTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    bool isAncestorsVisibleAndEnabled() const;
    void updateLook();

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // held by the dispatcher while registered
};

// Copies a plain node's own state (not its children) onto another node.
void copyNodeProperties(const Node* from, Node* to);
// A deep copy of any node: widgets through clone, sprites and plain nodes with their children.
// Other node kinds come out as plain nodes.
Node* cloneNode(const Node* node);

}  // namespace eng::ui
