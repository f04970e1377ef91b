#pragma once
// Actions change a node over time. Time comes from the action manager's frame steps; every duration
// holds to the frame (a 0.2 s action ends on the 12th frame of 1/60 s).
#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Ends the action; it no longer touches its target afterwards.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress t (0 = start, 1 = end; eases may leave that range).
    virtual void update(float t) {}
    // A fresh copy that has not started.
    virtual Action* clone() const = 0;
    // The opposite action, or nullptr (with a log line) when there is none.
    virtual Action* reverse() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Set by the action manager for actions added while it is stepping: they wait a frame.
    bool addedThisFrame_ = false;

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    bool initWithDuration(float duration);
    double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool done_ = false;
};

// Allocates an action of type T, runs init, returns it auto-released (nullptr when init fails).
template <class T, class... Args>
T* makeAction(Args&&... args) {
    T* a = new T();
    if (a->init(std::forward<Args>(args)...)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

namespace detail {
// Frame times are sums of 1/60 s floats; this keeps a 0.2 s action on frame 12, not 13.
inline constexpr double kTimeEpsilon = 1e-5;
}  // namespace detail

}  // namespace eng
