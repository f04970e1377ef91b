/*
 * Wraps a node's normal drawing in a clip pushed before it and popped after it; with clipping off,
 * the node draws as usual.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingRectangleNode* ClippingRectangleNode::create() { return createAutoreleased<ClippingRectangleNode>(); }

ClippingRectangleNode* ClippingRectangleNode::create(const Size& size) {
    ClippingRectangleNode* n = create();
    if (n) n->setContentSize(size);
    return n;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // The clip needs this node's own world transform, but Node::visit below still takes the
    // parent's.
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(world.applyToRect({0, 0, contentSize_.width, contentSize_.height}));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace eng
