#pragma once
// The desktop window remembers where the player left it: size, place and fullscreen, kept in the
// profile's store under keys of our own. The first start opens at the launch size, centred.
#include <vector>

#include "engine/backend/SdlWindow.h"

namespace eng {
class KeyValueStore;
}

namespace windowmemory {
constexpr const char* kX = "opt_window_x";
constexpr const char* kY = "opt_window_y";
constexpr const char* kWidth = "opt_window_w";
constexpr const char* kHeight = "opt_window_h";
constexpr const char* kFullscreen = "opt_window_full";
constexpr int kSmallest = 320;  // points; a smaller stored size is a mistake

// The stored place fitted into the displays (no display known: taken as it is), or the given
// size centred when nothing is stored.
eng::WindowPlacement restore(eng::KeyValueStore& store, const std::vector<eng::WindowPlacement>& displays,
                             int firstWidth, int firstHeight);
void remember(eng::KeyValueStore& store, const eng::WindowPlacement& placement);
// No larger than the display it lies on and at least kSmallest wide and high; a window whose
// middle lies on no display is centred on the first one.
eng::WindowPlacement fit(eng::WindowPlacement p, const std::vector<eng::WindowPlacement>& displays);
}  // namespace windowmemory
