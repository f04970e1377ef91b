/*
 * Reads the director's visible rectangle afresh on entering and on each resize, and lays the panel
 * over it.
 */
#include "engine/ui/WindowCover.h"

#include "engine/scene/Director.h"

namespace eng::ui {

WindowCover* WindowCover::create() { return createAutoreleased<WindowCover>(); }

void WindowCover::fitToWindow() {
    Director* d = Director::getInstance();
    const Vec2 origin = d->getVisibleOrigin();
    const Size size = d->getVisibleSize();
    setAnchorPoint({0, 0});
    setContentSize(size);
    Node* parent = getParent();
    // The origin is in world space, so a parent's own offset has to be taken out.
    setPosition(parent ? parent->convertToNodeSpace(origin) : origin);
}

void WindowCover::onEnter() {
    Layout::onEnter();
    fitToWindow();
}

void WindowCover::onViewResized() {
    fitToWindow();
    if (onWindowResized) onWindowResized();
}

}  // namespace eng::ui
