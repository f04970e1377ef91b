#pragma once
// The desktop program's command line. These are launcher options of the desktop build only: the game
// itself takes no options.
#include <string>
#include <vector>

// Headless: the window takes another size at the start of a frame, as a person dragging its edge.
struct ScriptedResize {
    long frame = 0;
    int width = 0, height = 0;
};

// The largest window or saved frame side, in pixels.
constexpr int kMaxFrameSide = 8192;

struct LauncherOptions {
    bool headless = false;
    long frames = -1;      // -1: until the window closes (headless: 120)
    std::string savePng;   // the last frame, headless
    long saveEvery = 0;    // headless: every N-th frame into saveDir (0: none)
    std::string saveDir;
    int width = 0, height = 0;  // 0: the default window
    int level = 0;         // a level id to open directly (1001...); 0 for the usual start
    bool demo = false;     // the engine's demonstration scene instead of the game
    int progression = -1;  // 1 --progression, 0 --no-progression (kept in the profile), -1 as stored
    std::string touches;   // a touch script to replay
    long seed = -1;        // a fixed seed for the random engine, so that a replay repeats
    double frameStats = 0;  // seconds between frame reports in a window (0: none)
    std::string frameLog;  // in a window: one line per step into this file (what each step did)
    std::vector<ScriptedResize> resizes;  // --resize FRAME:WxH, headless
    bool help = false;     // --help: print the usage and stop
    bool ok = true;
    std::string error;     // why ok is false
};

// Reads argv; on a bad option ok is false and error says which.
LauncherOptions parseLauncherOptions(int argc, char** argv);
// Headless runs draw only the frames they save: the last one for --save-png, every N-th for
// --save-every. Frame numbers count from 1.
bool isFrameSaved(const LauncherOptions& o, long frame, long lastFrame);
const char* launcherUsage();
