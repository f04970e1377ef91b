/*
 * Keeps the clock of an action: starting resets it, and each step adds dt and hands the resulting
 * progress to update().
 */
#include "engine/time/Action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ + detail::kTimeEpsilon >= duration_; }

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1.f;
    // Same test as isDone(), so the step that passes exactly 1 is also the one that ends the
    // action. A zero duration skips the division.
    if (duration_ > 0 && elapsed_ + detail::kTimeEpsilon < duration_)
        t = std::clamp(float(elapsed_ / duration_), 0.f, 1.f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace eng
