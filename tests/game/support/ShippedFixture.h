#pragma once
// A test on the shipped runtime tree (see ShippedTree.h): a profile on a store of its own, a recording
// audio engine, the random engine at a fixed seed, shipped levels opened as the running scene, and
// frames drawn headless on request, kept as PNG when ORBELA_SAVE_FRAMES names a folder. It skips when
// the tree is not built: a fixture built on it returns from its own SetUp when IsSkipped() or
// HasFailure().
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/GameScene.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"
#include "game/support/DrawnFrame.h"
#include "game/support/ShippedTree.h"
#include "support/TempDir.h"

namespace shipped {

class ShippedTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        if (!isBuilt()) GTEST_SKIP() << "no runtime tree at " << ORBELA_ASSET_ROOT;
        savedRoot = load(director);
        if (HasFailure()) return;
        const std::filesystem::path profile = std::filesystem::path(dir.path()) / "profile.db";
        store = std::make_unique<eng::KeyValueStore>(profile.string());
        PlayerInfo::Services services;
        services.store = store.get();
        services.levels = swCsvMgr::getInstance()->GetCsvLevel();
        services.clock = profileClock();
        PlayerInfo::setInstance(new PlayerInfo(services));
        SoundManager::getInstance()->setAudioEngine(&audio);
        orbela::testing::reseedRandomEngine(7);
        if (const char* folder = std::getenv("ORBELA_SAVE_FRAMES")) saveTo = folder;
    }
    void TearDown() override {
        SoundManager::getInstance()->setAudioEngine(nullptr);
        director->reset();
        PlayerInfo::setInstance(nullptr);
        store.reset();
        if (!savedRoot.empty()) director->getFileUtils()->setAssetRoot(savedRoot);
    }

    // The clock the test's profile reads; empty for the system's.
    virtual std::function<std::time_t()> profileClock() const { return {}; }

    // Steps one frame drawn into a 1280 x 720 surface, kept as name.png when asked; its pixels.
    eng::Image frame(const std::string& name) {
        if (!surface) surface = eng::HeadlessSurface::create(1280, 720);
        EXPECT_NE(surface, nullptr);
        if (!surface) return {};
        return shipped::drawFrame(director, stepper, *surface, saveTo, name);
    }
    // Runs the level as the only scene; null when it cannot be built.
    GameScene* openLevel(int id) {
        eng::Scene* scene = GameScene::createScene(id);
        if (!scene) return nullptr;
        director->runWithScene(scene);
        return dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
    }
    // Draws a frame as frame() does, only when frames are kept: otherwise no frame passes.
    void keep(const std::string& name) {
        if (!saveTo.empty()) frame(name);
    }

    eng::Director* director = nullptr;
    eng::RecordingAudio audio;
    eng::Stepper stepper;
    std::unique_ptr<eng::HeadlessSurface> surface;
    std::string saveTo;
    std::string savedRoot;
    test::TempDir dir;
    std::unique_ptr<eng::KeyValueStore> store;
};

}  // namespace shipped
