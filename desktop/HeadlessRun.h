#pragma once
// The frames of a headless run: each frame's scripted touches, the host's entries, one step of the
// director; only the frames that are saved are drawn. The launcher and the headless benchmark share it.
#include "desktop/LauncherOptions.h"

namespace eng {
class HeadlessSurface;
}
class TouchScript;

struct HeadlessRun {
    long frames = 0;         // frames run
    long drawn = 0;          // frames drawn
    int lastDrawCalls = 0;   // draw calls of the last frame drawn
    bool savesFailed = false;  // a --save-every frame could not be written
};

// Runs o.frames frames (120 when not given) of the running scene, saving what o asks for into
// o.saveDir; the last frame (--save-png) is left drawn on the surface for the caller to save.
HeadlessRun runHeadlessFrames(const LauncherOptions& o, const TouchScript& touches, eng::HeadlessSurface& surface);
