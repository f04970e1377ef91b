// The level select's memory as a player meets it: the loading screen with all its preloads done
// (the sheet and the map pages the level select opens on; no realm background waits for its
// level), the home screen, then the level select drawn by SDL's software renderer while the strip
// is scrolled from one end to the other, so that every page is uploaded as the view nears it and
// let go as it leaves. Prints the map pages' texture memory (pixels kept plus uploaded copies) at
// its most while scrolling and the process's peak resident memory (VmHWM), the figures to keep at
// most 12 MB and 120 MB: a figure over its limit fails the program (exit status 1). Then a late
// two-chain level opens over the level select, as its button opens it, and plays some seconds: every
// cached texture and the resident memory (VmRSS) then.
//   ORBELA_BENCH_KEEP_PIXELS=1  keeps the pixels after upload, as the headless build does (a window
//                               drops them once uploaded)
//   ORBELA_BENCH_LEVEL=1679     the level opened over the level select
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/HeadlessSurface.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/SheetArchive.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/ListView.h"
#include "game/data/swCsvMgr.h"
#include "game/profile/PlayerInfo.h"
#include "engine/render/MediaCaches.h"
#include "game/host/LoginScene.h"
#include "game/play/GameScene.h"
#include "game/screens/MainScene.h"
#include "game/screens/UILoadingScene.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// Peak resident set of this process so far, in bytes (0 when /proc cannot tell).
std::size_t statusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    const std::size_t n = std::char_traits<char>::length(key);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::size_t(std::strtoull(line.c_str() + n, nullptr, 10)) * 1024;
    return 0;
}
std::size_t peakResident() { return statusBytes("VmHWM:"); }

std::string pageName(int i) { return "temp/scetion" + std::to_string(i) + ".jpg"; }

// All 36 pages held at once are 31.6 MB; those near the view about 8.
constexpr double kPagesLimitMB = 12;
constexpr double kPeakLimitMB = 120;
// A figure over its limit fails the program, not only its line.
bool overLimit = false;

void checkLimit(benchmark::State& state, const char* what, double mb, double limitMB) {
    if (mb <= limitMB) return;
    std::printf("OVER THE LIMIT: %s %.1f MB > %.0f MB\n", what, mb, limitMB);
    overLimit = true;
    state.SkipWithError((std::string(what) + " over its limit").c_str());
}

void LevelSelectMemory(benchmark::State& state) {
    const std::filesystem::path root(ORBELA_ASSET_ROOT);
    if (!std::filesystem::exists(root / "temp/scetion1.jpg") || !std::filesystem::exists(root / "Ui/game.plist")) {
        state.SkipWithError("the runtime tree is not built");
        return;
    }
    const bool keepPixels = std::getenv("ORBELA_BENCH_KEEP_PIXELS") != nullptr;
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    d->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
    d->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
    d->setFrameSize(1280, 720);
    d->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
    // The tables load once per process, from the tree just named; a second load would only repeat them.
    swCsvMgr* tables = swCsvMgr::getInstance();
    if (!tables->GetCsvSection()->GetByID(1001)) {
        state.SkipWithError("the level table did not load from the runtime tree");
        return;
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orbela_bench_levelselect";
    std::filesystem::create_directories(dir);
    auto store = std::make_unique<eng::KeyValueStore>((dir / "profile.db").string());
    PlayerInfo::Services services;
    services.store = store.get();
    services.levels = swCsvMgr::getInstance()->GetCsvLevel();
    services.clock = [] { return std::time(nullptr); };
    PlayerInfo::setInstance(new PlayerInfo(services));
    PlayerInfo::getInstance()->init();

    auto surface = eng::HeadlessSurface::create(1280, 720);
    if (!surface) {
        state.SkipWithError("no software renderer");
        return;
    }
    surface->getRenderer().setReleasePixelsAfterUpload(!keepPixels);

    double openMs = 0;
    std::size_t pagesBytes = 0, cacheBytes = 0, pagesPeak = 0, levelTextures = 0, levelResident = 0;
    int pagePixelsW = 0, pagePixelsH = 0;
    for (auto _ : state) {
        // The loading screen's own preloads, every one finished; then the home screen at the root.
        eng::TextureCache* cache = d->getTextureCache();
        d->runWithScene(UILoadingScene::create());
        eng::Stepper stepper;
        // The sheet on the first frame, the rest of the preloads on the next.
        stepper.step(3);
        cache->waitForAsyncLoads();
        eng::Scene* home = LoginScene::createScene();
        d->replaceScene(home ? home : eng::Scene::create());
        stepper.step(2);

        const auto t0 = std::chrono::steady_clock::now();
        d->pushScene(MainScene::createScene());
        stepper.step(1);
        openMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        auto* select = dynamic_cast<MainScene*>(d->getRunningScene()->getChildByName("MainScene"));
        if (!select || !select->list()) {
            state.SkipWithError("the level select did not open");
            break;
        }
        // Scroll through the whole strip, drawing every frame, so that every page is uploaded.
        d->setRenderer(&surface->getRenderer());
        for (int pct = 0; pct <= 100; ++pct) {
            select->list()->jumpToPercentHorizontal(float(pct));
            stepper.step(1);
            std::size_t pages = 0;
            for (int i = 1; i <= MainScene::kPages; ++i)
                if (eng::Texture* t = cache->getTextureForKey(pageName(i))) pages += t->getMemoryBytes();
            pagesPeak = std::max(pagesPeak, pages);
        }
        d->setRenderer(nullptr);
        pagesBytes = 0;
        for (int i = 1; i <= MainScene::kPages; ++i)
            if (eng::Texture* t = cache->getTextureForKey(pageName(i))) {
                pagesBytes += t->getMemoryBytes();
                pagePixelsW = t->getPixelsWide();
                pagePixelsH = t->getPixelsHigh();
            }
        cacheBytes = cache->getMemoryBytes();

        // The level over the level select, drawn, as its button opens it.
        const char* levelEnv = std::getenv("ORBELA_BENCH_LEVEL");
        const int levelId = levelEnv && *levelEnv ? std::atoi(levelEnv) : 1679;
        eng::Scene* level = GameScene::createScene(levelId);
        if (!level) {
            state.SkipWithError("the level did not open");
            break;
        }
        d->pushScene(level);
        d->setRenderer(&surface->getRenderer());
        stepper.step(2);
        d->setRenderer(nullptr);
        stepper.step(300);
        d->setRenderer(&surface->getRenderer());
        stepper.step(1);
        d->setRenderer(nullptr);
        levelTextures = d->getMediaCaches()->textureBytes();
        levelResident = statusBytes("VmRSS:");
        std::printf("level %d over the level select: textures %.1f MB, resident %.1f MB\n", levelId,
                    double(levelTextures) / kMB, double(levelResident) / kMB);
        for (const auto& [name, bytes] : cache->getMemoryByTexture())
            if (bytes >= 64 * 1024) std::printf("  %8.2f MB  %s\n", double(bytes) / kMB, name.c_str());
        std::printf("  %8.2f MB  texts (%zu)\n", d->getMediaCaches()->font.getMemoryBytes() / kMB,
                    d->getMediaCaches()->font.getCachedTextCount());
    }
    const std::size_t peak = peakResident();
    state.counters["pages_texture_MB"] = double(pagesPeak) / kMB;
    state.counters["all_textures_MB"] = double(cacheBytes) / kMB;
    state.counters["peak_resident_MB"] = double(peak) / kMB;
    state.counters["open_ms"] = openMs;
    state.counters["level_textures_MB"] = double(levelTextures) / kMB;
    state.counters["level_resident_MB"] = double(levelResident) / kMB;
    std::printf("map pages: %d of %dx%d pixels shown at 1280x720, pixels %s after upload\n", MainScene::kPages,
                pagePixelsW, pagePixelsH, keepPixels ? "kept" : "dropped");
    std::printf("map pages' texture memory: %.1f MB at most while scrolling, %.1f MB at the end (limit %.0f MB)\n",
                double(pagesPeak) / kMB, double(pagesBytes) / kMB, kPagesLimitMB);
    std::printf("every cached texture: %.1f MB\n", double(cacheBytes) / kMB);
    std::printf("peak resident memory: %.1f MB (limit %.0f MB)\n", double(peak) / kMB, kPeakLimitMB);
    checkLimit(state, "map pages' texture memory", double(pagesPeak) / kMB, kPagesLimitMB);
    checkLimit(state, "peak resident memory", double(peak) / kMB, kPeakLimitMB);
    d->reset();
    PlayerInfo::setInstance(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(LevelSelectMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return overLimit ? 1 : 0;
}
