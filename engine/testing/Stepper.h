#pragma once
// Drives the engine headless for tests: exact frames of 1/60 s, with touches and keys delivered at
// chosen frames. Frame numbers count the frames this stepper has run, from 1.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class Director;

class Stepper {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Stepper(Director* director = nullptr);

    // Runs n frames.
    void step(int frames = 1);
    // Runs whole frames covering the given time (rounded to the nearest frame).
    void stepSeconds(double seconds);
    // Runs frames until the condition holds (checked after each frame) or the limit passes;
    // returns whether it held.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames);
    int frame() const { return frame_; }

    // Input for the next frame.
    void touchDown(int id, Vec2 location) { touchDownAt(frame_ + 1, id, location); }
    void touchMove(int id, Vec2 location) { touchMoveAt(frame_ + 1, id, location); }
    void touchUp(int id, Vec2 location) { touchUpAt(frame_ + 1, id, location); }
    void touchCancel(int id, Vec2 location) { touchCancelAt(frame_ + 1, id, location); }
    void keyDown(int code) { keyDownAt(frame_ + 1, code); }
    void keyUp(int code) { keyUpAt(frame_ + 1, code); }
    // Down in the next frame, up in the one after, at the same place.
    void tap(Vec2 location, int id = 0);

    // Input for a chosen frame (a frame already run is refused with a log line).
    void touchDownAt(int frame, int id, Vec2 location);
    void touchMoveAt(int frame, int id, Vec2 location);
    void touchUpAt(int frame, int id, Vec2 location);
    void touchCancelAt(int frame, int id, Vec2 location);
    void keyDownAt(int frame, int code);
    void keyUpAt(int frame, int code);
    // Any step of a script, run just before the chosen frame's input is delivered.
    void at(int frame, std::function<void()> step);

private:
    void queue(int frame, std::function<void()> step);
    Director* director_;
    int frame_ = 0;
    std::multimap<int, std::function<void()>> script_;
};

}  // namespace eng
