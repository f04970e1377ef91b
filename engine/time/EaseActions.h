/*
 * Bends the progress of one action by wrapping it in another. ActionEase is itself an interval
 * action that keeps a reference to the inner one, and each concrete ease supplies its curve
 * through ease(). Two macros stamp out the concrete classes, one for curves that need only t and
 * one for curves that also take a rate.
 */
#pragma once
// Eases reshape the timing of an inner action. Every ease starts at exactly 0 and ends at exactly 1,
// so the inner action ends where it would without the ease.
#include "engine/base/Ref.h"
#include "engine/time/Action.h"

namespace eng {

namespace ease {
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
}  // namespace ease

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The pointer is borrowed: inner_ holds the reference, so a caller who needs the action longer
    // than this ease must hold one too.
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    // Const, so a curve works from t and stored settings and keeps no progress between calls.
    virtual float ease(float t) const = 0;
    RefPtr<ActionInterval> inner_;
};

// Declares an ease without a parameter.
#define ENG_DECLARE_EASE(Name)                             \
    class Name : public ActionEase {                      \
    public:                                               \
        static Name* create(ActionInterval* inner);       \
        Name* clone() const override;                     \
        ActionEase* reverse() const override;             \
                                                          \
    protected:                                            \
        float ease(float t) const override;               \
    };

// The macro body ends with its own semicolon, so these lines carry none. reverse() returns
// ActionEase* so that an ease can answer with a different ease class.
ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseSineInOut)
ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)
ENG_DECLARE_EASE(EaseBackInOut)
ENG_DECLARE_EASE(EaseBounceIn)
ENG_DECLARE_EASE(EaseBounceOut)
ENG_DECLARE_EASE(EaseBounceInOut)
#undef ENG_DECLARE_EASE

// Power eases: t to the power of rate.
class EaseRateAction : public ActionEase {
public:
    // Hides ActionEase::init(inner), so initialising through this type needs a rate.
    bool init(ActionInterval* inner, float rate);
    float getRate() const { return rate_; }

protected:
    float rate_ = 2;
};

#define ENG_DECLARE_RATE_EASE(Name)                                 \
    class Name : public EaseRateAction {                            \
    public:                                                         \
        static Name* create(ActionInterval* inner, float rate);     \
        Name* clone() const override;                               \
        ActionEase* reverse() const override;                       \
                                                                    \
    protected:                                                      \
        float ease(float t) const override;                         \
    };

ENG_DECLARE_RATE_EASE(EaseIn)
ENG_DECLARE_RATE_EASE(EaseOut)
ENG_DECLARE_RATE_EASE(EaseInOut)
#undef ENG_DECLARE_RATE_EASE

}  // namespace eng
