/*
 * Keeps the window's placement in the key-value store and brings it back in a form that suits the
 * displays present now. remember() writes five values; restore() reads them through stored(),
 * which bounds the numbers, and passes the result to fit(), which limits the size and then the
 * position.
 */
#include "desktop/WindowMemory.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace windowmemory {
namespace {
// The right and bottom edges are outside: a display 1920 wide at x 0 holds 0 to 1919, so adjoining
// displays never both claim a point.
bool holds(const eng::WindowPlacement& area, int x, int y) {
    return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}
}  // namespace

eng::WindowPlacement fit(eng::WindowPlacement p, const std::vector<eng::WindowPlacement>& displays) {
    p.width = std::max(p.width, kSmallest);
    p.height = std::max(p.height, kSmallest * 9 / 16);
    if (displays.empty()) return p;
    // The first display sets the size limit when no display holds the window's centre.
    const eng::WindowPlacement* home = &displays.front();
    bool placed = p.x != eng::WindowPlacement::kCentred && p.y != eng::WindowPlacement::kCentred;
    if (placed) {
        placed = false;
        for (const auto& d : displays)
            if (holds(d, p.x + p.width / 2, p.y + p.height / 2)) {
                home = &d;
                placed = true;
                break;
            }
    }
    // Shrinking comes before the clamps below: a window wider than its display would give
    // std::clamp an upper bound under its lower one, which is undefined.
    p.width = std::min(p.width, home->width);
    p.height = std::min(p.height, home->height);
    if (!placed) {
        p.x = p.y = eng::WindowPlacement::kCentred;
        return p;
    }
    // Kept wholly on its display.
    p.x = std::clamp(p.x, home->x, home->x + home->width - p.width);
    // On a 1920x1080 display at 0,0, a 1280x720 window at 1000,500 has its centre at 1640,860, so
    // it stays there and moves to 640,360.
    p.y = std::clamp(p.y, home->y, home->y + home->height - p.height);
    return p;
}

namespace {
// No screen lies this far out; a stored value past it (a damaged or edited profile) is taken to it,
// so the sums that place the window cannot overflow. The centred mark stays what it is.
constexpr int kFar = 1 << 16;

// Read as 64 bits and bounded before narrowing, so a huge value cannot wrap into a plausible int.
int stored(eng::KeyValueStore& store, const char* key, int defaultValue, int lo) {
    const int64_t value = store.getInteger64ForKey(key, defaultValue);
    if (value == eng::WindowPlacement::kCentred) return static_cast<int>(value);
    const int64_t taken = std::clamp<int64_t>(value, lo, kFar);
    if (taken != value) eng::log("WindowMemory: \"%s\" holds %lld; taken as %lld", key, static_cast<long long>(value),
                                 static_cast<long long>(taken));
    return static_cast<int>(taken);
}
}  // namespace

eng::WindowPlacement restore(eng::KeyValueStore& store, const std::vector<eng::WindowPlacement>& displays,
                             int firstWidth, int firstHeight) {
    eng::WindowPlacement p;
    p.width = stored(store, kWidth, 0, 0);
    p.height = stored(store, kHeight, 0, 0);
    // A negative stored size has become 0 by now, so it counts as none saved; the first size is
    // then returned without passing through fit().
    if (p.width <= 0 || p.height <= 0) {
        p = eng::WindowPlacement();
        p.width = firstWidth;
        p.height = firstHeight;
        return p;
    }
    p.x = stored(store, kX, eng::WindowPlacement::kCentred, -kFar);
    p.y = stored(store, kY, eng::WindowPlacement::kCentred, -kFar);
    p.fullscreen = store.getBoolForKey(kFullscreen, false);
    return fit(p, displays);
}

void remember(eng::KeyValueStore& store, const eng::WindowPlacement& p) {
    store.setIntegerForKey(kX, p.x);
    store.setIntegerForKey(kY, p.y);
    store.setIntegerForKey(kWidth, p.width);
    store.setIntegerForKey(kHeight, p.height);
    store.setBoolForKey(kFullscreen, p.fullscreen);
}
}  // namespace windowmemory
