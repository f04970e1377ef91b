#pragma once
// Actions that happen at once: call-backs, show, hide, place, remove.
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/time/Action.h"

namespace eng {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> func);
    bool init(std::function<void()> func);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call

private:
    std::function<void()> func_;
};

// A call-back that receives the node running it.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> func);
    bool init(std::function<void(Node*)> func);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> func_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // a Hide
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // a Show
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;
    Place* reverse() const override;  // the same place

private:
    Vec2 position_;
};

// Removes the node from its parent (with cleanup); the node dies unless held elsewhere.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // the same removal
};

}  // namespace eng
