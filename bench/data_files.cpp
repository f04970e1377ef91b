// Cost of reading the game's data: the four tables at start-up and a chain's path at level start.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "game/chain/PathFile.h"
#include "game/data/swCsvMgr.h"

namespace {

// A section table as large as the shipped one: 680 levels, every column filled.
std::string sectionTable(int rows) {
    std::string csv = "id,page,...\nint,int,...\n";
    for (int i = 0; i < rows; ++i) {
        // Row 0 becomes id 1001 on page 1, row 20 opens page 2, and the path names repeat after 40
        // rows.
        csv += std::to_string(1001 + i) + "," + std::to_string(1 + i / 20) +
               ",btn.png,120.5|330,path/l" + std::to_string(i % 40) + "a.dat|path/l" + std::to_string(i % 40) +
               "b.xml,320|60|960|60,temp/pass1_bk.jpg,,80,15,1.25,3,10,10,10,10,10,10,10,5,5,5,6,Ui/lap1.csb,1,0,level_" +
               std::to_string(i + 1) + "\n";
    }
    return csv;
}

void BM_LoadTables(benchmark::State& state) {
    const std::string section = sectionTable(static_cast<int>(state.range(0)));
    const std::string small = "h\nh\n1,100,10\n2,200,20\n";
    // Log lines are swallowed while the tables load, so that writing them is not timed; the null
    // sink after the loop ends this.
    eng::setLogSink([](const std::string&) {});
    for (auto _ : state) {
        // A new manager each round makes the tables load again. The reader serves them from
        // memory, which keeps the disk out of the timing.
        swCsvMgr mgr([&](const std::string& path, bool& ok) {
            ok = true;
            const std::string& text = path == "csv/section.csv" ? section : small;
            return std::vector<uint8_t>(text.begin(), text.end());
        });
        benchmark::DoNotOptimize(mgr.GetCsvSection()->GetByID(1001));
    }
    eng::setLogSink(nullptr);
    // Items are section rows; the two rows of each small table are not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTables)->Arg(680)->Arg(2720);

PathData spiral(int steps) {
    PathData path;
    path.hasMapData = true;
    for (int i = 0; i < steps; ++i) {
        // The radius is 30 * t around (640, 360): step 100 has t = 1 and lies 30 points out. The
        // direction is the unit vector pointing away from the centre.
        float t = 0.01f * static_cast<float>(i);
        path.steps.push_back({{640 + 3 * t * std::cos(t) * 10, 360 + 3 * t * std::sin(t) * 10},
                              {std::cos(t), std::sin(t)}});
    }
    for (int k = 0; k < 3; ++k) {
        OverlapInfo lap{"temp/lap.png", {640, 360}, 0, 0, {}};
        // The laps cover steps 0-79, 300-379 and 600-679, so the path needs at least 680 steps for
        // these indices to exist.
        for (int s = 0; s < 80; ++s) lap.coveredSteps.push_back(k * 300 + s);
        path.overlaps.push_back(lap);
    }
    return path;
}

void BM_ReadBinaryPath(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    std::string error;
    writePathBinary(spiral(static_cast<int>(state.range(0))), bytes, error);
    for (auto _ : state) {
        // An empty PathData each time keeps the steps of one read from piling onto the next; its
        // allocations are part of the measured cost.
        PathData path;
        benchmark::DoNotOptimize(readPathBinary(bytes.data(), bytes.size(), path, error));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadBinaryPath)->Arg(2000)->Arg(8000);

void BM_ReadXmlPath(benchmark::State& state) {
    // Same spiral and sizes as the binary benchmark, written once outside the loop, so the two
    // items-per-second figures compare directly.
    const std::string xml = writePathXml(spiral(static_cast<int>(state.range(0))));
    std::string error;
    for (auto _ : state) {
        PathData path;
        benchmark::DoNotOptimize(readPathXml(xml, path, error));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadXmlPath)->Arg(2000)->Arg(8000);

}  // namespace
