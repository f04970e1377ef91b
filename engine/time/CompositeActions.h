#pragma once
// Actions made of actions: one after another, side by side, repeated.
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/time/Action.h"

namespace eng {

namespace detail {
template <class... A>
std::vector<FiniteTimeAction*> collectActions(A*... actions) {
    std::vector<FiniteTimeAction*> list;
    (
        [&] {
            if constexpr (!std::is_same_v<A, std::nullptr_t>)
                if (actions) list.push_back(actions);
        }(),
        ...);
    return list;
}
}  // namespace detail

// Runs its actions one after another. An instant action runs in the frame the one before it ends.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped, so a trailing nullptr is fine.
    template <class... A>
    static Sequence* create(A... actions) {
        return createWithVector(detail::collectActions(actions...));
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... A>
    static Spawn* create(A... actions) {
        return createWithVector(detail::collectActions(actions...));
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> finished_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
};

// Repeats until stopped; time left over at the end of a round goes into the next.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_.get(); }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

private:
    RefPtr<ActionInterval> inner_;
};

// Runs an action in coarse steps: its time gathers and is handed on once per interval, so an idle
// decoration (a bobbing pin) changes the picture a few times a second instead of every frame, and
// nothing drawn changes in between. Over time it keeps the inner action's pace.
class Stepped : public Action {
public:
    static Stepped* create(Action* action, float interval);
    bool init(Action* action, float interval);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return inner_->isDone(); }
    void step(float dt) override;
    Action* getInnerAction() const { return inner_.get(); }
    float getInterval() const { return interval_; }
    Stepped* clone() const override;
    Stepped* reverse() const override;

private:
    RefPtr<Action> inner_;
    float interval_ = 0;
    double pending_ = 0;
};

}  // namespace eng
