// Heap growth over many levels in one process: the automatic player plays level after level (each
// up to a bounded number of frames, through its end dialog when it ends sooner) and the heap in use
// is read after each one. The first levels fill the caches (sheet, recoloured balls, layouts,
// particles); from then on nothing may grow per level.
//   ORBELA_HEAP_LEVELS=200   levels played (the first ids of the table, wrapping around)
//   ORBELA_HEAP_FRAMES=1800  frames a level may run at most
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutCache.h"
#include "engine/testing/Stepper.h"
#include "game/play/GameScene.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/ShippedLevels.h"

namespace {

double heapMb() {
    struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

void HeapOverManyLevels(benchmark::State& state) {
    std::string error;
    if (!prepareShippedLevels(ORBELA_ASSET_ROOT, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<int> ids = shippedLevelIds();
    const int levels = envInt("ORBELA_HEAP_LEVELS", 200);
    const long frames = envInt("ORBELA_HEAP_FRAMES", 1800);
    constexpr int kWarmLevels = 20;  // every design's media seen once or more
    eng::Director* d = eng::Director::getInstance();
    std::vector<double> heap;
    for (auto _ : state) {
        heap.clear();
        for (int i = 0; i < levels; ++i) {
            const int id = ids[std::size_t(i) % ids.size()];
            GameScene* level = openShippedLevel(id, 5);
            if (!level) {
                state.SkipWithError("a level did not open");
                return;
            }
            eng::Stepper stepper;
            AutoPlayer(stepper).play(level, frames);
            stepper.step(120);  // the end dialog, when there is one
            d->resetKeepingMedia();
            heap.push_back(heapMb());
            eng::MediaCaches* m = d->getMediaCaches();
            if (std::getenv("ORBELA_HEAP_DETAIL"))
                std::printf("level %d heap %.2f tex %.2f MB (%zu) texts %zu %.2f MB frames %zu layouts %zu\n", id, heap.back(),
                            m->textureBytes() / 1048576.0, m->textures.getTextureCount(), m->font.getCachedTextCount(),
                            m->font.getMemoryBytes() / 1048576.0, m->frames.getSpriteFrameCount(), d->getLayoutCache()->size());
            if (std::getenv("ORBELA_HEAP_DETAIL") && (i + 1 == kWarmLevels || i + 1 == levels))
                for (const auto& [name, bytes] : m->textures.getMemoryByTexture())
                    std::printf("    %8.2f MB  %s\n", bytes / 1048576.0, name.c_str());
        }
    }
    const double warm = heap.size() > kWarmLevels ? heap[kWarmLevels - 1] : heap.front();
    double most = 0;
    for (std::size_t i = kWarmLevels; i < heap.size(); ++i) most = std::max(most, heap[i]);
    std::printf("heap after level %d: %.2f MB; after level %zu: %.2f MB; most after warm-up: %.2f MB\n", kWarmLevels,
                warm, heap.size(), heap.back(), most);
    for (std::size_t i = 0; i < heap.size(); i += 20) std::printf("  after level %3zu: %.2f MB\n", i + 1, heap[i]);
    state.counters["levels"] = double(heap.size());
    state.counters["heap_warm_MB"] = warm;
    state.counters["heap_end_MB"] = heap.back();
    state.counters["growth_MB"] = heap.back() - warm;
    state.counters["texture_MB"] = d->getMediaCaches()->textureBytes() / (1024.0 * 1024.0);
    d->reset();
}
BENCHMARK(HeapOverManyLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
