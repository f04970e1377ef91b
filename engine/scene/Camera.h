#pragma once
// A scene's default camera. It is a node so that actions can move it (the game shakes it); the drawn
// world is offset by minus its position. It is not among the scene's children.
#include "engine/scene/Node.h"

namespace eng {

class Camera : public Node {
public:
    static Camera* create();
    // World to view: what the scene's drawing is multiplied by.
    AffineTransform getViewTransform() const;

protected:
    Camera() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
};

}  // namespace eng
