// Whole levels as a phone would draw them: the automatic player plays a sample of the shipped levels
// one after another in one process, each frame built into batches by a renderer that counts them.
// Per level: draw calls per frame of play (median, 95th percentile, maximum), the longest frame
// (logic plus building the triangles; the first lightning and the win dialog's opening included),
// texture memory and the time to open it after the last one.
//   ORBELA_BENCH_LEVELS="1001,1121"  plays those levels; "every:N" every N-th level (default 30)
//   ORBELA_BENCH_BATCHES=N            prints the batches of the busiest frame of each level and of its
//                                     N-th frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/MediaCaches.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/Stepper.h"
#include "game/chain/GameLine.h"
#include "game/play/GameScene.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

namespace {

// Stands in for an uploaded copy: the bytes a phone's driver would hold.
class CountedDeviceTexture : public eng::DeviceTexture {
public:
    explicit CountedDeviceTexture(std::size_t bytes) : bytes_(bytes) {}
    std::size_t getBytes() const override { return bytes_; }

private:
    std::size_t bytes_;
};

// Builds the batches a backend would get, "uploads" each texture once, keeps each frame's counts.
class CountingRenderer : public eng::Renderer {
public:
    int getPixelsWide() const override { return 1280; }
    int getPixelsHigh() const override { return 720; }
    std::vector<eng::FrameStats> frames;
    bool recordBatches = false;
    std::vector<std::string> batches, busiest, chosen;
    std::size_t chosenFrame = 0;
    // The director's time of the frame before each one drawn: logic plus building the batches.
    std::vector<double> frameMs;
    void beginFrame() override {
        frameMs.push_back(eng::Director::getInstance()->getLastFrameSeconds() * 1000);
        Renderer::beginFrame();
    }

protected:
    void deviceClear(eng::Color4B) override {}
    void deviceSetClip(const eng::PixelRect*) override {}
    void deviceDrawGeometry(eng::Texture* t, eng::BlendMode mode, const eng::Vertex* v, int n, const int*,
                            int indices) override {
        benchmark::DoNotOptimize(v);
        if (t && !t->getDeviceTexture()) {
            t->setDeviceTexture(std::make_unique<CountedDeviceTexture>(std::size_t(t->getPixelsWide()) *
                                                                       t->getPixelsHigh() * 4));
            t->takeDirtyRect();
        }
        if (t) {
            t->takePatches();
            t->takeDirtyRect();
            // As a phone's renderer: the pixels of file pictures go once uploaded, and those of a
            // picture marked releasable later (the sheet) at its next draw.
            if (isReleasingPixelsAfterUpload() && t->isPixelsReleasable() && t->hasPixels()) t->releasePixels();
        }
        if (recordBatches)
            batches.push_back((t ? t->getName() : std::string("(flat)")) + " mode " + std::to_string(int(mode)) +
                              " triangles " + std::to_string(indices / 3));
        (void)n;
    }
    void devicePresent() override {
        frames.push_back(getFrameStats());
        if (recordBatches && batches.size() >= busiest.size()) busiest = batches;
        if (recordBatches && frames.size() == chosenFrame) chosen = batches;
        batches.clear();
    }
};

std::vector<int> sampleLevels() {
    std::vector<int> all = shippedLevelIds();
    const char* env = std::getenv("ORBELA_BENCH_LEVELS");
    std::string sample = env && *env ? env : "every:30";
    std::vector<int> out;
    if (sample.rfind("every:", 0) == 0) {
        const int step = std::max(1, std::atoi(sample.c_str() + 6));
        for (std::size_t i = 0; i < all.size(); i += step) out.push_back(all[i]);
        if (!all.empty() && out.back() != all.back()) out.push_back(all.back());
        return out;
    }
    std::stringstream in(sample);
    for (std::string item; std::getline(in, item, ',');)
        if (int id = std::atoi(item.c_str())) out.push_back(id);
    return out;
}

int percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t k = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[k];
}

struct LevelFigures {
    int id = 0;
    std::size_t chains = 0;
    long frames = 0;
    bool won = false;
    int medianCalls = 0, p95Calls = 0, maxCalls = 0;
    double longestMs = 0;
    long longestAt = 0;
    double openMs = 0;
    double textureMb = 0;
};

void PlaySampledLevels(benchmark::State& state) {
    std::string error;
    if (!prepareShippedLevels(ORBELA_ASSET_ROOT, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<int> ids = sampleLevels();
    const char* batchesEnv = std::getenv("ORBELA_BENCH_BATCHES");
    const bool showBatches = batchesEnv != nullptr;
    eng::Director* d = eng::Director::getInstance();
    std::vector<LevelFigures> all;
    std::vector<int> callsOverAll;
    for (auto _ : state) {
        all.clear();
        callsOverAll.clear();
        for (int id : ids) {
            CountingRenderer renderer;
            renderer.setReleasePixelsAfterUpload(true);
            renderer.recordBatches = showBatches;
            if (showBatches) renderer.chosenFrame = std::size_t(std::atol(batchesEnv));
            LevelFigures f;
            f.id = id;
            const auto t0 = std::chrono::steady_clock::now();
            GameScene* level = openShippedLevel(id, 3);
            f.openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (!level) {
                std::printf("level %d did not open\n", id);
                continue;
            }
            f.chains = level->lines.size();
            d->setRenderer(&renderer);
            eng::Stepper stepper;
            const AutoplayResult r = AutoPlayer(stepper).play(level, 60L * 60 * 6);
            // The end: the win sweep, then the dialog opening and its first seconds.
            stepper.step(240);
            std::vector<double>& frameMs = renderer.frameMs;
            frameMs.push_back(d->getLastFrameSeconds() * 1000);
            frameMs.erase(frameMs.begin());  // the level's opening frame, timed by openMs
            f.frames = r.frames;
            f.won = r.won;
            std::vector<int> calls;
            for (std::size_t i = 0; i < renderer.frames.size() && i < std::size_t(r.frames); ++i)
                calls.push_back(renderer.frames[i].drawCalls);
            f.medianCalls = percentile(calls, 0.5);
            f.p95Calls = percentile(calls, 0.95);
            f.maxCalls = calls.empty() ? 0 : *std::max_element(calls.begin(), calls.end());
            callsOverAll.insert(callsOverAll.end(), calls.begin(), calls.end());
            for (std::size_t i = 0; i < frameMs.size(); ++i)
                if (frameMs[i] > f.longestMs) {
                    f.longestMs = frameMs[i];
                    f.longestAt = long(i) + 1;
                }
            f.textureMb = d->getMediaCaches()->textureBytes() / (1024.0 * 1024.0);
            all.push_back(f);
            if (showBatches) {
                std::printf("level %d: busiest frame's %zu batches\n", id, renderer.busiest.size());
                for (const auto& b : renderer.busiest) std::printf("    %s\n", b.c_str());
                std::printf("level %d: frame %zu's %zu batches\n", id, renderer.chosenFrame, renderer.chosen.size());
                for (const auto& b : renderer.chosen) std::printf("    %s\n", b.c_str());
            }
            d->setRenderer(nullptr);
        }
    }
    std::printf("%6s %6s %6s %4s %6s %4s %4s %9s %7s %8s %8s\n", "level", "chains", "frames", "won", "calls",
                "p95", "max", "longest", "at", "tex MB", "open ms");
    double worstMs = 0, worstTex = 0, worstOpen = 0, openAfter = 0;
    int worstMax = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LevelFigures& f = all[i];
        std::printf("%6d %6zu %6ld %4s %6d %4d %4d %7.2fms %7ld %8.1f %8.1f\n", f.id, f.chains, f.frames,
                    f.won ? "yes" : "no", f.medianCalls, f.p95Calls, f.maxCalls, f.longestMs, f.longestAt,
                    f.textureMb, f.openMs);
        worstMs = std::max(worstMs, f.longestMs);
        worstTex = std::max(worstTex, f.textureMb);
        worstMax = std::max(worstMax, f.maxCalls);
        if (i > 0) {
            worstOpen = std::max(worstOpen, f.openMs);
            openAfter += f.openMs;
        }
    }
    state.counters["levels"] = double(all.size());
    eng::MediaCaches* media = d->getMediaCaches();
    if (auto* recolour = dynamic_cast<eng::RecolourProgram*>(media->programs.getProgram(eng::RecolourProgram::kName))) {
        state.counters["recolour_cells"] = double(recolour->getCellCount());
        state.counters["recolour_pages"] = double(recolour->getOverflowPageCount());
        state.counters["recolour_band_MB"] = recolour->getBandBytes() / (1024.0 * 1024.0);
    }
    if (eng::Texture* sheet = d->getSpriteFrameCache()->getLevelSheet()) {
        // The lasting pictures and cells from the top, the last level's gates and covers at the bottom.
        state.counters["band_rows_lasting"] = sheet->getBandRowsUsed();
        state.counters["band_rows_level"] = sheet->getLevelShelfHeight();
    }
    state.counters["textures"] = double(media->textures.getTextureCount());
    std::printf("texture memory after the last level:\n");
    for (const auto& [name, bytes] : media->textures.getMemoryByTexture())
        std::printf("  %8.2f MB  %s\n", bytes / (1024.0 * 1024.0), name.c_str());
    state.counters["texts"] = double(media->font.getCachedTextCount());
    state.counters["text_MB"] = media->font.getMemoryBytes() / (1024.0 * 1024.0);
    state.counters["calls_median"] = percentile(callsOverAll, 0.5);
    state.counters["calls_p95"] = percentile(callsOverAll, 0.95);
    state.counters["calls_max"] = worstMax;
    state.counters["longest_ms"] = worstMs;
    state.counters["texture_MB_max"] = worstTex;
    state.counters["open_after_ms_max"] = worstOpen;
    state.counters["open_after_ms_mean"] = all.size() > 1 ? openAfter / double(all.size() - 1) : 0;
    d->reset();
}
BENCHMARK(PlaySampledLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
