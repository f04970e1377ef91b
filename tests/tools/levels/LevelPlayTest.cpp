// Every path design opens as a real level from the shipped tree: the level layer builds its chains,
// shooters and overlay, and the chains roll in to where the player can aim, in exact 1/60 s frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationDataManager.h"
#include "engine/base/Log.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Widget.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/chain/MapData.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"
#include "game/host/LoginScene.h"
#include "game/host/RecordingAnalytics.h"
#include "game/host/ScriptedHost.h"
#include "game/play/GameScene.h"
#include "game/screens/SoundManager.h"

namespace {

class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        director->getFileUtils()->setAssetRoot(ORBELA_ASSET_ROOT);
        director->getTextureCache()->setArchiveKey(eng::SheetKey{{ORBELA_SHEET_KEY}});
        eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        // what the loading scene preloads: the sheet and every animation
        ASSERT_TRUE(director->getSpriteFrameCache()->addSpriteFramesWithFile("Ui/game.plist"));
        const std::filesystem::path root(ORBELA_ASSET_ROOT);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "FrameAnimation")) {
            std::string ext = entry.path().extension().string();
            if (ext == ".csb" || ext == ".ExportJson") {
                ASSERT_TRUE(director->getAnimationDataManager()->addAnimationFile(
                    std::filesystem::relative(entry.path(), root).string()));
            }
        }
        SoundManager::getInstance()->setAudioEngine(&audio);
        LoginScene::setHost(&host);
        orbela::testing::reseedRandomEngine(2024);
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        LoginScene::setHost(nullptr);
        SoundManager::getInstance()->setAudioEngine(nullptr);
        director->reset();
    }

    eng::Director* director = nullptr;
    eng::RecordingAudio audio;
    ScriptedHost host;
    umeng::RecordingAnalytics analytics;
    eng::Stepper stepper;
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(LevelPlay, EveryDesignOpensAndRollsInWellShortOfItsEnd) {
    // the first level of each design, as a player meets it
    std::map<std::string, int> firstOfDesign;
    for (const auto& [id, r] : swCsvMgr::getInstance()->GetCsvSection()->GetAll())
        firstOfDesign.emplace(r->overlayLayouts[0], id);
    ASSERT_GE(firstOfDesign.size(), 40u);

    for (const auto& [overlay, id] : firstOfDesign) {
        SCOPED_TRACE("level " + std::to_string(id) + " (" + overlay + ")");
        const csvSection_s* record = swCsvMgr::getInstance()->GetCsvSection()->GetByID(id);
        eng::Scene* scene = GameScene::createScene(id);
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        auto* level = dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
        ASSERT_NE(level, nullptr);
        ASSERT_FALSE(analytics.calls.empty());
        EXPECT_EQ(analytics.calls.back().call, "startLevel");
        EXPECT_EQ(analytics.calls.back().text, record->eventName);
        ASSERT_EQ(level->lines.size(), record->lineFiles.size());
        ASSERT_EQ(level->emitters.size(), record->emitterPos.size() / 2);
        ASSERT_NE(level->overlay, nullptr);
        eng::Node* entrance = level->overlay->getChildByName("entrance");
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->getLocalZOrder(), 100) << "the gates stand over the chains";

        ASSERT_TRUE(stepper.stepUntil([level] { return level->playState == PlayState::Rolling; }, 60 * 30))
            << "the chains never reached the push";
        for (GameLine* line : level->lines) {
            const int n = line->mapData->getStepCount();
            ASSERT_FALSE(line->balls.empty());
            // the roll-in leaves the player most of the path to work with
            EXPECT_LT(line->headStep, n * 6 / 10) << "front ball at step " << line->headStep << " of " << n;
            for (const auto& ball : line->balls) {
                ASSERT_GE(ball->getStep(), 0);
                ASSERT_LT(ball->getStep(), n);
            }
        }
        // ten more seconds of push without a shot: nobody has lost yet
        stepper.step(600);
        EXPECT_EQ(level->playState, PlayState::Rolling);
        director->runWithScene(eng::Scene::create());
        stepper.step(1);
    }
    // every path, picture and frame a level asks for is in the tree. The chain does not play
    // animations or particles yet and says so for each; those lines are not about the content.
    for (const std::string& line : logLines) {
        if (line.rfind("chain art missing: animation", 0) == 0 || line.rfind("chain art missing: particles", 0) == 0)
            continue;
        ADD_FAILURE() << line;
    }
}
