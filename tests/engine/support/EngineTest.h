#pragma once
// A clean engine per test: the director is reset before and after, and a stepper drives frames.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"

namespace eng::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    Director& director() { return *Director::getInstance(); }

    Scene* scene = nullptr;  // the running scene, owned by the director
    Stepper stepper;
};

// A node that counts its deaths, for ownership checks.
template <class Base>
struct Mortal : Base {
    int* deaths = nullptr;
    ~Mortal() override {
        if (deaths) ++*deaths;
    }
};

}  // namespace eng::test
