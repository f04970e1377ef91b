// The cost of one tap (down in a frame, up in the next) reaching the listeners of a scene: N buttons
// side by side in one layer, as the level select's map holds them, each under a few panels and each
// declining the touch so that every one is asked. A second case hangs the same buttons in a tree.
// The frames themselves (an empty scene otherwise) cost next to nothing beside it.
#include <benchmark/benchmark.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"

namespace {

eng::Node* nest(eng::Node* parent, int depth) {
    for (int i = 0; i < depth; ++i) {
        eng::Node* panel = eng::Node::create();
        parent->addChild(panel, i % 3 - 1);
        parent = panel;
    }
    return parent;
}

void listen(eng::Node* n, long* asked) {
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [asked](eng::Touch*) {
        ++*asked;
        return false;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
}

void run(benchmark::State& state, bool tree) {
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    eng::Scene* scene = eng::Scene::create();
    d->runWithScene(scene);
    const int count = int(state.range(0));
    long asked = 0;
    eng::Node* layer = nest(scene, 4);
    for (int i = 0; i < count; ++i) {
        eng::Node* parent = tree ? nest(layer, 1 + i % 5) : layer;
        eng::Node* button = eng::Node::create();
        parent->addChild(button, i % 4);
        listen(button, &asked);
    }
    eng::Stepper stepper;
    stepper.step();
    asked = 0;
    long taps = 0;
    for (auto _ : state) {
        stepper.tap({100, 100});
        stepper.step(2);
        ++taps;
    }
    if (asked != taps * count) state.SkipWithError("not every listener was asked");
    state.SetComplexityN(count);
    state.counters["listeners"] = double(count);
    d->reset();
}

void OneLayer(benchmark::State& state) { run(state, false); }
void Tree(benchmark::State& state) { run(state, true); }

BENCHMARK(OneLayer)->RangeMultiplier(4)->Range(16, 1024)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(Tree)->RangeMultiplier(4)->Range(16, 1024)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
