/*
 * Turns argv into one LauncherOptions value and tells, frame by frame, whether a headless run must
 * save that frame. parseLauncherOptions() walks the words once, and an option that takes a value
 * pulls the following word itself. A bad word does not stop the walk: the first complaint stays in
 * error with ok false, and later ones are dropped. A refused result may still hold the refused
 * numbers, so look at ok before using them.
 */
#include "desktop/LauncherOptions.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The whole text must be a number: strtol stops at the x of "12x", so *end is not the terminator.
// An empty text would pass that test, hence the separate look at *text. On failure out keeps its
// old value.
bool readLong(const char* text, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end) return false;
    out = v;
    return true;
}

}  // namespace

const char* launcherUsage() {
    return "usage: orbela [--headless] [--frames N] [--save-png FILE] [--save-every N DIR]\n"
           "              [--size WxH] [--level ID | --demo] [--touches FILE] [--seed N]\n"
           "              [--progression | --no-progression] [--frame-stats SECONDS] [--frame-log FILE]\n"
           "              [--resize FRAME:WxH ...]\n"
           "  without --level or --demo the game starts at its loading screen\n"
           "  --progression: levels open one by one as they are won (kept in the profile)\n"
           "  headless runs draw only the frames they save: the last one (--save-png) and\n"
           "  every N-th (--save-every, as DIR/frame_NNNNNN.png)\n"
           "  --frame-stats: in a window, every SECONDS one line of the frames stepped, drawn\n"
           "  and presented, and the game's own time per frame (median, 95th percentile, longest\n"
           "  and its frame number)\n"
           "  --frame-log FILE: in a window, one line per step: its number, the game's own ms (and of them\n"
           "  the main thread's CPU ms, without waiting for the device), whether\n"
           "  it drew and presented, its draw calls, and the pictures decoded and uploaded, sounds and\n"
           "  particle files read and layouts built during it, and the running scene\n"
           "  --resize FRAME:WxH (headless, repeatable): the window takes that size at that frame\n";
}

LauncherOptions parseLauncherOptions(int argc, char** argv) {
    LauncherOptions o;
    // Keeps the first reason only: a missing value fails here as "needs a value", then often again
    // in the option's own branch, and the first message is the precise one.
    auto fail = [&o](const std::string& why) {
        if (o.ok) o.error = why;
        o.ok = false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Each call moves i on by one word, so --save-every calls it twice, count first, then
        // folder. At the end of argv it gives an empty string rather than null, which the callers
        // can parse as it is.
        auto value = [&]() -> const char* {
            if (i + 1 < argc) return argv[++i];
            fail(a + " needs a value");
            return "";
        };
        long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--progression" || a == "--no-progression") {
            // Repeating the same switch passes; after --progression has stored 1, --no-progression
            // compares 1 with 0 and is refused.
            if (o.progression >= 0 && o.progression != (a == "--progression")) fail("give --progression or --no-progression, not both");
            o.progression = a == "--progression" ? 1 : 0;
        } else if (a == "--frame-stats") {
            // Written as "not above zero" so that a NaN, which sscanf can read, is refused as
            // well.
            if (std::sscanf(value(), "%lf", &o.frameStats) != 1 || !(o.frameStats > 0))
                fail("--frame-stats takes a number of seconds");
        } else if (a == "--frame-log") {
            o.frameLog = value();
            if (o.frameLog.empty()) fail("--frame-log takes a file name");
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!readLong(value(), n) || n < 0) fail("--frames takes a count of frames");
            o.frames = n;
        } else if (a == "--save-png") {
            o.savePng = value();
        } else if (a == "--save-every") {
            if (!readLong(value(), n) || n < 1) fail("--save-every takes a count of frames and a folder");
            o.saveEvery = n;
            o.saveDir = value();
            if (o.saveDir.empty()) fail("--save-every takes a count of frames and a folder");
        } else if (a == "--size") {
            // Beyond 8192 a side the software renderer cannot make the frame.
            if (std::sscanf(value(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0 ||
                o.width > kMaxFrameSide || o.height > kMaxFrameSide)
                fail("--size takes WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(kMaxFrameSide));
        } else if (a == "--resize") {
            ScriptedResize r;
            // "30:800x600" gives frame 30, width 800, height 600; all three must be read.
            if (std::sscanf(value(), "%ld:%dx%d", &r.frame, &r.width, &r.height) != 3 || r.frame < 1 || r.width <= 0 ||
                r.height <= 0 || r.width > kMaxFrameSide || r.height > kMaxFrameSide)
                fail("--resize takes FRAME:WIDTHxHEIGHT, each side from 1 to " + std::to_string(kMaxFrameSide));
            o.resizes.push_back(r);
        } else if (a == "--level") {
            // Zero is refused too, so level 0 keeps meaning that none was given.
            if (!readLong(value(), n) || n < 1001 || n > 999999) fail("--level takes a level id such as 1001");
            o.level = static_cast<int>(n);
        } else if (a == "--touches") {
            o.touches = value();
        } else if (a == "--seed") {
            // Negative seeds are refused because -1 marks a run without a fixed seed.
            if (!readLong(value(), n) || n < 0 || n > 0xffffffffL) fail("--seed takes a number from 0 to 4294967295");
            o.seed = n;
        } else {
            fail("unknown option " + a);
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (o.ok && o.demo && o.level) fail("--demo and --level each choose the first scene: give one");
    return o;
}

// With --save-every 50, --save-png and 120 frames, this holds for 50, 100 and 120. The test of
// saveEvery comes before the remainder, which would otherwise divide by zero.
bool isFrameSaved(const LauncherOptions& o, long frame, long lastFrame) {
    if (frame == lastFrame && !o.savePng.empty()) return true;
    return o.saveEvery > 0 && frame % o.saveEvery == 0;
}
