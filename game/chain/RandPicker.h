#pragma once
// The two small random helpers: a weighted picker (run lengths, shooter colours) and a chance gate.
#include <cstdint>
#include <vector>

class rand_rer {
public:
    std::vector<std::uint32_t> weights;

    // A 1-based index into weights, drawn by weight; -1 when there is nothing to draw from.
    int get_rand_index() const;
    // The same walk for a given draw a in 1..sum; exposed so the walk itself can be checked.
    int index_for_draw(std::uint32_t a) const;
    std::uint32_t sum() const;
    void set_value(std::size_t index, std::uint32_t value);
    void add_pro(std::size_t index, std::uint32_t amount);
};

class rand_range {
public:
    rand_range(std::uint32_t range_, std::uint32_t pro_) : range(range_), pro(pro_) {}

    std::uint32_t range;
    std::uint32_t pro;

    // True with the chance (pro + 1) / (range + 1), always once pro reaches range.
    bool get_rand() const;
    void addpro(std::uint32_t amount) { pro += amount; }
    void setpro(std::uint32_t value) { pro = value; }
};
