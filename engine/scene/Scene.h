#pragma once
// The root of a tree the director runs. It fills the window and owns a default camera.
#include "engine/base/Ref.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Camera* getDefaultCamera() const { return camera_.get(); }

    // Its content size is the window in design points it was laid out for. A scene that keeps its
    // layout (a level in play: its chains lie where they lie) is fitted whole into a window of another
    // shape, with bars; any other is laid out again for the new shape (Director::resizeFrame).
    void setKeepsLayoutOnResize(bool keeps) { keepsLayout_ = keeps; }
    bool keepsLayoutOnResize() const { return keepsLayout_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the tree through the camera.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    Scene() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
    RefPtr<Camera> camera_;
    bool keepsLayout_ = false;
};

}  // namespace eng
