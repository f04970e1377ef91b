#pragma once
// Delivers touches and keys to listeners. Node-bound listeners are ordered front-most first in
// drawing order; adding or removing listeners during a dispatch is safe.
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/EventListener.h"

namespace eng {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Binds the listener to the node (the dispatcher retains the listener).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // A listener not bound to a node; lower priority values run first, all after node listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Called when a node is destroyed: its listeners go with it.
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // Input from the backend or a test, in design points.
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    void keyPressed(int keyCode);
    void keyReleased(int keyCode);

    // The touches currently down.
    std::size_t activeTouchCount() const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
