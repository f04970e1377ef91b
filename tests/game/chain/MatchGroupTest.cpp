// Which balls burst together: plain runs, the rainbow rule and its neighbours, and gaps.
#include <gtest/gtest.h>

#include <string>

#include "game/chain/MatchGroup.h"

namespace {

using chainrules::BallKey;

constexpr int R = 2, Y = 3, B = 4, W = 8;  // red, yellow, blue, rainbow

// A chain front first, touching balls 25 steps apart, from a front step of 500.
std::vector<BallKey> chainOf(std::initializer_list<int> types, int front = 500) {
    std::vector<BallKey> c;
    int s = front;
    for (int t : types) {
        c.push_back({t, s});
        s -= 25;
    }
    return c;
}

// x, lo, hi, ahead and behind are indices into chain, and lo and hi are both part of the group. A
// neighbour of -1 means there is none to compare. Neighbours are checked only for groups that
// match, so their values in the other rows are not tested.
struct Case {
    std::string name;
    std::vector<BallKey> chain;
    int x;
    int lo, hi;  // expected group (size < 3 means no match)
    int ahead, behind;
};

TEST(MatchGroup, Table) {
    // Moves every ball after index back by the same amount, so just one gap widens. With extra 3
    // the steps 500, 475, 450 become 500, 475, 447, a gap of 28.
    auto gapAfter = [](std::vector<BallKey> c, int index, int extra) {
        for (std::size_t i = static_cast<std::size_t>(index) + 1; i < c.size(); ++i) c[i].step -= extra;
        return c;
    };
    // In {R, W, B, B} the front offers only R and W, too few, so the group is W, B, B at 1 to 3.
    // In {Y, R, R, W, W, B, B} the shot at 3 takes 1 to 4, and behind is -1 although a blue ball
    // stands at 5. Without a second rainbow, behind is the ordinary next index, 4.
    const std::vector<Case> cases = {
        {"plain run of three", chainOf({B, R, R, R, Y}), 2, 1, 3, 0, 4},
        {"two of a colour do not burst", chainOf({R, R, B}), 0, 0, 1, -1, 2},
        {"rainbow joins the run in front", chainOf({R, R, W, B, B}), 2, 0, 2, -1, 3},
        {"rainbow joins both sides of one colour", chainOf({R, W, R, R}), 1, 0, 3, -1, -1},
        {"rainbow takes the back run when the front is one ball", chainOf({R, W, B, B}), 1, 1, 3, 0, -1},
        {"three rainbows alone", chainOf({W, W, W}), 1, 0, 2, -1, -1},
        {"a gap of 28 breaks a run", gapAfter(chainOf({R, R, R}), 1, 3), 0, 0, 1, -1, 2},
        {"a gap of 27 still touches", gapAfter(chainOf({R, R, R}), 1, 2), 0, 0, 2, -1, -1},
        {"rainbows behind the shot hide the colour run behind them",
         chainOf({Y, R, R, W, W, B, B}), 3, 1, 4, 0, -1},
        {"rainbow shot without rainbows behind keeps its behind neighbour", chainOf({Y, R, R, W, B}), 3, 1,
         3, 0, 4},
        {"a colour ball matches rainbows on its run", chainOf({B, R, W, R, Y}), 1, 1, 3, 0, 4},
    };
    for (const Case& c : cases) {
        const chainrules::MatchGroup g = chainrules::findMatchGroup(c.chain, c.x);
        EXPECT_EQ(g.lo, c.lo) << c.name;
        EXPECT_EQ(g.hi, c.hi) << c.name;
        EXPECT_EQ(g.matches(), c.hi - c.lo + 1 >= 3) << c.name;
        if (g.matches()) {
            EXPECT_EQ(g.ahead, c.ahead) << c.name;
            EXPECT_EQ(g.behind, c.behind) << c.name;
        }
    }
}

// Index 3 is one past the last of three balls, and -1 is before the first.
TEST(MatchGroup, BallOutsideTheChainMatchesNothing) {
    const auto c = chainOf({R, R, R});
    EXPECT_FALSE(chainrules::findMatchGroup(c, 3).matches());
    EXPECT_FALSE(chainrules::findMatchGroup(c, -1).matches());
}

}  // namespace
