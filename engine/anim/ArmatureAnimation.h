#pragma once
// Plays the movements of one animation: which frame shows, how fast, and the movement events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationData.h"

namespace eng {

class Armature;

enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

class ArmatureAnimation {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

    ArmatureAnimation(Armature* owner, std::shared_ptr<const AnimationData> data);

    // loop: -1 the movement's own looping, 0 once, 1 (or more) looped. An unknown movement logs
    // one line and leaves the current one as it is.
    void play(const std::string& movement, int loop = -1);
    void playWithIndex(int index, int loop = -1);
    // Jumps to a frame of the current movement (clamped) and plays from there.
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);
    void pause();
    void resume();
    // Ends playback; the current frame stays on show and the movement stays current.
    void stop();

    // Frames per tick of 1/60 s, times the movement's own scale. Negative speeds count as 0.
    void setSpeedScale(float speed);
    float getSpeedScale() const { return speedScale_; }

    int getCurrentFrameIndex() const { return frame_; }
    // Frame count of the current movement (0 before any play).
    int getRawDuration() const;
    const std::string& getCurrentMovementID() const { return movementId_; }
    const MovementData* getCurrentMovement() const { return movement_; }
    int getMovementCount() const;
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }

    void setMovementEventCallFunc(MovementCallback callback) { callback_ = std::move(callback); }
    // Tells the owner which frame to show; called whenever the frame index changes.
    void setFrameListener(std::function<void(const MovementData&, int)> listener) { frameListener_ = std::move(listener); }

    // Advances by dt seconds and delivers the movement events that happened.
    void update(float dt);
    // Whether update() has anything to do: a movement playing or events to deliver.
    bool hasWork() const { return (movement_ && playing_ && !paused_) || !pending_.empty(); }

private:
    void showFrame(int frame);
    void queue(MovementEventType type) { pending_.push_back({type, movementId_}); }

    Armature* owner_;
    std::shared_ptr<const AnimationData> data_;
    const MovementData* movement_ = nullptr;
    std::string movementId_;
    float position_ = 0;  // frames into the movement
    int frame_ = 0;
    float speedScale_ = 1.0f;
    bool loop_ = false, playing_ = false, paused_ = false, complete_ = false;
    MovementCallback callback_;
    std::function<void(const MovementData&, int)> frameListener_;
    struct Pending {
        MovementEventType type;
        std::string movement;
    };
    std::vector<Pending> pending_;
};

}  // namespace eng
