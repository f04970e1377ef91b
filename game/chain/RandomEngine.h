#pragma once
// The one random engine of the whole game. Seeded once from the system's random device on first use;
// the game never reseeds it, so no two runs repeat. Tests reseed it to replay a draw.
#include <cstdint>
#include <random>

namespace orbela {

std::mt19937& randomEngine();

// Uniform integer in [lo, hi], both ends included, mapped by our own rule (engine/base/Random.h).
int randomInt(int lo, int hi);
std::uint32_t randomU32(std::uint32_t lo, std::uint32_t hi);

namespace testing {
// Only for tests: restarts the shared engine from a fixed seed.
void reseedRandomEngine(std::uint32_t seed);
}  // namespace testing

}  // namespace orbela
