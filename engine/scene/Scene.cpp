/*
 * Sizes the root node to the window and runs its default camera alongside the tree: the camera
 * enters after the node's own onEnter() and exits before its onExit().
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace eng {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    camera_ = Camera::create();
    return camera_ != nullptr;
}

void Scene::onEnter() {
    Node::onEnter();
    if (camera_) camera_->onEnter();
}

void Scene::onExit() {
    if (camera_) camera_->onExit();
    Node::onExit();
}

void Scene::cleanup() {
    if (camera_) camera_->cleanup();
    Node::cleanup();
}

void Scene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Without a camera the identity leaves parentToWorld unchanged.
    AffineTransform view = camera_ ? camera_->getViewTransform() : AffineTransform::identity();
    Node::visit(renderer, parentToWorld * view);
}

}  // namespace eng
