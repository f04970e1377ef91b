/*
 * Builds the view from the node's position alone, ignoring any rotation or scale.
 */
#include "engine/scene/Camera.h"

namespace eng {

Camera* Camera::create() { return createAutoreleased<Camera>(); }

AffineTransform Camera::getViewTransform() const {
    return AffineTransform::translation(-position_.x, -position_.y);
}

}  // namespace eng
