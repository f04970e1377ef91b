#pragma once
// Listeners for touches and keys. A listener bound to a node is paused while its node is paused or
// not in the running scene, and is removed when its node is destroyed.
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

// Key codes the game uses; the back key is 6.
// Back is the phone's back key (Escape or Backspace on a desktop); the other keys carry the desktop
// keyboard's own codes (letters as their lower-case character).
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Tab = 9,
    Space = 32,
    A = 'a',
    D = 'd',
    P = 'p',
    S = 's',
    F11 = 0x40000044,
    Right = 0x4000004F,
    Left = 0x40000050,
    Down = 0x40000051,
    Up = 0x40000052,
};

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard };
    Type getType() const { return type_; }
    Node* getNode() const { return node_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

protected:
    explicit EventListener(Type t) : type_(t) {}
    friend class EventDispatcher;
    Type type_;
    Node* node_ = nullptr;  // weak: the dispatcher drops the listener when the node dies
    int fixedPriority_ = 0; // used when node_ is null; lower runs first
    bool enabled_ = true;
    bool registered_ = false;
};

// One touch at a time: a listener claims a touch by returning true from onTouchBegan; the claimer
// gets its moves and its end. With swallowing on, a claimed touch reaches no listener behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;  // ids of the touches this listener holds
};

// All touches at once: gets only the touches no one-by-one listener swallowed.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode)> onKeyPressed;
    std::function<void(int keyCode)> onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace eng
