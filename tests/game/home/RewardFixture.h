#pragma once
// The reward popups over a level of the test's own making: the shipped layouts, sheet, texts and
// achievements, a profile on its own store and a scripted host. Frames are drawn headless on
// request and kept as PNG when ORBELA_SAVE_FRAMES names a folder.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/end/EndFixture.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/render/Image.h"
#include "game/data/swCsvMgr.h"
#include "game/support/DrawnFrame.h"

namespace rewardtest {

class RewardTest : public endtest::EndTest {
protected:
    void SetUp() override {
        EndTest::SetUp();
        if (HasFatalFailure()) return;
        if (const char* folder = std::getenv("ORBELA_SAVE_FRAMES")) saveTo = folder;
    }

    // Draws the next frame into a 1280 x 720 surface; saved as name.png when asked.
    eng::Image frame(const std::string& name) {
        if (!surface) surface = eng::HeadlessSurface::create(1280, 720);
        return shipped::drawFrame(director, stepper, *surface, saveTo, name);
    }

    // An empty running scene for popups with nothing beneath them.
    eng::Scene* bareScene() {
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        stepper.step(1);
        return scene;
    }

    std::unique_ptr<eng::HeadlessSurface> surface;
    std::string saveTo;
};

}  // namespace rewardtest
