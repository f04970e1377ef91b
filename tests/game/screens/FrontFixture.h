#pragma once
// The front-end bench: the shipped layouts, sheet and texts over an empty running scene, a profile
// on a store of its own and a recording audio engine.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "game/end/EndFixture.h"

namespace fronttest {

class FrontTest : public endtest::EndTest {
protected:
    void SetUp() override {
        EndTest::SetUp();
        if (HasFatalFailure()) return;
        SoundManager::getInstance();  // hears this test's profile from now on
        director->runWithScene(eng::Scene::create());
        stepper.step(1);
    }

    // Builds a fresh profile over the same store, as a restart of the program would.
    void restartProfile() {
        PlayerInfo::Services services;
        services.store = store.get();
        services.levels = swCsvMgr::getInstance()->GetCsvLevel();
        services.clock = [] { return std::time_t(1773489600); };
        PlayerInfo::setInstance(new PlayerInfo(services));
        PlayerInfo::getInstance()->init();
        SoundManager::getInstance();
    }

    eng::Vec2 worldOf(eng::Node* node) const { return node->convertToWorldSpaceAR(eng::Vec2()); }
};

}  // namespace fronttest
