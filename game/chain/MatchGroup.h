#pragma once
// The matching group of one ball, worked out on the chain's colours and steps alone.
#include <vector>

namespace chainrules {

constexpr int kSpacing = 25;       // touching balls stand this many steps apart
constexpr int kContiguous = 27;    // slack inside a matching group
constexpr int kGapBreak = 28;      // a gap this wide ends a rainbow's walk

inline bool canCrush(int a, int b) { return a == 8 || b == 8 || a == b; }

struct BallKey {
    int type;
    int step;
};

struct MatchGroup {
    // Chain indices (front = 0) of the group, a contiguous range.
    int lo = -1, hi = -1;
    // Chain indices of the neighbours used by the gap check; -1 for none.
    int ahead = -1, behind = -1;
    int size() const { return lo < 0 ? 0 : hi - lo + 1; }
    bool matches() const { return size() >= 3; }
};

// The group through chain index x (front first).
MatchGroup findMatchGroup(const std::vector<BallKey>& chain, int x);

}  // namespace chainrules
