// orbela_autoplay: plays shipped levels headless and prints one line per level and a summary.
//   orbela_autoplay [--first ID] [--last ID] [--level ID] [--seed S] [--max-frames F] [--assets DIR]
//                   [--volley] [--aim-error DEG] [--reaction S] [--reaction-jitter S]
//                   [--shots-per-second N] [--two-persons] [--memory]
// --memory adds the process's resident memory after each level ("rss 52.3MB"), for the soak.
// Without the player options it is the perfect player, one shot at a time; --volley fires as soon
// as a shooter has a ball. --seed seeds both the game and the player's dice.
// Exit status 0 when every level played was won.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <algorithm>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Memory.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "game/chain/GameLine.h"
#include "game/play/GameScene.h"
#include "engine/testing/Stepper.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

namespace {
// Accepts a decimal number only when it fills the whole text: "12" passes, while "12x" and an
// empty string fail. The out value is written even on failure, so callers must look at the result
// first.
bool readNumber(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0';
}
// Same whole-text rule as readNumber, and the figure must also be finite and not negative: "0.5"
// and "0" pass, "-1", "inf" and "nan" do not. Zero has to pass because it is how the player model
// switches a human limit off.
bool readFigure(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end && end != text && *end == '\0' && std::isfinite(out) && out >= 0;
}
const char* kUsage =
    "usage: orbela_autoplay [--first ID] [--last ID] [--level ID] [--seed S] [--max-frames F] [--assets DIR]\n"
    "                       [--volley] [--aim-error DEG] [--reaction S] [--reaction-jitter S]\n"
    "                       [--shots-per-second N] [--two-persons] [--memory] [--touches-out FILE]\n"
    "  --touches-out FILE: the touches of one level (--level) as a touch script, which\n"
    "  `orbela --level ID --seed S --touches FILE` replays\n";

// What stood on the chains when a level was not won, to tell a slow player from a stuck level.
void describeChains(const GameScene* level) {
    for (std::size_t i = 0; i < level->lines.size(); ++i) {
        const GameLine* line = level->lines[i];
        // The low and high marks start beyond what a ball is expected to have, so the first ball
        // normally replaces both. An empty chain leaves them untouched, and the print below then
        // shows 0 in place of the huge low mark.
        int hidden = 0, low = 1 << 30, high = -1, outOfOrder = 0, attracted = 0;
        // Balls are expected with steps falling from the front of the list to its back. Steps 40,
        // 30, 35 count one out of order, since 35 stands behind 30 yet is further along.
        for (std::size_t k = 1; k < line->balls.size(); ++k)
            if (line->balls[k]->step > line->balls[k - 1]->step) ++outOfOrder;
        // Entries whose ball is gone are passed over; the rest count only with a negative step,
        // which is behind the chain's start.
        for (const auto& a : line->attracts)
            if (a.ball && a.ball->step < 0) ++attracted;
        for (const auto& b : line->balls) {
            if (line->isHidden(b.get())) ++hidden;
            low = std::min(low, b->step);
            high = std::max(high, b->step);
        }
        std::printf("  chain %zu: state %d, %zu balls (steps %d..%d of %d, %d hidden), dealt %d of %d, %d out of order, %d drawn back behind the start\n", i, line->state,
                    line->balls.size(), line->balls.empty() ? 0 : low, high, line->stepCount(), hidden, line->dealt,
                    line->ballCount, outOfOrder, attracted);
    }
}
}  // namespace

int main(int argc, char** argv) {
    eng::returnBigBlocksToSystem();
    // Zero in first or last means no bound on that side, so a plain run plays the whole table.
    long first = 0, last = 0, seed = 1, maxFrames = AutoPlayer::kDefaultFrameLimit;
    bool memory = false;
    const char* env = std::getenv("ORBELA_ASSETS");
    // An ORBELA_ASSETS that is set but empty counts as unset and falls back to the built-in root;
    // --assets, read later, overrides both.
    std::string assets = env && *env ? env : ORBELA_ASSET_ROOT;
    PlayerModel model;
    std::string touchesOut;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long v = 0;
        float f = 0;
        if (a == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (a == "--touches-out" && hasValue) {
            touchesOut = argv[++i];
        } else if (a == "--volley") {
            model.oneShotAtATime = false;
        } else if (a == "--two-persons") {
            model.twoPersons = true;
        } else if (a == "--memory") {
            memory = true;
        } else if (a == "--help") {
            std::printf("%s", kUsage);
            return 0;
        } else if ((a == "--aim-error" || a == "--reaction" || a == "--reaction-jitter" || a == "--shots-per-second") &&
                   hasValue && readFigure(argv[i + 1], f)) {
            // The value was already parsed in the condition, and only a good one is stepped over
            // here. A missing or bad value, as in "--aim-error -2", fails that condition and ends
            // in the last branch, which names the option and exits with 2.
            ++i;
            if (a == "--aim-error") model.aimErrorDegrees = f;
            if (a == "--reaction") model.reactionSeconds = f;
            if (a == "--reaction-jitter") model.reactionJitter = f;
            if (a == "--shots-per-second") model.shotsPerSecond = f;
        } else if ((a == "--first" || a == "--last" || a == "--level" || a == "--seed" || a == "--max-frames") &&
                   hasValue && readNumber(argv[i + 1], v)) {
            ++i;
            if (a == "--first") first = v;
            if (a == "--last") last = v;
            // Options apply in order, so a --first or --last given after --level moves that bound
            // again.
            if (a == "--level") first = last = v;
            if (a == "--seed") seed = v;
            if (a == "--max-frames") maxFrames = v;
        } else {
            std::fprintf(stderr, "orbela_autoplay: cannot read '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // The crash check reads every committed write from this file.
    if (const char* report = std::getenv("ORBELA_COMMIT_REPORT"))
        eng::Director::getInstance()->getKeyValueStore()->reportCommitsTo(report);
    // The script file is opened afresh for each level played, so a range would leave only the last
    // level's touches in it. Equal, nonzero bounds guarantee at most one level.
    if (!touchesOut.empty() && (first == 0 || first != last)) {
        std::fprintf(stderr, "orbela_autoplay: --touches-out records one level: give --level\n%s", kUsage);
        return 2;
    }
    std::string error;
    if (!prepareShippedLevels(assets, error)) {
        std::fprintf(stderr, "orbela_autoplay: %s\n", error.c_str());
        return 2;
    }
    int played = 0, won = 0;
    long allFrames = 0;
    double allSeconds = 0;
    for (int id : shippedLevelIds()) {
        // Both bounds are inclusive: --first 1003 --last 1005 plays 1003, 1004 and 1005 where the
        // table has them.
        if ((first && id < first) || (last && id > last)) continue;
        ++played;
        // The clock starts before the level is opened, so the printed time includes loading as
        // well as play.
        const auto start = std::chrono::steady_clock::now();
        GameScene* level = openShippedLevel(id, static_cast<std::uint32_t>(seed));
        // The player's dice differ from level to level but repeat with the seed.
        model.seed = static_cast<std::uint32_t>(seed) * 7919u + static_cast<std::uint32_t>(id);
        // A level that cannot be opened still counts as played, so it keeps the exit status from
        // being 0.
        if (!level) {
            std::printf("level %d not-opened\n", id);
            std::fflush(stdout);
            continue;
        }
        eng::Stepper stepper;
        // The player keeps its own copy of the model, so this level's dice seed must be in it by
        // now. Seed 1 and level 1001 give 7919 + 1001 = 8920.
        AutoPlayer player(stepper, model);
        std::FILE* script = touchesOut.empty() ? nullptr : std::fopen(touchesOut.c_str(), "w");
        if (!touchesOut.empty() && !script) {
            std::fprintf(stderr, "orbela_autoplay: cannot write %s\n", touchesOut.c_str());
            return 2;
        }
        if (script) {
            std::fprintf(script, "# level %d, seed %ld: replay with orbela --level %d --seed %ld --touches FILE\n", id,
                         seed, id, seed);
            // The design size goes in ahead of the first touch, since the touch points that follow
            // are given in that space.
            std::fputs(TouchScript::designLine(eng::Director::getInstance()->getDesignResolutionSize()).c_str(), script);
            // The log holds the bare file handle, so the file may be closed only once play has
            // returned, and this player must not play again afterwards.
            player.setTouchLog(
                [script](const ScriptedTouch& t) { std::fputs(TouchScript::line(t).c_str(), script); });
        }
        const AutoplayResult r = player.play(level, maxFrames);
        if (script) std::fclose(script);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allFrames += r.frames;
        allSeconds += seconds;
        if (r.won) ++won;
        // Stays an empty string without --memory, so the result line can print it either way.
        char rss[64] = "";
        if (memory)
            std::snprintf(rss, sizeof rss, " rss %.1fMB textures %.1fMB", eng::residentMegabytes(),
                          double(eng::Director::getInstance()->getMediaCaches()->textureBytes()) / (1024.0 * 1024.0));
        std::printf("level %d %s frames %ld shots %d swaps %d score %d time %.2fs%s%s%s\n", id,
                    r.won ? "won" : "not-won", r.frames, r.shots, r.swaps, r.score, seconds, rss,
                    r.won ? "" : " why ", r.why.c_str());
        // The chains are read while this level is still the running scene; the next
        // openShippedLevel ends it and the pointer with it.
        if (!r.won) describeChains(level);
        // Flushed per level, so finished results are already out if a later level stops the
        // process.
        std::fflush(stdout);
    }
    // Scenes are ended before the store is closed, so whatever they do with it on the way out
    // comes first.
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->closeKeyValueStore();
    std::printf("summary played %d won %d frames %ld time %.1fs\n", played, won, allFrames, allSeconds);
    // Playing nothing, for instance with a range that matches no id, is a failure too. Status 1
    // means not everything was won; 2 is kept for bad arguments, unusable assets or an unwritable
    // script.
    return played > 0 && won == played ? 0 : 1;
}
