#include "engine/base/Random.h"

#include <cmath>

namespace eng {

std::uint32_t randomBelow(std::mt19937& engine, std::uint32_t span) {
    if (span == 0) return static_cast<std::uint32_t>(engine());
    // The largest multiple of span that fits in 2^32: numbers from there up are thrown away.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    for (;;) {
        const std::uint64_t r = static_cast<std::uint32_t>(engine());
        if (r < limit) return static_cast<std::uint32_t>(r % span);
    }
}

int randomIntIn(std::mt19937& engine, int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    const std::uint32_t r = randomBelow(engine, static_cast<std::uint32_t>(span));  // 2^32 wraps to 0
    return static_cast<int>(static_cast<std::int64_t>(lo) + r);
}

std::uint32_t randomU32In(std::mt19937& engine, std::uint32_t lo, std::uint32_t hi) {
    if (hi <= lo) return lo;
    return lo + randomBelow(engine, hi - lo + 1u);
}

float randomUnit(std::mt19937& engine) {
    return static_cast<float>(static_cast<std::uint32_t>(engine()) >> 8) * (1.0f / 16777216.0f);
}

float randomFloatIn(std::mt19937& engine, float lo, float hi) {
    const float u = randomUnit(engine);
    const float span = hi - lo;
    const float scaled = span * u;
    return lo + scaled;
}

float randomNormal(std::mt19937& engine) {
    // Uniforms in (-1, 1) at 2^-31 steps, from 32-bit numbers taken in a fixed order: first x, then y.
    constexpr double kStep = 1.0 / 2147483648.0;
    for (;;) {
        const double x = static_cast<double>(static_cast<std::uint32_t>(engine())) * kStep - 1.0;
        const double y = static_cast<double>(static_cast<std::uint32_t>(engine())) * kStep - 1.0;
        const double s = x * x + y * y;
        if (s <= 0.0 || s >= 1.0) continue;
        const double factor = std::sqrt(-2.0 * std::log(s) / s);
        return static_cast<float>(x * factor);
    }
}

}  // namespace eng
