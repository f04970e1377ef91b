#pragma once
// Shows its children only inside its own content rectangle (list and page views scroll through
// one). Under rotation the clip is the rectangle's upright bounding box.
#include "engine/scene/Node.h"

namespace eng {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Size& size);

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ClippingRectangleNode() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

private:
    bool clipping_ = true;
};

}  // namespace eng
