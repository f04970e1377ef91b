/*
 * Bends the progress of an inner interval action. The functions in namespace ease map t to a new
 * progress; ActionInterval::step() calls ActionEase::update(), which passes t through the class's
 * ease() and hands the result to the inner update(), so the inner clock is not stepped. The two
 * macros write create, clone, reverse and ease for the classes.
 */
#include "engine/time/EaseActions.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace eng {

namespace ease {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOvershoot = 1.70158f;
}  // namespace

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// Dips below 0 first: t = 0.5 gives about -0.09. The inner action has to accept progress outside 0
// to 1.
float backIn(float t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}
float backInOut(float t) {
    const float s = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    // The halves meet at 0.5 when the incoming t is 0.5.
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

// Four arcs of the same curvature that meet at 1; 7.5625 is 2.75 squared, so the first reaches 1
// at t = 1 / 2.75. The later low points are 0.75, 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// bounceOut played backwards and upside down.
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float bounceInOut(float t) {
    if (t < 0.5f) return bounceIn(t * 2) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

float rateIn(float t, float rate) { return std::pow(t, rate); }
// Inverse of rateIn: with rate 2, t = 0.25 gives 0.5 here and 0.0625 there.
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
float rateInOut(float t, float rate) {
    t *= 2;
    // With rate 2, an incoming t of 0.25 gives 0.125 and 0.75 gives 0.875.
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

}  // namespace ease

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        log("ease: no action to ease");
        // makeAction then deletes the ease and returns nullptr.
        return false;
    }
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // After the first stop() target_ is null, so the inner action is not stopped twice.
    if (target_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!target_) return;
    // The ends are pinned so that float rounding never leaves the inner action short of its end.
    inner_->update(t <= 0.f ? 0.f : t >= 1.f ? 1.f : ease(t));
}

bool EaseRateAction::init(ActionInterval* inner, float rate) {
    // Keeps rateOut from dividing by zero; a rate of 1 is linear.
    rate_ = rate > 0 ? rate : 1;
    return ActionEase::init(inner);
}

// Rev is the ease class put around the reversed inner action. For sine, back and bounce its curve
// at t equals 1 - Fn(1 - t), so the reversed action retraces the same curve backwards. An inner
// action without an opposite gives nullptr.
#define ENG_DEFINE_EASE(Name, Fn, Rev)                                        \
    Name* Name::create(ActionInterval* inner) { return makeAction<Name>(inner); } \
    Name* Name::clone() const { return create(inner_->clone()); }            \
    ActionEase* Name::reverse() const {                                       \
        ActionInterval* r = inner_->reverse();                                \
        return r ? static_cast<ActionEase*>(Rev::create(r)) : nullptr;        \
    }                                                                         \
    float Name::ease(float t) const { return ease::Fn(t); }

ENG_DEFINE_EASE(EaseSineIn, sineIn, EaseSineOut)
ENG_DEFINE_EASE(EaseSineOut, sineOut, EaseSineIn)
ENG_DEFINE_EASE(EaseSineInOut, sineInOut, EaseSineInOut)
ENG_DEFINE_EASE(EaseBackIn, backIn, EaseBackOut)
ENG_DEFINE_EASE(EaseBackOut, backOut, EaseBackIn)
ENG_DEFINE_EASE(EaseBackInOut, backInOut, EaseBackInOut)
ENG_DEFINE_EASE(EaseBounceIn, bounceIn, EaseBounceOut)
ENG_DEFINE_EASE(EaseBounceOut, bounceOut, EaseBounceIn)
ENG_DEFINE_EASE(EaseBounceInOut, bounceInOut, EaseBounceInOut)
#undef ENG_DEFINE_EASE

#define ENG_DEFINE_RATE_EASE(Name, Fn, Rev)                                               \
    Name* Name::create(ActionInterval* inner, float rate) { return makeAction<Name>(inner, rate); } \
    Name* Name::clone() const { return create(inner_->clone(), rate_); }                 \
    ActionEase* Name::reverse() const {                                                   \
        ActionInterval* r = inner_->reverse();                                            \
        return r ? static_cast<ActionEase*>(Rev::create(r, rate_)) : nullptr;             \
    }                                                                                     \
    float Name::ease(float t) const { return ease::Fn(t, rate_); }

ENG_DEFINE_RATE_EASE(EaseIn, rateIn, EaseOut)
ENG_DEFINE_RATE_EASE(EaseOut, rateOut, EaseIn)
ENG_DEFINE_RATE_EASE(EaseInOut, rateInOut, EaseInOut)
#undef ENG_DEFINE_RATE_EASE

}  // namespace eng
