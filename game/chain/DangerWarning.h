#pragma once
// The warning that a chain is about to reach its end: within the last stretch of the path the end
// swirl glows red and pulses, faster as the front ball nears, and a heartbeat sounds with every
// pulse; it stops as soon as the front ball is pushed back out of that stretch. Its job runs on the
// chain, so it stands still while the level is paused. Only the chain in the most danger beats.
#include "engine/scene/Node.h"

class GameLine;

class DangerWarning : public eng::Node {
public:
    // The stretch: a fifth of the path, but never less than the 250 steps where the chain itself
    // starts to slow down, nor more than 500 (20 balls) on the longest paths.
    static constexpr float kShare = 0.2f;
    static constexpr int kLeastSteps = 250;
    static constexpr int kMostSteps = 500;
    static constexpr float kSlowBeat = 1.0f;   // seconds between beats as the warning starts
    static constexpr float kFastBeat = 0.4f;   // ... with the front ball at the end
    static constexpr const char* kSound = "Sound/heartbeat.mp3";
    static constexpr const char* kName = "dangerWarning";

    // Adds the warning to the chain, its glow at the end marker's place; nothing when the player
    // has turned the warning off or the chain has no path.
    static DangerWarning* attach(GameLine* line, const eng::Vec2& endPosition);
    static int zoneSteps(int pathSteps);
    // 0 outside the stretch or when the chain is not rolling on; up to 1 at the end.
    static float intensityOf(const GameLine* line);

    bool init(GameLine* line, const eng::Vec2& endPosition);
    void tick(float dt);

    bool isActive() const { return intensity_ > 0; }
    // 0 outside the stretch; rises to 1 as the front ball reaches the end.
    float getIntensity() const { return intensity_; }
    float beatPeriod() const;
    int getBeats() const { return beats_; }
    eng::Node* getGlow() const { return glow_; }

protected:
    DangerWarning() = default;
    template <class T, class... A>
    friend T* eng::createAutoreleased(A&&...);

private:
    bool mostInDanger() const;
    void stop();

    GameLine* line_ = nullptr;
    eng::Node* glow_ = nullptr;  // made when the warning first shows
    bool glowMissing_ = false;
    eng::Vec2 end_;
    float intensity_ = 0;
    float phase_ = 0;
    int beats_ = 0;
};
