/*
 * Draws from the shared random engine, by weight or against a threshold.
 */
#include "game/chain/RandPicker.h"

#include "game/chain/RandomEngine.h"

std::uint32_t rand_rer::sum() const {
    std::uint32_t total = 0;
    for (std::uint32_t w : weights) total += w;  // unsigned 32-bit, as the tables are
    return total;
}

int rand_rer::index_for_draw(std::uint32_t a) const {
    std::uint32_t before = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        std::uint32_t through = before + weights[i];
        // Weights {2,0,3} give 1 for draws 1 to 2 and 3 for draws 3 to 5; a zero weight spans no
        // draw.
        if (before < a && a <= through) return static_cast<int>(i) + 1;
        before = through;
    }
    return -1;
}

int rand_rer::get_rand_index() const {
    if (weights.empty()) return -1;
    std::uint32_t total = sum();
    // With a zero total, the range 1 to 0 would be invalid for the draw.
    if (total == 0) return -1;
    return index_for_draw(orbela::randomU32(1, total));
}

void rand_rer::set_value(std::size_t index, std::uint32_t value) {
    if (index < weights.size()) weights[index] = value;
}

void rand_rer::add_pro(std::size_t index, std::uint32_t amount) {
    if (index < weights.size()) weights[index] += amount;
}

// Range 9 and pro 2 pass on 0, 1 and 2 out of ten draws.
bool rand_range::get_rand() const { return pro >= orbela::randomU32(0, range); }
