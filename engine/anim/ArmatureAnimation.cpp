/*
 * Moves a position, counted in frames, through the current movement and tells the frame listener
 * when the whole frame changes. Frames are shown at once, but start, loop and completion events
 * are queued and reach the call-back at the end of update, after the position and flags are
 * settled.
 */
#include "engine/anim/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

ArmatureAnimation::ArmatureAnimation(Armature* owner, std::shared_ptr<const AnimationData> data)
    : owner_(owner), data_(std::move(data)) {}

// An unknown name leaves the current movement running untouched. Playing the current one again
// restarts it from frame 0.
void ArmatureAnimation::play(const std::string& movement, int loop) {
    const MovementData* m = data_ ? data_->findMovement(movement) : nullptr;
    if (!m) {
        logOnce("animation: '%s' has no movement '%s'", data_ ? data_->name.c_str() : "?", movement.c_str());
        return;
    }
    movement_ = m;
    movementId_ = m->name;
    // Negative takes the movement's own setting, 0 plays once and anything above repeats.
    loop_ = loop < 0 ? m->loop : loop > 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    position_ = 0;
    showFrame(0);
    queue(MovementEventType::START);
}

void ArmatureAnimation::playWithIndex(int index, int loop) {
    if (!data_ || index < 0 || index >= int(data_->movements.size())) {
        logOnce("animation: no movement number %d", index);
        return;
    }
    play(data_->movements[std::size_t(index)].name, loop);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!movement_) return;
    int f = std::clamp(frameIndex, 0, getRawDuration() - 1);
    position_ = float(f);
    playing_ = true;
    paused_ = false;
    complete_ = false;
    showFrame(f);
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    // Set last, because gotoAndPlay clears it.
    paused_ = true;
}

void ArmatureAnimation::pause() { paused_ = true; }

void ArmatureAnimation::resume() { paused_ = false; }

// The position stays, but resume alone does not continue from it, as it clears only the pause.
void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
}

// Zero holds the current frame. A NaN let through would stay in the position through every later
// addition.
void ArmatureAnimation::setSpeedScale(float speed) { speedScale_ = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f; }

int ArmatureAnimation::getRawDuration() const { return movement_ ? int(movement_->frames.size()) : 0; }

int ArmatureAnimation::getMovementCount() const { return data_ ? int(data_->movements.size()) : 0; }

void ArmatureAnimation::showFrame(int frame) {
    frame_ = frame;
    if (frameListener_ && movement_) frameListener_(*movement_, frame);
}

void ArmatureAnimation::update(float dt) {
    if (movement_ && playing_ && !paused_) {
        float n = float(getRawDuration());
        // dt * 60 ticks, each tick 1 / frameDuration frames at speed 1.
        position_ += dt * 60.0f * speedScale_ * movement_->scale / float(movement_->frameDuration);
        // Float steps of 1/60 s add up to a hair under whole frames; count those as reached.
        constexpr float kSlack = 1e-4f;
        if (position_ + kSlack >= n) {
            if (loop_) {
                // However many times a fast movement wraps in one tick, one event says so.
                position_ = std::fmod(position_ + kSlack, n);
                queue(MovementEventType::LOOP_COMPLETE);
            } else {
                // Rests on the last frame instead of running past it: with 10 frames the position
                // becomes 9.
                position_ = n - 1;
                playing_ = false;
                complete_ = true;
                queue(MovementEventType::COMPLETE);
            }
        }
        int f = std::clamp(int(std::floor(position_ + kSlack)), 0, int(n) - 1);
        if (f != frame_) showFrame(f);
    }
    // Outside the playing check, so a START queued just before a pause or stop is still delivered.
    if (pending_.empty()) return;
    std::vector<Pending> events;
    // Taken out before the calls: a call-back that plays another movement queues its START for the
    // next update, without disturbing the list being walked.
    events.swap(pending_);
    for (const auto& e : events) {
        // Asked again for each event, since an earlier call may have removed the call-back.
        if (!callback_) continue;
        // A copy: the call-back may replace itself.
        auto cb = callback_;
        cb(owner_, e.type, e.movement);
    }
    // The room goes back for the next events, unless a call-back queued some meanwhile.
    if (pending_.empty()) {
        events.clear();
        pending_.swap(events);
    }
}

}  // namespace eng
