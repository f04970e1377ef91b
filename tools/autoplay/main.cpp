// orbela_autoplay: plays shipped levels headless and prints one line per level and a summary.
//   orbela_autoplay [--first ID] [--last ID] [--level ID] [--seed S] [--max-frames F] [--assets DIR]
//                   [--volley] [--aim-error DEG] [--reaction S] [--reaction-jitter S]
//                   [--shots-per-second N] [--two-persons] [--memory] [--levels ID,ID,...]
//                   [--tries N] [--retry-help]
// --tries N plays a level again after a lost try, up to N tries, each with the next seed (S, S+1000,
// ...): the line gives the last try and "tries K". --retry-help gives the tries after three fails
// in a row the help a player gets (off otherwise, as the balance models play).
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
#include <vector>

#include <algorithm>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Memory.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "game/chain/GameLine.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"
#include "engine/testing/Stepper.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

namespace {
bool readNumber(const char* text, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && *end == '\0';
}
bool readFigure(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end && end != text && *end == '\0' && std::isfinite(out) && out >= 0;
}
const char* kUsage =
    "usage: orbela_autoplay [--first ID] [--last ID] [--level ID] [--seed S] [--max-frames F] [--assets DIR]\n"
    "                       [--volley] [--aim-error DEG] [--reaction S] [--reaction-jitter S]\n"
    "                       [--shots-per-second N] [--two-persons] [--memory] [--touches-out FILE]\n"
    "                       [--levels ID,ID,...] [--tries N] [--retry-help]\n"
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
    long first = 0, last = 0, seed = 1, maxFrames = AutoPlayer::kDefaultFrameLimit;
    bool memory = false, retryHelp = false;
    long tries = 1;
    std::vector<int> only;
    const char* env = std::getenv("ORBELA_ASSETS");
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
        } else if (a == "--retry-help") {
            retryHelp = true;
        } else if (a == "--levels" && hasValue) {
            std::string list = argv[++i];
            for (std::size_t at = 0; at <= list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                if (!readNumber(list.substr(at, comma - at).c_str(), v)) {
                    std::fprintf(stderr, "orbela_autoplay: cannot read the level list '%s'\n%s", list.c_str(), kUsage);
                    return 2;
                }
                only.push_back(static_cast<int>(v));
                at = comma + 1;
            }
        } else if (a == "--help") {
            std::printf("%s", kUsage);
            return 0;
        } else if ((a == "--aim-error" || a == "--reaction" || a == "--reaction-jitter" || a == "--shots-per-second") &&
                   hasValue && readFigure(argv[i + 1], f)) {
            ++i;
            if (a == "--aim-error") model.aimErrorDegrees = f;
            if (a == "--reaction") model.reactionSeconds = f;
            if (a == "--reaction-jitter") model.reactionJitter = f;
            if (a == "--shots-per-second") model.shotsPerSecond = f;
        } else if ((a == "--first" || a == "--last" || a == "--level" || a == "--seed" || a == "--max-frames" ||
                    a == "--tries") &&
                   hasValue && readNumber(argv[i + 1], v)) {
            ++i;
            if (a == "--first") first = v;
            if (a == "--last") last = v;
            if (a == "--level") first = last = v;
            if (a == "--seed") seed = v;
            if (a == "--max-frames") maxFrames = v;
            if (a == "--tries") tries = std::max(1L, v);
        } else {
            std::fprintf(stderr, "orbela_autoplay: cannot read '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // The crash check reads every committed write from this file.
    if (const char* report = std::getenv("ORBELA_COMMIT_REPORT"))
        eng::Director::getInstance()->getKeyValueStore()->reportCommitsTo(report);
    if (!touchesOut.empty() && (first == 0 || first != last)) {
        std::fprintf(stderr, "orbela_autoplay: --touches-out records one level: give --level\n%s", kUsage);
        return 2;
    }
    std::string error;
    if (!prepareShippedLevels(assets, error)) {
        std::fprintf(stderr, "orbela_autoplay: %s\n", error.c_str());
        return 2;
    }
    PlayerInfo::getInstance()->setRetryHelp(retryHelp, false);
    int played = 0, won = 0;
    long allFrames = 0;
    double allSeconds = 0;
    for (int id : shippedLevelIds()) {
        if ((first && id < first) || (last && id > last)) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), id) == only.end()) continue;
        ++played;
        PlayerInfo::getInstance()->clearFailStreak(id);  // each level starts without fails behind it
        for (long t = 0; t < tries; ++t) {
        const auto start = std::chrono::steady_clock::now();
        const long trySeed = seed + 1000 * t;
        GameScene* level = openShippedLevel(id, static_cast<std::uint32_t>(trySeed));
        // The player's dice differ from level to level but repeat with the seed.
        model.seed = static_cast<std::uint32_t>(trySeed) * 7919u + static_cast<std::uint32_t>(id);
        if (!level) {
            std::printf("level %d not-opened\n", id);
            std::fflush(stdout);
            break;
        }
        eng::Stepper stepper;
        AutoPlayer player(stepper, model);
        std::FILE* script = touchesOut.empty() ? nullptr : std::fopen(touchesOut.c_str(), "w");
        if (!touchesOut.empty() && !script) {
            std::fprintf(stderr, "orbela_autoplay: cannot write %s\n", touchesOut.c_str());
            return 2;
        }
        if (script) {
            std::fprintf(script, "# level %d, seed %ld: replay with orbela --level %d --seed %ld --touches FILE\n", id,
                         seed, id, seed);
            std::fputs(TouchScript::designLine(eng::Director::getInstance()->getDesignResolutionSize()).c_str(), script);
            player.setTouchLog(
                [script](const ScriptedTouch& t) { std::fputs(TouchScript::line(t).c_str(), script); });
        }
        const AutoplayResult r = player.play(level, maxFrames);
        if (script) std::fclose(script);
        // A try that did not win is lost: the continue is declined, and the game counts the fail.
        if (!r.won) level->notifyFailState();
        if (!r.won && t + 1 < tries) continue;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allFrames += r.frames;
        allSeconds += seconds;
        if (r.won) ++won;
        char rss[64] = "";
        if (memory)
            std::snprintf(rss, sizeof rss, " rss %.1fMB textures %.1fMB", eng::residentMegabytes(),
                          double(eng::Director::getInstance()->getMediaCaches()->textureBytes()) / (1024.0 * 1024.0));
        char tried[32] = "";
        if (tries > 1) std::snprintf(tried, sizeof tried, " tries %ld", t + 1);
        std::printf("level %d %s frames %ld shots %d swaps %d score %d time %.2fs%s%s%s%s\n", id,
                    r.won ? "won" : "not-won", r.frames, r.shots, r.swaps, r.score, seconds, rss, tried,
                    r.won ? "" : " why ", r.why.c_str());
        if (!r.won) describeChains(level);
        std::fflush(stdout);
        break;
        }
    }
    eng::Director::getInstance()->reset();
    eng::Director::getInstance()->closeKeyValueStore();
    std::printf("summary played %d won %d frames %ld time %.1fs\n", played, won, allFrames, allSeconds);
    return played > 0 && won == played ? 0 : 1;
}
