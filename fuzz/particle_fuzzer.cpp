// The particle property-list reader.
#include <cstdlib>

#include "engine/particles/ParticleConfig.h"
#include "fuzz/FuzzSupport.h"

// A refusal must carry a reason, and an accepted config must allow at least one particle and at
// most kMaxParticles; a maxParticles of 0 aborts too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    eng::ParticleConfig config;
    std::string error;
    if (!eng::ParticleConfig::fromPlist(fuzz::text(data, size), config, &error)) {
        if (error.empty()) std::abort();
    } else if (config.maxParticles <= 0 || config.maxParticles > eng::ParticleConfig::kMaxParticles) {
        std::abort();
    }
    return 0;
}
