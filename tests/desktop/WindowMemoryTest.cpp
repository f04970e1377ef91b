// The desktop window's memory: the launch size the first time, then the size and place the player
// left it at, fitted into the displays there are now; and a real window opened from the store.
#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <filesystem>

#include "desktop/WindowMemory.h"
#include "engine/backend/SdlWindow.h"
#include "engine/platform/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

using eng::WindowPlacement;
// Stores window placements, restores them against a list of display areas and compares the result
// with the placement that should open. Most tests pass in a made-up pair of displays, so the
// outcome does not hang on the machine they run on; the last one asks SDL for the real ones and
// opens a window. In each call to restore the two numbers at the end are the launch size, used
// when nothing is stored.
constexpr int kCentred = WindowPlacement::kCentred;

WindowPlacement at(int x, int y, int w, int h, bool full = false) {
    WindowPlacement p;
    p.x = x;
    p.y = y;
    p.width = w;
    p.height = h;
    p.fullscreen = full;
    return p;
}

bool same(const WindowPlacement& a, const WindowPlacement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.fullscreen == b.fullscreen;
}

// dir must come before kv, whose path is built from it. Members are destroyed in reverse order, so
// the store goes before its folder does.
struct Store {
    test::TempDir dir;
    eng::KeyValueStore kv{(std::filesystem::path(dir.path()) / "profile.db").string()};
};

// Side by side: the first display covers x from 0 to 1919, the second from 1920 to 3199, and they
// differ in height.
const std::vector<WindowPlacement> kTwoDisplays{at(0, 0, 1920, 1040), at(1920, 0, 1280, 1024)};

TEST(WindowMemory, TheFirstStartOpensAtTheLaunchSizeCentred) {
    Store s;
    EXPECT_TRUE(same(windowmemory::restore(s.kv, kTwoDisplays, 987, 480), at(kCentred, kCentred, 987, 480)));
}

TEST(WindowMemory, TheNextStartOpensWhereThePlayerLeftIt) {
    Store s;
    // On the second display and flush with its right edge: 2100 + 1100 = 3200. A window that just
    // fits must not be moved.
    windowmemory::remember(s.kv, at(2100, 200, 1100, 700));
    EXPECT_TRUE(same(windowmemory::restore(s.kv, kTwoDisplays, 987, 480), at(2100, 200, 1100, 700)));
    // Replaces the placement stored before. A fullscreen window keeps its windowed place and size
    // beside the flag.
    windowmemory::remember(s.kv, at(100, 50, 1600, 900, true));
    EXPECT_TRUE(same(windowmemory::restore(s.kv, kTwoDisplays, 987, 480), at(100, 50, 1600, 900, true)));
    // Kept by the store itself: a second store on the same file reads the same.
    eng::KeyValueStore again((std::filesystem::path(s.dir.path()) / "profile.db").string());
    EXPECT_EQ(again.getIntegerForKey(windowmemory::kWidth), 1600);
    EXPECT_TRUE(again.getBoolForKey(windowmemory::kFullscreen));
}

// A damaged or edited profile: places at the ends of the numbers open on a display, centred.
TEST(WindowMemory, StoredPlacesAtTheEndsOfTheNumbersOpenOnADisplay) {
    struct Case {
        const char* what;
        int64_t x, y, w, h;
        WindowPlacement opens;
    };
    // Sizes are cut to the first display and places off every display become centred. The low 32
    // bits of 1 << 40 are all zero, so a width cut short to an int would read 0 instead of being
    // limited to 1920.
    const Case cases[] = {
        {"the largest numbers", INT_MAX, INT_MAX, INT_MAX, INT_MAX, at(kCentred, kCentred, 1920, 1040)},
        {"far left and up", INT_MIN, INT_MIN, 800, 600, at(kCentred, kCentred, 800, 600)},
        {"wider than 32 bits", int64_t{1} << 40, 0, int64_t{1} << 40, 600, at(kCentred, kCentred, 1920, 600)},
    };
    for (const Case& c : cases) {
        Store s;
        // Written key by key, to put raw 64-bit numbers into the store without going through
        // remember.
        s.kv.setInteger64ForKey(windowmemory::kX, c.x);
        s.kv.setInteger64ForKey(windowmemory::kY, c.y);
        s.kv.setInteger64ForKey(windowmemory::kWidth, c.w);
        s.kv.setInteger64ForKey(windowmemory::kHeight, c.h);
        const WindowPlacement p = windowmemory::restore(s.kv, kTwoDisplays, 987, 480);
        EXPECT_TRUE(same(p, c.opens)) << c.what << ": " << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
}

TEST(WindowMemory, AStoredPlaceIsFittedIntoTheDisplaysOfNow) {
    struct Case {
        const char* what;
        WindowPlacement stored, opens;
    };
    // The window hanging over the edge ends at 2300 and 1200, past 1920 and 1040, so it moves back
    // to 1920 - 800 = 1120 and 1040 - 400 = 640 with its size kept. The tiny one grows to 320x180
    // where it stands. 3400 lies beyond the second display's end at 3200, so that window is
    // centred.
    const Case cases[] = {
        {"on the second display, as it was", at(2000, 100, 800, 600), at(2000, 100, 800, 600)},
        {"that display is gone: centred", at(3400, 100, 800, 600), at(kCentred, kCentred, 800, 600)},
        {"larger than its display", at(10, 10, 2500, 1400), at(0, 0, 1920, 1040)},
        {"hanging over the edge", at(1500, 800, 800, 400), at(1120, 640, 800, 400)},
        {"too small to use", at(100, 100, 40, 30), at(100, 100, 320, 180)},
    };
    for (const Case& c : cases) {
        Store s;
        windowmemory::remember(s.kv, c.stored);
        const WindowPlacement p = windowmemory::restore(s.kv, kTwoDisplays, 987, 480);
        EXPECT_TRUE(same(p, c.opens)) << c.what << ": " << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
}

TEST(WindowMemory, ARealWindowOpensAtTheStoredSize) {
    Store s;
    windowmemory::remember(s.kv, at(kCentred, kCentred, 1024, 600));
    const WindowPlacement p = windowmemory::restore(s.kv, eng::SdlWindow::displayAreas(), 987, 480);
    auto window = eng::SdlWindow::create("ORBELA", p);
    // A machine without a usable video driver skips the test instead of failing it.
    if (!window) GTEST_SKIP() << "no window under this video driver";
    const WindowPlacement shown = window->getPlacement();
    EXPECT_EQ(shown.width, 1024);
    EXPECT_EQ(shown.height, 600);
    EXPECT_FALSE(window->isFullscreen());
}

}  // namespace
