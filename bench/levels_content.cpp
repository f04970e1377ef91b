// Cost of the shipped level content: reading the four tables from the runtime tree, and reading a
// level's path files in each of the two formats (the biggest design, and all of them).
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/chain/PathFile.h"
#include "game/data/swCsvMgr.h"

namespace {

eng::FileUtils& files() {
    static eng::FileUtils f = [] {
        eng::FileUtils u;
        u.setAssetRoot(ORBELA_ASSET_ROOT);
        return u;
    }();
    return f;
}

std::vector<uint8_t> read(const std::string& name, bool& ok) { return files().getDataFromFile(name, &ok); }

// Every path file stem the level table names, e.g. "path/d06_1".
std::vector<std::string> shippedStems() {
    swCsvMgr mgr(read);
    std::set<std::string> stems;
    for (const auto& [id, r] : mgr.GetCsvSection()->GetAll())
        for (const std::string& f : r->lineFiles) stems.insert(f.substr(0, f.find('.')));
    return {stems.begin(), stems.end()};
}

void BM_LoadShippedTables(benchmark::State& state) {
    for (auto _ : state) {
        swCsvMgr mgr(read);
        benchmark::DoNotOptimize(mgr.GetCsvSection()->GetByID(1680));
    }
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMillisecond);

// Arg 0: binary, 1: property list. The bytes are read once; the loop times the parse.
void BM_ReadLargestShippedPath(benchmark::State& state) {
    const std::string name = std::string("path/d06_1") + (state.range(0) ? ".xml" : ".dat");
    bool ok = false;
    std::vector<uint8_t> bytes = read(name, ok);
    if (!ok) {
        state.SkipWithError("no runtime tree");
        return;
    }
    for (auto _ : state) {
        PathData data;
        benchmark::DoNotOptimize(loadPathFile(name, bytes, ok, data));
        benchmark::DoNotOptimize(data.steps.data());
    }
    state.SetLabel(name);
}
BENCHMARK(BM_ReadLargestShippedPath)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadEveryShippedPath(benchmark::State& state) {
    const char* ext = state.range(0) ? ".xml" : ".dat";
    std::vector<std::pair<std::string, std::vector<uint8_t>>> all;
    for (const std::string& stem : shippedStems()) {
        bool ok = false;
        all.emplace_back(stem + ext, read(stem + ext, ok));
    }
    if (all.empty()) {
        state.SkipWithError("no runtime tree");
        return;
    }
    for (auto _ : state)
        for (const auto& [name, bytes] : all) {
            PathData data;
            benchmark::DoNotOptimize(loadPathFile(name, bytes, true, data));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_ReadEveryShippedPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
