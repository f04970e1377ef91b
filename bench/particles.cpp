// Cost of one frame of a particle system with 2,000 live particles (births and deaths included).
#include <benchmark/benchmark.h>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"

namespace {

// Measures the cost of one 1/60 s step of a full particle load, in three variants that share one
// config. Two of them step a bare emitter, one per motion mode, and the third steps a system node
// and also builds its triangles. Each is first run for 8 simulated seconds outside the timed loop,
// so that the loop sees a settled mix of births and deaths and not the initial fill.
eng::ParticleConfig busyConfig(eng::ParticleConfig::Mode mode) {
    eng::ParticleConfig c;
    c.mode = mode;
    c.maxParticles = 2000;
    c.life = 2;
    c.lifeVar = 0.5f;
    c.angleVar = 180;
    c.speed = 120;
    c.speedVar = 40;
    c.gravity = {0, -90};
    c.radialAccel = 10;
    c.tangentialAccel = 20;
    c.startRadius = 200;
    c.endRadius = 10;
    c.rotatePerSecond = 90;
    c.startSize = 24;
    c.endSize = 6;
    c.startColor = {1, 0.5f, 0.2f, 1};
    c.endColor = {0.2f, 0.2f, 1, 0};
    return c;
}

void frame(benchmark::State& state, eng::ParticleConfig::Mode mode) {
    // Particles live 2 s give or take 0.5 s, so the 480 warm-up steps (8 s) outlast the longest
    // life of 2.5 s about three times over.
    eng::ParticleEmitter emitter(busyConfig(mode));
    // Fill up to the steady state before measuring.
    for (int i = 0; i < 60 * 8; ++i) emitter.update(1.0f / 60, {640, 360});
    for (auto _ : state) {
        emitter.update(1.0f / 60, {640, 360});
        benchmark::DoNotOptimize(emitter.particles().data());
    }
    // Reports the count after the last step, to check that the load was really near the 2,000 cap.
    state.counters["live"] = double(emitter.count());
}

void BM_ParticleFrameGravity(benchmark::State& state) { frame(state, eng::ParticleConfig::Mode::Gravity); }
void BM_ParticleFrameRadius(benchmark::State& state) { frame(state, eng::ParticleConfig::Mode::Radius); }
// The whole frame of a system node: simulation plus the triangles handed to the renderer.
void BM_ParticleSystemFrameWithGeometry(benchmark::State& state) {
    eng::RefPtr<eng::ParticleSystem> system(eng::ParticleSystem::createWithConfig(busyConfig(eng::ParticleConfig::Mode::Gravity)));
    system->setPosition(640, 360);
    for (int i = 0; i < 60 * 8; ++i) system->update(1.0f / 60);
    for (auto _ : state) {
        system->update(1.0f / 60);
        // Must follow the update, so that the triangles are built from this step's particles.
        system->buildGeometry(system->getNodeToWorldTransform());
        benchmark::DoNotOptimize(system->getVertices().data());
    }
    state.counters["live"] = double(system->getParticleCount());
    eng::AutoreleasePool::current().drain();
}

BENCHMARK(BM_ParticleSystemFrameWithGeometry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrameGravity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrameRadius)->Unit(benchmark::kMicrosecond);

}  // namespace
