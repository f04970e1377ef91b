// The weighted picker and the chance gate, on the shared random engine.
#include <gtest/gtest.h>

#include "game/chain/RandPicker.h"
#include "game/chain/RandomEngine.h"

namespace {

// The weights are walked as a running sum and the result counts from 1: draws 1 and 2 fall in the
// first weight, 3 to 5 in the second. A draw of 0 or one above the sum of 5 gives -1.
TEST(RandRer, WalkPicksTheWeightTheDrawFallsIn) {
    rand_rer r;
    r.weights = {2, 3};
    struct Case {
        std::uint32_t draw;
        int index;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 2}, Case{0, -1}, Case{6, -1}})
        EXPECT_EQ(r.index_for_draw(c.draw), c.index) << "draw " << c.draw;
}

// A sum of zero gives -1 just as an empty list does. With {0, 5, 0} each draw must pass over the
// first weight and stop at the second.
TEST(RandRer, ZeroWeightIsNeverChosenAndEmptyGivesMinusOne) {
    rand_rer r;
    EXPECT_EQ(r.get_rand_index(), -1);
    r.weights = {0, 0, 0};
    EXPECT_EQ(r.get_rand_index(), -1);
    r.weights = {0, 5, 0};
    orbela::testing::reseedRandomEngine(7);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(r.get_rand_index(), 2);
}

// The first weight holds 2 of 5, so 0.4 of the draws. The fixed seed makes the count repeatable.
TEST(RandRer, DrawsFollowTheWeights) {
    rand_rer r;
    r.weights = {2, 3};
    orbela::testing::reseedRandomEngine(11);
    int ones = 0;
    const int draws = 50000;
    for (int i = 0; i < draws; ++i) ones += r.get_rand_index() == 1;
    EXPECT_NEAR(static_cast<double>(ones) / draws, 0.4, 0.01);
}

// Indices count from 0 here, unlike the result of get_rand_index: set_value(0, 7) replaces the 1,
// and add_pro(1, 3) turns 2 into 5.
TEST(RandRer, SettersIgnoreIndicesPastTheEnd) {
    rand_rer r;
    r.weights = {1, 2};
    r.set_value(0, 7);
    r.add_pro(1, 3);
    r.set_value(2, 9);
    r.add_pro(5, 9);
    EXPECT_EQ(r.weights, (std::vector<std::uint32_t>{7, 5}));
}

// For range 100 and pro 10 the chance is 11 in 101, about 0.109. Once pro reaches range the answer
// is certain, so those cases are compared exactly instead of within a tolerance.
TEST(RandRange, ChanceIsProPlusOneOverRangePlusOne) {
    struct Case {
        std::uint32_t range, pro;
        double chance;
    };
    orbela::testing::reseedRandomEngine(3);
    for (const Case& c : {Case{0, 0, 1.0}, Case{9, 0, 0.1}, Case{100, 10, 11.0 / 101}, Case{5, 5, 1.0},
                          Case{5, 9, 1.0}}) {
        rand_range gate(c.range, c.pro);
        int yes = 0;
        const int draws = 40000;
        for (int i = 0; i < draws; ++i) yes += gate.get_rand();
        if (c.chance == 1.0)
            EXPECT_EQ(yes, draws) << c.range << "/" << c.pro;
        else
            EXPECT_NEAR(static_cast<double>(yes) / draws, c.chance, 0.01) << c.range << "/" << c.pro;
    }
}

TEST(RandRange, ProCanBeRaisedAndSet) {
    rand_range gate(10, 2);
    gate.addpro(3);
    EXPECT_EQ(gate.pro, 5u);
    // Raising pro to the range makes the chance 11 in 11, so a single draw is enough.
    gate.setpro(10);
    EXPECT_TRUE(gate.get_rand());
}

// The engine is shared, so its state depends on what ran before; seeding ahead of both runs makes
// them comparable.
TEST(RandomEngine, ReseedReplaysTheSameDraws) {
    orbela::testing::reseedRandomEngine(42);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i) first.push_back(orbela::randomInt(1, 1000));
    orbela::testing::reseedRandomEngine(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(orbela::randomInt(1, 1000), first[static_cast<std::size_t>(i)]);
}

}  // namespace
