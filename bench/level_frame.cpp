// Frame cost of a whole level: two chains of 100 balls pushing, ten shots in flight, the aim line,
// the score count-up and combo badges running. The game logic of a frame (every job and action) and
// the building of the frame's triangles (the scene walked into batches) are measured apart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimationDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/chain/PathFile.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBallsPerChain = 100;
constexpr int kShots = 10;

// Builds batches like a real backend and hands them nowhere.
class NullDeviceRenderer : public eng::Renderer {
public:
    int getPixelsWide() const override { return 1280; }
    int getPixelsHigh() const override { return 720; }

protected:
    void deviceClear(eng::Color4B) override {}
    void deviceSetClip(const eng::PixelRect*) override {}
    void deviceDrawGeometry(eng::Texture*, eng::BlendMode, const eng::Vertex* v, int n, const int*, int) override {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(n);
    }
    void devicePresent() override {}
};

// Rows from left to right and back, joined by half circles, sampled 2 points apart.
std::vector<uint8_t> serpentine(float top, int rows, float gap) {
    PathData path;
    path.hasMapData = true;
    const float left = 60, right = 1220, r = gap / 2;
    auto add = [&](eng::Vec2 p, eng::Vec2 d) { path.steps.push_back({p, d}); };
    for (int row = 0; row < rows; ++row) {
        const float y = top - row * gap;
        const bool rightward = row % 2 == 0;
        for (float s = 0; s < right - left; s += 2)
            add({rightward ? left + s : right - s, y}, {rightward ? 1.0f : -1.0f, 0});
        if (row + 1 == rows) break;
        // The turn: a half circle below the row's end.
        const eng::Vec2 c(rightward ? right : left, y - r);
        const int n = static_cast<int>(3.14159265f * r / 2);
        for (int i = 0; i < n; ++i) {
            const float a = 3.14159265f * i / n;
            const float side = rightward ? 1.0f : -1.0f;
            add(c + eng::Vec2(side * std::sin(a), std::cos(a)) * r, eng::Vec2(side * std::cos(a), -std::sin(a)));
        }
    }
    std::vector<uint8_t> out;
    std::string error;
    writePathBinary(path, out, error);
    return out;
}

std::string writeFixtures() {
    const std::string dir = (std::filesystem::temp_directory_path() / "orbela_bench_level").string();
    std::filesystem::create_directories(dir + "/bench");
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
    };
    put("bench/upper.dat", serpentine(690, 5, 50));
    put("bench/lower.dat", serpentine(430, 5, 50));
    return dir;
}

int addBenchLevel() {
    // id, page, button, button pos, paths, shooter, background, text, balls, roll-in, speed, specials,
    // ten weights, colours, overlay, split, slot, event.
    const std::vector<std::string> row = {
        "9901", "1", "", "0|0", "bench/upper.dat|bench/lower.dat", "640|60", "temp/pass1_bk.jpg", "",
        "400", "10", "12", "0", "2", "3", "4", "2", "1", "0", "0", "0", "0", "0", "5", "", "0", "0", "bench"};
    swCsvMgr::getInstance()->GetCsvSection()->SetData(row);
    return 9901;
}

struct Bench {
    eng::Director* director = nullptr;
    eng::Scene* scene = nullptr;
    GameScene* level = nullptr;
    int frame = 0;

    bool open() {
        director = eng::Director::getInstance();
        director->reset();
        orbela::testing::reseedRandomEngine(99);
        director->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
        director->getFileUtils()->addSearchPath(writeFixtures(), true);
#ifdef ORBELA_SHEET_KEY
        director->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
#endif
        if (director->getFileUtils()->isFileExist("Ui/game.plist"))
            director->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist");
        for (const char* file : {"FrameAnimation/roll/roll.csb", "FrameAnimation/specialeffect/specialeffect.ExportJson",
                                 "FrameAnimation/baozha/baozha.ExportJson"})
            director->getAnimationDataManager()->addAnimationFile(file);
        // The ball colours come from the profile, as in the game: without it every ball is white.
        PlayerInfo::getInstance()->init();

        static const int id = addBenchLevel();
        scene = GameScene::createScene(id);
        if (!scene) return false;
        director->runWithScene(scene);
        level = dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
        for (int i = 0; i < 400 && level->playState != PlayState::Rolling; ++i) director->mainLoop(kFrame);
        if (level->playState != PlayState::Rolling) return false;
        fillChains();
        level->subLineEffect();
        return true;
    }

    // Each chain holds exactly its hundred touching balls, five of them with an effect.
    void fillChains() {
        for (GameLine* line : level->lines) {
            for (const auto& b : line->balls) b->removeFromParent();
            line->balls.clear();
            for (int i = 0; i < kBallsPerChain; ++i) {
                Ball* b = Ball::create(1 + i % 5, 0, i % 20 == 0 ? EFFECT_AIM : EFFECT_NONE, true);
                line->addChild(b, 500);
                line->balls.emplace_back(b);
                b->setStep(200 + 25 * (kBallsPerChain - 1 - i), true);
                b->setSpecialRoll(true);
            }
            line->dealt = line->ballCount;  // no more dealing: the chain only pushes
        }
    }

    // Ten balls fly down from under the chains, away from them; the ones gone are replaced.
    void keepShotsFlying() {
        while (level->shotBalls.size() < kShots) {
            Ball* b = Ball::create(1 + frame % 5, 0, EFFECT_NONE, false);
            const float x = 200.0f + 90.0f * static_cast<float>(level->shotBalls.size());
            b->setPosition(level->playField->convertToNodeSpace(eng::Vec2(x, 140)));
            level->playField->addChild(b);
            level->shotBalls.push_back(Shoot_ball{b, 0.1f, -1.0f});
        }
        if (!level->isScheduled("updataShootBall"))
            level->schedule([this](float dt) { level->updataShootBall(dt); }, 0, "updataShootBall");
    }

    void effects() {
        level->addScore(10);
        if (frame % 30 == 0) {
            level->addCombo({});
            level->addCombo({});
        }
        if (frame % 120 == 0) level->sublineTimer = 0;  // the aim line stays up
        Emitter* e = level->emitters[0];
        e->setEmitterDirection(eng::Vec2(std::sin(frame * 0.01f), 1).normalized());
        e->updataSubLine();
    }
};

void BM_LevelLogic(benchmark::State& state) {
    Bench bench;
    if (!bench.open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    bench.director->setRenderer(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        bench.keepShotsFlying();
        state.ResumeTiming();
        bench.effects();
        bench.director->mainLoop(kFrame);
        ++bench.frame;
    }
    int balls = 0;
    for (GameLine* line : bench.level->lines) balls += static_cast<int>(line->balls.size());
    state.counters["balls"] = balls;
    state.counters["shots"] = static_cast<double>(bench.level->shotBalls.size());
    state.counters["rolling"] = bench.level->playState == PlayState::Rolling;
    bench.director->reset();
}
// A fixed count keeps the chains short of their ends: the frames measured are frames of play.
BENCHMARK(BM_LevelLogic)->Iterations(1200)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameBuild(benchmark::State& state) {
    Bench bench;
    if (!bench.open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    bench.director->setRenderer(nullptr);
    bench.keepShotsFlying();
    bench.effects();
    for (int i = 0; i < 20; ++i) bench.director->mainLoop(kFrame);
    bench.keepShotsFlying();
    NullDeviceRenderer renderer;
    renderer.setViewTransform(bench.director->getDesignToFrameTransform());
    for (auto _ : state) {
        renderer.beginFrame();
        bench.scene->visit(renderer, eng::AffineTransform::identity());
        renderer.endFrame();
    }
    state.counters["quads"] = renderer.getLastFrameStats().quads;
    state.counters["tints"] = [&] {
        std::set<std::uint32_t> tints;
        for (GameLine* line : bench.level->lines)
            for (const auto& b : line->balls) {
                const eng::Color3B c = PlayerInfo::getInstance()->getColor(b->type);
                tints.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
            }
        return double(tints.size());
    }();
    state.counters["drawCalls"] = renderer.getLastFrameStats().drawCalls;
    bench.director->reset();
}
BENCHMARK(BM_LevelFrameBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
