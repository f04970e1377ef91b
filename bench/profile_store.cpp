// What a profile change costs: every set is a committed, synced transaction.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "game/data/swCsvAchievement.h"
#include "game/data/swCsvLevel.h"
#include "game/profile/PlayerInfo.h"

namespace {

// Times single profile operations against a real database file in a temporary folder of its own.
// Two benchmarks go straight to the key-value store with one integer, and two go through the
// player profile, which is handed the store and the tables as pointers. In each, the store lives
// in an inner scope, so it is closed before its file or folder is deleted.
std::string freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbela-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs the string's own writable
    // buffer.
    return mkdtemp(pattern.data());
}

void BM_StoreSetInteger(benchmark::State& state) {
    std::string dir = freshFolder();
    {
        eng::KeyValueStore store(dir + "/profile.db");
        int i = 0;
        // The value grows each round, so no set repeats what is already stored.
        for (auto _ : state) benchmark::DoNotOptimize(store.setIntegerForKey("save_gold", ++i));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreSetInteger);

void BM_StoreGetInteger(benchmark::State& state) {
    std::string dir = freshFolder();
    {
        eng::KeyValueStore store(dir + "/profile.db");
        store.setIntegerForKey("save_gold", 500);
        for (auto _ : state) benchmark::DoNotOptimize(store.getIntegerForKey("save_gold", 0));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreGetInteger);

// A won level writes its score: the whole "map" text of 680 records is rewritten.
void BM_ProfileSetMapScore(benchmark::State& state) {
    std::string dir = freshFolder();
    {
        eng::KeyValueStore store(dir + "/profile.db");
        swCsvLevel levels;
        swCsvAchievement achievements;
        PlayerInfo::Services services;
        services.store = &store;
        services.levels = &levels;
        services.achievements = &achievements;
        // Declared after the store and tables it is given pointers to, so it is destroyed before
        // them.
        PlayerInfo profile(services);
        profile.init();
        int score = 100;
        // The remainder is 0 to 679, which keeps the ids within 1001 to 1680: 679 gives 1680 and
        // 680 wraps to 1001.
        for (auto _ : state) profile.setMapScore(1001 + score % 680, ++score);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProfileSetMapScore);

// The home screen's first init on a fresh install.
void BM_ProfileFirstInit(benchmark::State& state) {
    std::string dir = freshFolder();
    swCsvLevel levels;
    swCsvAchievement achievements;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new file name each round means init never finds a profile saved by an earlier round.
        std::string path = dir + "/p" + std::to_string(round++) + ".db";
        {
            eng::KeyValueStore store(path);
            PlayerInfo::Services services;
            services.store = &store;
            services.levels = &levels;
            services.achievements = &achievements;
            PlayerInfo profile(services);
            // Only init is timed; opening the store, closing it and deleting the file fall in the
            // paused stretches.
            state.ResumeTiming();
            profile.init();
            state.PauseTiming();
        }
        std::filesystem::remove(path);
        // The timer has to be running again here, because the next round begins by pausing it.
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProfileFirstInit)->Unit(benchmark::kMillisecond);

}  // namespace
