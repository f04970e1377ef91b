/*
 * Plays scripted input into a Director frame by frame. The touch and key calls wrap their
 * arguments in closures, filed by frame number in script_. step() moves frame_ on, takes out the
 * closures that are due, runs them, and then runs the main loop once, so input is queued before
 * the frame that should see it.
 */
#include "engine/testing/Stepper.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace eng {

Stepper::Stepper(Director* director) : director_(director ? director : Director::getInstance()) {}

void Stepper::queue(int frame, std::function<void()> step) {
    // frame_ has already moved on while a step runs, so a step in frame 5 can add work for frame 6
    // but not for 5.
    if (frame <= frame_) {
        log("Stepper: frame %d has already run (now %d); input dropped", frame, frame_);
        return;
    }
    script_.emplace(frame, std::move(step));
}

void Stepper::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        ++frame_;
        auto range = script_.equal_range(frame_);
        // Due steps leave the map before the first one runs, so they may queue more themselves.
        std::vector<std::function<void()>> due;
        for (auto it = range.first; it != range.second; ++it) due.push_back(std::move(it->second));
        script_.erase(range.first, range.second);
        for (auto& f : due) f();
        director_->mainLoop(kFrame);
    }
}

// 0.21 s is 12.6 frames and runs 13.
void Stepper::stepSeconds(double seconds) { step(int(std::lround(seconds * 60.0))); }

bool Stepper::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // A condition that holds beforehand still costs a frame.
        step(1);
        if (condition()) return true;
    }
    return false;
}

void Stepper::tap(Vec2 location, int id) {
    touchDownAt(frame_ + 1, id, location);
    touchUpAt(frame_ + 2, id, location);
}

void Stepper::touchDownAt(int frame, int id, Vec2 p) {
    queue(frame, [d = director_, id, p] { d->queueTouchBegan(id, p); });
}
void Stepper::touchMoveAt(int frame, int id, Vec2 p) {
    queue(frame, [d = director_, id, p] { d->queueTouchMoved(id, p); });
}
void Stepper::touchUpAt(int frame, int id, Vec2 p) {
    queue(frame, [d = director_, id, p] { d->queueTouchEnded(id, p); });
}
void Stepper::touchCancelAt(int frame, int id, Vec2 p) {
    queue(frame, [d = director_, id, p] { d->queueTouchCancelled(id, p); });
}
void Stepper::keyDownAt(int frame, int code) {
    queue(frame, [d = director_, code] { d->queueKeyPressed(code); });
}
void Stepper::keyUpAt(int frame, int code) {
    queue(frame, [d = director_, code] { d->queueKeyReleased(code); });
}
void Stepper::at(int frame, std::function<void()> step) { queue(frame, std::move(step)); }

}  // namespace eng
