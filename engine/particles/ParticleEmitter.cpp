/*
 * Simulates one emitter's particles step by step. Each update turns elapsed time into births at a
 * steady rate, then ages, moves and recolours the live particles and drops the dead ones. A birth
 * picks start and end values from the config plus random variance and stores the change per
 * second, so later steps mostly just add. The random state belongs to the emitter, so the number
 * and order of draws are part of the result: adding or moving one changes what follows.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Zero is swapped for 1 because xorshift can never leave a zero state. state_ copies seed_, which
// works because the header declares seed_ first.
ParticleEmitter::ParticleEmitter(const ParticleConfig& config, std::uint32_t seed)
    : config_(config), seed_(seed ? seed : 1), state_(seed_) {
    particles_.reserve(static_cast<std::size_t>(std::max(0, config_.maxParticles)));
}

float ParticleEmitter::rnd() {
    // xorshift32: each system has its own stream, so runs repeat exactly.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly: 0 gives -1 and 16777215 gives 1.
    return float(state_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

void ParticleEmitter::stop() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleEmitter::reset() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // Rewinding the random stream makes a restarted effect replay the same draws.
    state_ = seed_;
}

void ParticleEmitter::emit(Vec2 origin) {
    const ParticleConfig& c = config_;
    // The rates below divide by life, so a birth without positive life is dropped here. The caller
    // still deducts its interval.
    float life = c.life + c.lifeVar * rnd();
    if (life <= 0) return;
    Particle p;
    p.timeToLive = life;
    p.origin = origin;
    p.pos = {c.posVar.x * rnd(), c.posVar.y * rnd()};

    Color4F start{clamp01(c.startColor.r + c.startColorVar.r * rnd()), clamp01(c.startColor.g + c.startColorVar.g * rnd()),
                  clamp01(c.startColor.b + c.startColorVar.b * rnd()), clamp01(c.startColor.a + c.startColorVar.a * rnd())};
    Color4F end{clamp01(c.endColor.r + c.endColorVar.r * rnd()), clamp01(c.endColor.g + c.endColorVar.g * rnd()),
                clamp01(c.endColor.b + c.endColorVar.b * rnd()), clamp01(c.endColor.a + c.endColorVar.a * rnd())};
    p.color = start;
    // Change per second: red going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVar * rnd());
    p.size = startSize;
    // With the sentinel, deltaSize stays 0 and the size holds for life; no random number is drawn.
    if (c.endSize != ParticleConfig::kSizeEqualsStart) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * rnd());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = c.startSpin + c.startSpinVar * rnd();
    float endSpin = c.endSpin + c.endSpinVar * rnd();
    p.spin = startSpin;
    p.deltaSpin = (endSpin - startSpin) / life;

    float a = (c.angle + c.angleVar * rnd()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVar * rnd();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * rnd();
        float endRadius = c.endRadius + c.endRadiusVar * rnd();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Holds radians per second despite its name, since update adds it to an angle in radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kDegToRad;
        // Replaces the posVar offset set above, using the same formula as update.
        p.pos = {-std::cos(a) * startRadius, -std::sin(a) * startRadius};
    }
    particles_.push_back(p);
}

void ParticleEmitter::update(float dt, Vec2 origin) {
    const ParticleConfig& c = config_;
    if (active_) {
        float rate = c.emissionRate();
        if (rate > 0) {
            float interval = 1.0f / rate;
            // A full emitter saves up no time, so freed places are not filled in a burst. At 10
            // births a second, a step of 0.25 gives two births and carries 0.05 over.
            if (particles_.size() < std::size_t(c.maxParticles)) emitCounter_ += dt;
            while (particles_.size() < std::size_t(c.maxParticles) && emitCounter_ > interval) {
                emit(origin);
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        if (c.duration != ParticleConfig::kForever && elapsed_ >= c.duration) stop();
    }

    // Age and move; dead particles are replaced by the last one (order does not matter).
    std::size_t i = 0;
    // Particles born in this step are aged by the whole dt as well.
    while (i < particles_.size()) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The index stays put, because the particle moved in has not been stepped yet. The
            // reference must not be used after pop_back, as it may have named the last element.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (c.mode == ParticleConfig::Mode::Gravity) {
            Vec2 accel = c.gravity;
            // Most effects (snow, sparks) pull only one way: no root to take for them.
            if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                Vec2 radial;
                if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos.normalized();
                // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
                Vec2 tangential(-radial.y, radial.x);
                accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            }
            // Velocity changes first, so the move below already uses the new one.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }
}

}  // namespace eng
