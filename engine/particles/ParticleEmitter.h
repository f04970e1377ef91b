#pragma once
// The particle simulation: births, motion, ageing. Positions are relative to the emitter's origin
// at each particle's birth; the system node places them in the world.
#include <cstdint>
#include <vector>

#include "engine/particles/ParticleConfig.h"

namespace eng {

struct Particle {
    Vec2 pos;          // offset from the birth origin
    Vec2 origin;       // where the emitter was (world) when the particle was born
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float spin = 0, deltaSpin = 0;  // degrees
    float timeToLive = 0;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleConfig& config, std::uint32_t seed = 0x2545f491u);

    ParticleConfig& config() { return config_; }
    const ParticleConfig& config() const { return config_; }

    // One time step; new particles are born at `origin` (world).
    void update(float dt, Vec2 origin = {});
    // Stops births; live particles play out.
    void stop();
    // Clears every particle and starts emitting again from the beginning.
    void reset();

    bool isActive() const { return active_; }
    // Not emitting any more and no particle left.
    bool isFinished() const { return !active_ && particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t count() const { return particles_.size(); }
    float elapsed() const { return elapsed_; }

private:
    void emit(Vec2 origin);
    float rnd();  // uniform in [-1, 1]

    ParticleConfig config_;
    std::vector<Particle> particles_;
    bool active_ = true;
    float elapsed_ = 0, emitCounter_ = 0;
    std::uint32_t seed_, state_;
};

}  // namespace eng
