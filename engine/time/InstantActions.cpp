/*
 * Carries out one-shot effects on a node, each placed in update, which ignores the progress value.
 * create passes its arguments through makeAction, and the effect waits until update runs with a
 * target set. Nothing records that an effect has happened, so another update repeats it.
 */
#include "engine/time/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> func) { return makeAction<CallFunc>(std::move(func)); }
// An empty function is accepted here; update then does nothing.
bool CallFunc::init(std::function<void()> func) {
    func_ = std::move(func);
    return true;
}
void CallFunc::update(float) {
    if (target_ && func_) func_();
}
// The std::function is copied, so values captured by copy are duplicated, while captured pointers
// and references still reach the same objects.
CallFunc* CallFunc::clone() const { return create(func_); }
CallFunc* CallFunc::reverse() const { return create(func_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) { return makeAction<CallFuncN>(std::move(func)); }
bool CallFuncN::init(std::function<void(Node*)> func) {
    func_ = std::move(func);
    return true;
}
void CallFuncN::update(float) {
    if (target_ && func_) func_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(func_); }
CallFuncN* CallFuncN::reverse() const { return create(func_); }

Show* Show::create() { return makeAction<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return makeAction<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

Place* Place::create(const Vec2& position) { return makeAction<Place>(position); }
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }
Place* Place::reverse() const { return create(position_); }

RemoveSelf* RemoveSelf::create() { return makeAction<RemoveSelf>(); }
void RemoveSelf::update(float) {
    // The node may be destroyed inside this call, so nothing may touch target_ after it.
    if (target_) target_->removeFromParentAndCleanup(true);
}
RemoveSelf* RemoveSelf::clone() const { return create(); }
RemoveSelf* RemoveSelf::reverse() const { return create(); }

}  // namespace eng
