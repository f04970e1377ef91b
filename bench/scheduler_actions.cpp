// Per-frame cost of the scheduler and the action manager with N nodes, each running an endless
// sequence of moves and a per-frame job, stepped the way the game steps: one 1/60 s frame at a time.
#include <benchmark/benchmark.h>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Actions.h"
#include "engine/time/Scheduler.h"

namespace {

eng::Scene* populate(int count, bool withJobs) {
    auto* d = eng::Director::getInstance();
    d->reset();
    eng::Scene* scene = eng::Scene::create();
    d->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        eng::Node* n = eng::Node::create();
        scene->addChild(n);
        n->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::MoveBy::create(0.5f, {10, 0}),
                                                                      eng::MoveBy::create(0.5f, {-10, 0}))));
        if (withJobs) n->schedule([n](float) { n->setRotation(n->getRotation() + 1); }, "spin");
    }
    eng::AutoreleasePool::current().drain();
    return scene;
}

void BM_Actions(benchmark::State& state) {
    populate(int(state.range(0)), false);
    auto* d = eng::Director::getInstance();
    for (auto _ : state) d->getActionManager()->update(1.0f / 60);
    state.SetComplexityN(state.range(0));
    state.counters["actions"] = double(d->getActionManager()->getNumberOfRunningActions());
    d->reset();
}

void BM_ActionsAndJobs(benchmark::State& state) {
    populate(int(state.range(0)), true);
    auto* d = eng::Director::getInstance();
    for (auto _ : state) {
        d->getActionManager()->update(1.0f / 60);
        d->getScheduler()->update(1.0f / 60);
    }
    state.SetComplexityN(state.range(0));
    d->reset();
}

// A whole frame through the director (no renderer), including the pool drain.
void BM_MainLoop(benchmark::State& state) {
    populate(int(state.range(0)), true);
    auto* d = eng::Director::getInstance();
    for (auto _ : state) d->mainLoop(1.0f / 60);
    state.SetComplexityN(state.range(0));
    d->reset();
}

BENCHMARK(BM_Actions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ActionsAndJobs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(BM_MainLoop)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
