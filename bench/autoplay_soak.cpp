// Frame cost over whole played levels: the automatic player plays a shipped level from its first
// frame to its end; per_frame is the time per frame, frames the frames per level, won the share won.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/Director.h"
#include "engine/testing/Stepper.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

namespace {

void PlayWholeLevel(benchmark::State& state) {
    std::string error;
    if (!prepareShippedLevels(ORBELA_ASSET_ROOT, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int id = static_cast<int>(state.range(0));
    long frames = 0;
    int won = 0;
    for (auto _ : state) {
        // Opening the level (sheet, animations, layouts) is not a frame's cost.
        state.PauseTiming();
        GameScene* level = openShippedLevel(id, 3);
        state.ResumeTiming();
        if (!level) {
            state.SkipWithError("level did not open");
            return;
        }
        eng::Stepper stepper;
        const AutoplayResult r = AutoPlayer(stepper).play(level);
        frames += r.frames;
        won += r.won ? 1 : 0;
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["won"] = benchmark::Counter(double(won), benchmark::Counter::kAvgIterations);
    state.counters["per_frame"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    eng::Director::getInstance()->reset();
}
// An early one-chain level, a two-chain one and a late one.
BENCHMARK(PlayWholeLevel)->Arg(1001)->Arg(1121)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
