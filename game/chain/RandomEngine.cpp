/*
 * Keeps one Mersenne Twister, built on the first call, that both draw functions share: every draw
 * advances the same sequence, and reseeding restarts it for all callers.
 */
#include "game/chain/RandomEngine.h"

#include "engine/base/Random.h"

namespace orbela {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

int randomInt(int lo, int hi) {
    return eng::randomIntIn(randomEngine(), lo, hi);
}

std::uint32_t randomU32(std::uint32_t lo, std::uint32_t hi) {
    return eng::randomU32In(randomEngine(), lo, hi);
}

namespace testing {
void reseedRandomEngine(std::uint32_t seed) { randomEngine().seed(seed); }
}  // namespace testing

}  // namespace orbela
