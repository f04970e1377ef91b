#include "game/chain/MatchGroup.h"

#include <cstdlib>

namespace chainrules {
namespace {

bool contiguous(const std::vector<BallKey>& c, int a, int b) {
    return std::abs(c[a].step - c[b].step) <= kContiguous;
}

// Extends from index `from` in direction dir (+1 toward the back, -1 toward the front) over balls
// that match both the previous ball and `anchor`; returns the last index taken.
int extendRun(const std::vector<BallKey>& c, int from, int dir, int anchorType) {
    int last = from;
    const int n = static_cast<int>(c.size());
    for (int j = from + dir; j >= 0 && j < n; j += dir) {
        if (!contiguous(c, last, j)) break;
        if (!canCrush(c[last].type, c[j].type) || !canCrush(anchorType, c[j].type)) break;
        last = j;
    }
    return last;
}

}  // namespace

MatchGroup findMatchGroup(const std::vector<BallKey>& c, int x) {
    MatchGroup g;
    const int n = static_cast<int>(c.size());
    if (x < 0 || x >= n) return g;

    bool dropBehind = false;
    if (c[x].type != 8) {
        g.hi = extendRun(c, x, +1, c[x].type);
        g.lo = extendRun(c, x, -1, c[x].type);
    } else {
        // Rainbow balls on both sides, then the colour ball that ends each walk.
        int front = x, a = -1;
        for (int j = x - 1; j >= 0; --j) {
            if (std::abs(c[front].step - c[j].step) >= kGapBreak) break;
            if (c[j].type != 8) { a = j; break; }
            front = j;
        }
        int back = x, cb = -1;
        for (int j = x + 1; j < n; ++j) {
            if (std::abs(c[back].step - c[j].step) >= kGapBreak) break;
            if (c[j].type != 8) { cb = j; break; }
            back = j;
        }
        const int rainbows = back - front + 1;
        const int raEnd = a >= 0 ? extendRun(c, a, -1, c[a].type) : -1;  // frontmost of RA
        const int rcEnd = cb >= 0 ? extendRun(c, cb, +1, c[cb].type) : -1;  // rearmost of RC
        const int raSize = a >= 0 ? a - raEnd + 1 : 0;
        g.lo = front;
        g.hi = back;
        if (a >= 0 && cb >= 0 && canCrush(c[a].type, c[cb].type)) {
            g.lo = raEnd;
            g.hi = rcEnd;
        } else if (raSize > 0 && (raSize >= 2 || rainbows >= 2)) {
            g.lo = raEnd;
            // The colour run behind the rainbows is not this group's neighbour.
            dropBehind = back > x && cb >= 0;
        } else if (cb >= 0) {
            g.hi = rcEnd;
        }
    }
    g.ahead = g.lo > 0 ? g.lo - 1 : -1;
    g.behind = (g.hi + 1 < n && !dropBehind) ? g.hi + 1 : -1;
    return g;
}

}  // namespace chainrules
