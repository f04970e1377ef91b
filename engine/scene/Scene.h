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
};

}  // namespace eng
