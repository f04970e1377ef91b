/*
 * Builds actions out of other actions: in order, side by side, a set number of times, without end,
 * or in coarse time steps. Sequence, Spawn and Repeat turn their own progress back into seconds in
 * update() and give each child its share, while RepeatForever and Stepped override step() and pass
 * time on directly. Starting again resets the bookkeeping, so composites can be nested in repeats.
 * A child's update may stop the composite that is running it, so target_ is tested again before
 * work goes on.
 */
#include "engine/time/CompositeActions.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

using detail::kTimeEpsilon;

namespace {
// An endless action has no end for the next one to follow, nor a length to share.
bool endless(const FiniteTimeAction* a, const char* where) {
    if (!dynamic_cast<const RepeatForever*>(a)) return false;
    log("%s: a RepeatForever cannot run inside it; left out", where);
    return true;
}
}  // namespace

// --- sequence -----------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return makeAction<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a || endless(a, "Sequence")) continue;
        // actions_ and starts_ grow together, so one index serves both. Durations 0.5, 0 and 1
        // give starts 0, 0.5 and 0.5 and a total of 1.5.
        actions_.emplace_back(a);
        starts_.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(float(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. update() starts each one when its turn comes, after the one before
    // it has been stopped, so it begins from the node as the earlier ones left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current child can be open: earlier ones were stopped in update() and later ones
    // have not started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    if (!target) return;
    double time = t >= 1.f ? double(duration_) : double(t) * duration_;
    // One call can pass through several children. With durations 0.5, 0 and 1, a first call at
    // 0.75 s completes the first two, then starts the third and gives it progress (0.75 - 0.5) / 1
    // = 0.25.
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        double start = starts_[current_], d = a->getDuration();
        if (!currentStarted_) {
            if (time + kTimeEpsilon < start) return;
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        // Testing d <= 0 first keeps the division below from meeting a zero length. The last
        // clause closes the final child at full progress even if rounding leaves the time just
        // short of its end.
        bool finishes = d <= 0 || time + kTimeEpsilon >= start + d || (t >= 1.f && current_ + 1 == actions_.size());
        if (!finishes) {
            a->update(float(std::max(0.0, (time - start) / d)));
            return;
        }
        // A finishing child gets exactly 1, however far the time has run past its end, so it lands
        // on its final state before the next one starts.
        a->update(1.f);
        if (!target_) return;  // stopped from inside (a call-back removed the node)
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    // Both the order and each child are reversed: A then B becomes reversed B then reversed A. One
    // child without a reverse makes the whole result null.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        copies.push_back(r);
    }
    return createWithVector(copies);
}

// --- spawn --------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) { return makeAction<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a || endless(a, "Spawn")) continue;
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // One flag per child, all cleared, so a spawn that is started again runs every child again.
    finished_.assign(actions_.size(), 0);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // The size test covers a stop before any start, when finished_ is still empty. Children that
    // ended earlier were already stopped by update().
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    finished_.assign(actions_.size(), 1);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    double time = t >= 1.f ? double(duration_) : double(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        double d = a->getDuration();
        // Each child is measured against its own length: 0.5 s into a spawn, a child of 0.5 s
        // finishes while one of 1 s is at 0.5. At full progress, whatever is still open finishes.
        bool finishes = d <= 0 || time + kTimeEpsilon >= d || t >= 1.f;
        a->update(finishes ? 1.f : float(std::max(0.0, time / d)));
        // When target_ is gone, stop() has already dealt with the children, so this one must not
        // be stopped a second time.
        if (!target_) return;
        if (finishes) {
            a->stop();
            finished_[i] = 1;
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_) copies.push_back(a->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    // The children keep their list order, since they all start together.
    for (const auto& a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        copies.push_back(r);
    }
    return createWithVector(copies);
}

// --- repeat -------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::create: no action to repeat");
        return nullptr;
    }
    if (endless(action, "Repeat")) return nullptr;
    return makeAction<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    inner_ = action;
    times_ = times;
    return initWithDuration(float(double(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With zero times the inner action is never started, and update() and stop() leave it alone
    // too.
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update() has already stopped the inner action, and completed_ equal to
    // times_ prevents a second stop.
    if (completed_ < times_ && target_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target) return;
    double d = inner_->getDuration();
    double time = t >= 1.f ? double(duration_) : double(t) * duration_;
    while (completed_ < times_) {
        // Time within the current round. For a 0.5 s action at 1.2 s with two rounds completed,
        // local is 0.2 and the progress 0.4.
        double local = time - double(completed_) * d;
        bool finishes = d <= 0 || local + kTimeEpsilon >= d || (t >= 1.f && completed_ + 1 == times_);
        if (!finishes) {
            inner_->update(float(std::max(0.0, local / d)));
            return;
        }
        inner_->update(1.f);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // Every round is a full stop and start, so the inner action begins afresh from the node's
        // present state.
        if (completed_ < times_) inner_->startWithTarget(target);
        if (d <= 0 && t < 1.f) return;  // instant rounds: one per frame until the end
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// --- repeat forever -------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create: no action to repeat");
        return nullptr;
    }
    return makeAction<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    inner_ = action;
    // The duration stays 0 because there is no end; isDone() is always false and step() works from
    // the inner action's own clock.
    return initWithDuration(0);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    inner_->step(dt);
    // A round shorter than a frame may end several times in one step; cap the catch-up.
    for (int rounds = 0; target_ && inner_->isDone() && rounds < 64; ++rounds) {
        // Read before the restart, while the elapsed time still belongs to the round that ended. A
        // 0.5 s round ending at 0.52 s passes 0.02 s on to the next.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        // An inner action without length would be done again at once, so it is restarted only once
        // per step.
        if (over <= kTimeEpsilon || inner_->getDuration() <= 0) break;
        inner_->step(float(over));
    }
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

Stepped* Stepped::create(Action* action, float interval) {
    if (!action) {
        log("Stepped::create: no action to step");
        return nullptr;
    }
    return makeAction<Stepped>(action, interval);
}

bool Stepped::init(Action* action, float interval) {
    inner_ = action;
    // A zero, negative or NaN interval becomes 0, which hands time on at every step.
    interval_ = interval > 0 ? interval : 0;
    return true;
}

void Stepped::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    pending_ = 0;
    inner_->startWithTarget(target);
}

void Stepped::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

void Stepped::step(float dt) {
    pending_ += dt;
    if (pending_ + kTimeEpsilon < interval_) return;
    // All the gathered time is passed on, not just one interval, so none is lost: with an interval
    // of 0.1 and steps of 0.04, the third step hands on 0.12.
    const double due = pending_;
    pending_ = 0;
    inner_->step(float(due));
}

Stepped* Stepped::clone() const {
    Action* inner = inner_->clone();
    // The copy keeps the interval but not the time gathered so far.
    return inner ? create(inner, interval_) : nullptr;
}

Stepped* Stepped::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, interval_) : nullptr;
}

}  // namespace eng

