/*
 * Draws integers from one engine created on first use; each draw advances the sequence for all
 * callers.
 */
#include "game/chain/RandomEngine.h"

namespace orbela {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

int randomInt(int lo, int hi) {
    // The standard distribution requires lo <= hi.
    return std::uniform_int_distribution<int>(lo, hi)(randomEngine());
}

std::uint32_t randomU32(std::uint32_t lo, std::uint32_t hi) {
    return std::uniform_int_distribution<std::uint32_t>(lo, hi)(randomEngine());
}

namespace testing {
void reseedRandomEngine(std::uint32_t seed) { randomEngine().seed(seed); }
}  // namespace testing

}  // namespace orbela
