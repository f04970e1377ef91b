// Three minutes of a level headless, as `orbela --headless --level ID --seed 1 --touches FILE
// --frames 10800` plays them without saving a frame. The touches are a person's: the automatic player
// with 5 degrees of aim error, 0.4 s to react and at most 2.5 shots a second plays the level once and
// its touches are kept as a touch script; then that script is replayed.
// ID 0 takes the first of a few late levels that the recorded person plays for the whole three
// minutes (the level table's tuning moves which one that is); the level counter says which.
//   ThreeMinutesInProcess/ID  the launcher's own frame loop in this process, timed from the opened
//                             level (its background loads done) to the 10,800th frame (process
//                             time: every thread counts)
//   ThreeMinutesLauncher/ID   the launcher program itself, run ORBELA_BENCH_RUNS times (default 7)
//                             with --frames 10800 and as often with --frames 0; the medians' difference
//                             of process time (user + system) is the play beyond start-up
// Counters: play_ms (the time of the 10,800 frames), real_time_x (how many times faster than the
// three minutes they stand for), level_frames (how long the recorded player's level lasted: below
// 10,800 the rest is the result screens), start_ms and run_ms (the launcher's two medians).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/HeadlessRun.h"
#include "desktop/HostSession.h"
#include "desktop/LauncherOptions.h"
#include "desktop/TouchScript.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/Stepper.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

extern char** environ;

namespace {

constexpr long kFrames = 60L * 180;  // three minutes
constexpr std::uint32_t kSeed = 1;

// A folder of our own for the profile and the touch scripts, so that the player's own profile stays
// as it is; gone when the program ends.
struct DataFolder {
    std::string path;
    DataFolder() {
        std::string pattern = "/tmp/orbela-bench-headless-XXXXXX";
        if (const char* made = mkdtemp(pattern.data())) path = made;
        setenv("XDG_DATA_HOME", path.empty() ? "/tmp" : path.c_str(), 1);
    }
    ~DataFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

const std::string& dataFolder() {
    static const DataFolder folder;
    return folder.path;
}

struct Recording {
    std::string script;  // the touch script's text
    std::string file;    // the same, saved for the launcher
    long levelFrames = 0;
    std::string error;
};

Recording recordOne(int levelId);

// Late levels that take a person about three minutes or more.
const int kLongLevels[] = {1674, 1617, 1506, 1626, 1563, 1373, 1233};

Recording record(int& levelId) {
    if (levelId != 0) return recordOne(levelId);
    Recording best;
    for (int id : kLongLevels) {
        Recording r = recordOne(id);
        if (!r.error.empty()) return r;
        if (r.levelFrames > best.levelFrames) {
            best = std::move(r);
            levelId = id;
        }
        if (best.levelFrames >= kFrames) break;
    }
    return best;
}

Recording recordOne(int levelId) {
    Recording r;
    dataFolder();
    if (!prepareShippedLevels(ORBELA_ASSET_ROOT, r.error)) return r;
    GameScene* level = openShippedLevel(levelId, kSeed);
    if (!level) {
        r.error = "level did not open";
        return r;
    }
    PlayerModel person;
    person.aimErrorDegrees = 5;
    person.reactionSeconds = 0.4f;
    person.reactionJitter = 0.1f;
    person.shotsPerSecond = 2.5f;
    person.seed = kSeed * 7919u + std::uint32_t(levelId);
    eng::Stepper stepper;
    AutoPlayer player(stepper, person);
    std::ostringstream lines;
    player.setTouchLog([&lines](const ScriptedTouch& t) { lines << TouchScript::line(t); });
    r.levelFrames = player.play(level, kFrames + 600).frames;
    r.script = lines.str();
    r.file = (dataFolder().empty() ? std::string("/tmp") : dataFolder()) + "/touches_" + std::to_string(levelId) + ".txt";
    std::ofstream(r.file) << r.script;
    eng::Director::getInstance()->reset();
    return r;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void ThreeMinutesInProcess(benchmark::State& state) {
    int id = int(state.range(0));
    Recording rec = record(id);
    if (!rec.error.empty()) {
        state.SkipWithError(rec.error.c_str());
        return;
    }
    TouchScript touches;
    std::string why;
    if (!touches.parse(rec.script, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto surface = eng::HeadlessSurface::create(1280, 720);
    if (!surface) {
        state.SkipWithError("no headless surface");
        return;
    }
    HostSession host;
    LauncherOptions o;
    o.headless = true;
    o.level = id;
    o.frames = kFrames;
    std::string error;
    double total = 0;
    for (auto _ : state) {
        if (!prepareShippedLevels(ORBELA_ASSET_ROOT, error) || !openShippedLevel(id, kSeed)) {
            state.SkipWithError("level did not open");
            return;
        }
        // The pictures the level starts loading in the background belong to its start-up, as they
        // do in the launcher's run of --frames 0.
        eng::Director::getInstance()->getTextureCache()->waitForAsyncLoads();
        const double start = processSeconds();
        const HeadlessRun run = runHeadlessFrames(o, touches, *surface);
        const double spent = processSeconds() - start;
        benchmark::DoNotOptimize(run.frames);
        state.SetIterationTime(spent);
        total += spent;
    }
    const double playMs = total * 1000 / double(state.iterations());
    state.counters["play_ms"] = playMs;
    state.counters["real_time_x"] = 180000.0 / playMs;
    state.counters["level_frames"] = double(rec.levelFrames);
    state.counters["level"] = double(id);
    eng::Director::getInstance()->reset();
}

// The process time (user + system) of one run of the launcher, or a negative number when it failed.
double launcherSeconds(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return -1;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void ThreeMinutesLauncher(benchmark::State& state) {
    int id = int(state.range(0));
    Recording rec = record(id);
    if (!rec.error.empty()) {
        state.SkipWithError(rec.error.c_str());
        return;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* env = std::getenv("ORBELA_BENCH_RUNS");
    const int runs = std::max(1, env ? std::atoi(env) : 7);
    auto args = [&](long frames) {
        return std::vector<std::string>{ORBELA_LAUNCHER, "--headless", "--level", std::to_string(id), "--seed",
                                        std::to_string(kSeed), "--touches", rec.file, "--frames", std::to_string(frames)};
    };
    double start = 0, run = 0;
    for (auto _ : state) {
        std::vector<double> starts, plays;
        // Taken in turns, so that a change in the machine's load falls on both alike.
        for (int i = 0; i < runs; ++i) {
            starts.push_back(launcherSeconds(args(0)));
            plays.push_back(launcherSeconds(args(kFrames)));
            if (starts.back() < 0 || plays.back() < 0) {
                state.SkipWithError("the launcher failed");
                return;
            }
        }
        start = median(starts);
        run = median(plays);
        state.SetIterationTime(std::max(0.0, run - start));
    }
    const double beyondMs = std::max(1e-3, (run - start) * 1000);
    state.counters["start_ms"] = start * 1000;
    state.counters["run_ms"] = run * 1000;
    state.counters["play_ms"] = beyondMs;
    state.counters["real_time_x"] = 180000.0 / beyondMs;
    state.counters["level_frames"] = double(rec.levelFrames);
    state.counters["level"] = double(id);
}

// A late level that the recorded person plays for three minutes, and a two-chain level (won
// sooner; its result screens follow).
BENCHMARK(ThreeMinutesInProcess)->Arg(0)->Arg(1262)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ThreeMinutesLauncher)->Arg(0)->Arg(1262)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
