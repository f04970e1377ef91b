// Frame cost of the chain's game logic: a chain pushing along a long path, and a shot's hit test.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationDataManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/chain/MapData.h"

namespace {

// Two benchmarks build their scene by hand and share pushingChain, which puts a GameLine straight
// into its pushing state with its balls already on the path. One times whole director frames while
// a single chain moves; the other pauses four chains and times nothing but their collision checks.
// Both reset the shared director before they build and after they measure, so neither starts from
// the other's scene.
constexpr float kFrame = 1.0f / 60.0f;

// Stand-ins for the ball's art, so that every ball has its rolling body and shadow to update.
void installBallArt() {
    eng::Director* d = eng::Director::getInstance();
    eng::Texture* sheet = eng::Texture::createWithImage(eng::Image(8, 8, {200, 200, 200, 255}));
    d->getSpriteFrameCache()->addSpriteFrame(eng::SpriteFrame::create(sheet, eng::Rect(0, 0, 8, 8)), "shadow.png");
    d->getSpriteFrameCache()->addSpriteFrame(eng::SpriteFrame::create(sheet, eng::Rect(0, 0, 8, 8)), "roll.png");
    std::string frames;
    for (int i = 0; i < 20; ++i) frames += std::string(i ? "," : "") + R"({"body": {"frame": "roll.png"}})";
    const std::string movement = R"(, "frameDuration": 1, "loop": true, "frames": [)" + frames + "]}";
    // The shared tail in movement closes its own frames list and object, so it serves rollFront
    // and rollBack alike; the last brackets close the movements, the animation and the document.
    d->getAnimationDataManager()->addAnimationText(
        R"({"format": "orbela-anim", "version": 1, "animations": [{"name": "roll", "parts": [{"name": "body"}],
            "movements": [{"name": "rollFront")" + movement + R"(, {"name": "rollBack")" + movement + "]}]}",
        "bench roll");
}

MapData* longPath(int steps, float y = 360) {
    MapData* map = MapData::create();
    // A gentle wave, so that every step turns the balls a little.
    for (int i = 0; i < steps; ++i) {
        // A row holds 600 steps, 2 points apart: step 599 lies at x = 1198, and step 600 is back
        // at x = 0 with y raised by 60.
        const float x = 2.0f * static_cast<float>(i % 600);
        const float row = static_cast<float>(i / 600) * 60.0f;
        map->add_info({eng::Vec2(x, y + row), eng::Vec2(1, 0)});
    }
    return map;
}

GameLine::RunTable runTable() {
    GameLine::RunTable t;
    t.weights = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    t.colorCount = 5;
    return t;
}

// A pushing chain of `count` touching balls, every ball dealt.
GameLine* pushingChain(eng::Node* parent, int count, int pathSteps, float y = 360) {
    GameLine* line = GameLine::createWithPath(longPath(pathSteps, y), 1001, count, 20, 60, runTable());
    parent->addChild(line, 10);
    line->start();
    // The roll-in is skipped by hand: its job is removed after start(), rolledIn gets the 20
    // passed to createWithPath, and dealt = count leaves no ball to deal.
    line->unschedule("scheduleStartEffect");
    line->state = 3;
    line->rolledIn = 20;
    line->dealt = count;
    for (int i = 0; i < count; ++i) {
        Ball* b = Ball::create(1 + i % 5, 0, EFFECT_NONE, true);
        line->addChild(b, 500);
        line->balls.emplace_back(b);
        // The list runs from the foremost ball to the rearmost. With 25 balls the first sits at
        // step 1000 + 25 * 24 = 1600 and the last at 1000.
        b->setStep(1000 + 25 * (count - 1 - i), true);
        b->setSpecialRoll(true);
    }
    line->resumeroll();
    return line;
}

void BM_ChainPushFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    installBallArt();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    // The front ball starts at step 25 * count + 975, so whatever the count, about 11,000 steps
    // stay free ahead of it.
    const int pathSteps = 25 * count + 12000;
    GameLine* line = pushingChain(scene, count, pathSteps);
    director->mainLoop(kFrame);
    int sinceReset = 0;
    for (auto _ : state) {
        director->mainLoop(kFrame);
        if (++sinceReset == 8000) {  // keep the chain on the path
            state.PauseTiming();
            line->moveBall(-sinceReset);
            sinceReset = 0;
            state.ResumeTiming();
        }
    }
    state.counters["balls"] = static_cast<double>(line->balls.size());
    director->reset();
}
BENCHMARK(BM_ChainPushFrame)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_ShotHitTestFourChains(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    std::vector<GameLine*> lines;
    for (int k = 0; k < 4; ++k) lines.push_back(pushingChain(scene, 100, 5000, 100.0f + 10.0f * k));
    // Paused before the frame runs, so that the balls keep their places and each iteration tests
    // the same 4 * 100 balls.
    for (GameLine* line : lines) line->pauseroll();
    director->mainLoop(kFrame);
    Ball* shot = Ball::create(2, 0, EFFECT_NONE, false);
    scene->addChild(shot);
    shot->setPosition(-500, -500);  // touches nothing: every ball of every chain is tested
    for (auto _ : state) {
        for (GameLine* line : lines) benchmark::DoNotOptimize(line->checkCollision(shot));
    }
    director->reset();
}
BENCHMARK(BM_ShotHitTestFourChains)->Unit(benchmark::kMicrosecond);

}  // namespace
