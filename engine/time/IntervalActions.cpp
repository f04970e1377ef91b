/*
 * Animates a node's position, scale, opacity, rotation or percentage as t runs from 0 to 1.
 * startWithTarget samples what the action needs from the node and update computes from that
 * sample, so the start must come first. Actions that head for a fixed value from wherever the node
 * stands, except FadeIn and FadeOut, return nullptr from reverse, which callers must check. clone
 * passes on the original settings, not values worked out at start.
 */
#include "engine/time/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/ProgressTarget.h"

namespace eng {

// --- move ---------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return makeAction<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    Vec2 now = target_->getPosition();
    // Whatever moved the node since the last update is added to the start point. With start (0,0)
    // and delta (100,0), t 0.25 puts the node at x 25; if something shifts it to 35, the update at
    // 0.5 raises start_ to 10 and sets x to 60.
    start_ += now - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return makeAction<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    // The distance depends on where the node stands at start, so the delta stays empty until
    // startWithTarget.
    return MoveBy::init(duration, {});
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // A node at x 30 bound for 100 gets a delta of 70. It is not recomputed during the run, so
    // movement from elsewhere shifts the arrival point too.
    delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }
MoveTo* MoveTo::reverse() const {
    log("MoveTo::reverse: a move to a place has no reverse");
    return nullptr;
}

// --- scale --------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return makeAction<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return makeAction<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1.f)
        target_->setScale(startX_ + deltaX_, startY_ + deltaY_);
    else
        target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo::reverse: a scale to a size has no reverse");
    return nullptr;
}

ScaleBy* ScaleBy::create(float duration, float scale) { return makeAction<ScaleBy>(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return makeAction<ScaleBy>(duration, sx, sy); }

// Does not call ScaleTo::startWithTarget, because endX_ and endY_ hold factors here, not final
// scales. A node at scale 2 with factor 1.5 gets a delta of 1 and ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }
ScaleBy* ScaleBy::reverse() const {
    // A zero factor would divide by zero below. A factor of 1.5 reverses to 1/1.5, which takes
    // scale 3 back to 2.
    if (endX_ == 0 || endY_ == 0) {
        log("ScaleBy::reverse: a scale by zero has no reverse");
        return nullptr;
    }
    return create(duration_, 1.f / endX_, 1.f / endY_);
}

// --- fade ---------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeAction<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = float(from_) + (float(to_) - float(from_)) * t;
    // Clamping comes before the cast because t outside 0 to 1 can leave the byte range: fading 255
    // to 0 at t 1.1 gives -25.5, which becomes 0. At t 0.5 the value 127.5 rounds to 128.
    target_->setOpacity(uint8_t(std::lround(std::clamp(v, 0.f, 255.f))));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }
FadeTo* FadeTo::reverse() const {
    log("FadeTo::reverse: a fade to an opacity has no reverse");
    return nullptr;
}

// FadeTo's start is reused, so the fade begins at the node's current opacity, not at 0.
FadeIn* FadeIn::create(float duration) { return makeAction<FadeIn>(duration, uint8_t(255)); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return makeAction<FadeOut>(duration, uint8_t(0)); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- rotate -------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return makeAction<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    to_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = std::fmod(target->getRotation(), 360.f);
    // The difference lies between -360 and 360, and the next two steps bring it within -180 to
    // 180. From 350 to 10 it is -340, corrected to 20, so the node ends at 370, the same heading
    // as 10. An exact half turn keeps its sign.
    diff_ = std::fmod(to_ - from_, 360.f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(from_ + diff_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, to_); }
RotateTo* RotateTo::reverse() const {
    log("RotateTo::reverse: a turn to an angle has no reverse");
    return nullptr;
}

RotateBy* RotateBy::create(float duration, float degrees) { return makeAction<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    angle_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not wrapped, so 720 makes two full turns. Unlike MoveBy, this overwrites turns
    // made by others meanwhile.
    if (target_) target_->setRotation(from_ + angle_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

// --- delay --------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return makeAction<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// --- Bezier -------------------------------------------------------------------

namespace {
// The four weights add up to 1, giving a at t 0 and d at t 1. For 0, 0, 100, 100 at t 0.5 the
// result is 37.5 + 12.5 = 50.
float cubic(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return makeAction<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    // Offsets are measured from the start point, hence the 0 as first value. From t 1 on, the end
    // offset is used directly, free of rounding.
    Vec2 offset = t >= 1.f ? config_.endPosition
                           : Vec2{cubic(0, config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t),
                                  cubic(0, config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t)};
    // Stacks with other moves, as MoveBy does.
    start_ += target_->getPosition() - previous_;
    Vec2 next = start_ + offset;
    target_->setPosition(next);
    previous_ = next;
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked back from its end.
    BezierConfig r;
    // The control points swap and are measured from the old end, which is the new start. Points
    // (0,50), (100,50) and end (100,0) become (0,50), (-100,50) and (-100,0).
    r.controlPoint_1 = config_.controlPoint_2 - config_.endPosition;
    r.controlPoint_2 = config_.controlPoint_1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return create(duration_, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return makeAction<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    // Keeps the points as given, because config_ is rewritten with offsets at each start.
    absolute_ = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 p = target->getPosition();
    // Working from absolute_ lets the action start again from another place. A node at x 10 with
    // its end at 110 gets an end offset of 100.
    config_.controlPoint_1 = absolute_.controlPoint_1 - p;
    config_.controlPoint_2 = absolute_.controlPoint_2 - p;
    config_.endPosition = absolute_.endPosition - p;
}

BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }
BezierTo* BezierTo::reverse() const {
    log("BezierTo::reverse: a path to a place has no reverse");
    return nullptr;
}

// --- progress -----------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return makeAction<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    from_ = fromPercentage;
    to_ = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!dynamic_cast<ProgressTarget*>(target))
        log("ProgressFromTo: node \"%s\" has no percentage to drive", target->getName().c_str());
}

void ProgressFromTo::update(float t) {
    // The cast also gives null for a null target_, so one test covers both cases. The percentage
    // is passed on without clamping.
    if (auto* p = dynamic_cast<ProgressTarget*>(target_)) p->setPercentage(t >= 1.f ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(duration_, from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(duration_, to_, from_); }

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    return makeAction<ProgressTo>(duration, 0.f, toPercentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Replaces the 0 that create passed as a placeholder. From 40 towards 100, t 0.5 then gives
    // 70.
    if (auto* p = dynamic_cast<ProgressTarget*>(target)) from_ = p->getPercentage();
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }
ProgressTo* ProgressTo::reverse() const {
    log("ProgressTo::reverse: a progress to a value has no reverse");
    return nullptr;
}

}  // namespace eng
