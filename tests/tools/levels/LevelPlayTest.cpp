// Every path design opens as a real level from the shipped tree: the level layer builds its chains,
// shooters and overlay, and the chains roll in to where the player can aim, in exact 1/60 s frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationDataManager.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/backend/ImageCodec.h"
#include "engine/render/Image.h"
#include "engine/base/Log.h"

#include "engine/audio/RecordingAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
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
#include "game/sound/SoundManager.h"
#include "support/TempDir.h"

namespace {

class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        director->setKeyValueStorePath(store / "profile.db");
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

    // the first level of each design, as a player meets it
    static std::map<std::string, int> firstOfEachDesign() {
        std::map<std::string, int> first;
        for (const auto& [id, r] : swCsvMgr::getInstance()->GetCsvSection()->GetAll())
            first.emplace(r->overlayLayouts[0], id);
        return first;
    }

    GameScene* openLevel(int id) {
        eng::Scene* scene = GameScene::createScene(id);
        if (!scene) return nullptr;
        director->runWithScene(scene);
        return dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
    }

    test::TempDir store;
    eng::Director* director = nullptr;
    eng::RecordingAudio audio;
    ScriptedHost host;
    analytics::RecordingAnalytics analytics;
    eng::Stepper stepper;
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(LevelPlay, EveryDesignOpensAndRollsInWellShortOfItsEnd) {
    const std::map<std::string, int> firstOfDesign = firstOfEachDesign();
    ASSERT_GE(firstOfDesign.size(), 40u);

    for (const auto& [overlay, id] : firstOfDesign) {
        SCOPED_TRACE("level " + std::to_string(id) + " (" + overlay + ")");
        const csvSection_s* record = swCsvMgr::getInstance()->GetCsvSection()->GetByID(id);
        GameScene* level = openLevel(id);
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

TEST_F(LevelPlay, TheDrawnTrackLiesUnderTheChainsOnScreen) {
    // A headless frame of each level once its chains push and the entry trail has faded: ahead of
    // the front ball the screen shows the track picture exactly, so the overlay and the chains share
    // one frame. With ORBELA_REVIEW_FRAMES set, the frames are kept beside the designer's map for
    // review (saving them costs more than the whole check).
    auto surface = eng::HeadlessSurface::create(1280, 720);
    ASSERT_NE(surface, nullptr);
    director->setFrameSize(1280, 720);
    director->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
    const bool keepFrames = std::getenv("ORBELA_REVIEW_FRAMES") != nullptr;
    const std::filesystem::path review = std::filesystem::path(ORBELA_ASSET_ROOT).parent_path() / "review/levels_play";
    if (keepFrames) std::filesystem::create_directories(review);
    eng::initImageCodecs();

    for (const auto& [overlay, id] : firstOfEachDesign()) {
        SCOPED_TRACE("level " + std::to_string(id) + " (" + overlay + ")");
        GameScene* level = openLevel(id);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(stepper.stepUntil([level] { return level->playState == PlayState::Rolling; }, 60 * 30));
        stepper.step(330);
        // The background's effects (fog, glints, fires) drift over the track by design; this
        // frame is about the track alone.
        for (eng::Node* child : level->playField->getChildren())
            if (child->getName().rfind("backdrop", 0) == 0) child->setVisible(false);
        director->setRenderer(&surface->getRenderer());
        stepper.step(1);
        director->setRenderer(nullptr);
        eng::Image frame = surface->readPixels();
        std::string design = overlay.substr(overlay.find('_') + 1, overlay.find('.') - overlay.find('_') - 1);
        if (keepFrames) surface->savePng((review / (design + ".png")).string());

        eng::Image track;
        ASSERT_TRUE(eng::decodeImage(director->getFileUtils()->getDataFromFile("path/" + design + "_track.png"), track));
        int compared = 0;
        for (GameLine* line : level->lines) {
            const int n = line->mapData->getStepCount();
            for (int s = n * 7 / 10; s < n - 40; s += 37) {
                eng::Vec2 p = line->mapData->getPos(s);
                // nothing else may stand there: no ball, no bridge or tunnel, no gate
                bool clear = line->isInOverlap(s) == 0;
                for (GameLine* other : level->lines) {
                    for (const auto& ball : other->balls) clear &= ball->getPosition().distance(p) > 40;
                    eng::Vec2 start = other->mapData->getPos(0);
                    clear &= start.distance(p) > 90;
                    for (int k = 0; k < other->mapData->getStepCount(); k += 4)
                        if (other->isInOverlap(k)) clear &= other->mapData->getPos(k).distance(p) > 90;
                }
                if (!clear) continue;
                int x = static_cast<int>(p.x), y = 719 - static_cast<int>(p.y);
                eng::Color4B want = track.at(x, y), got = frame.at(x, y);
                EXPECT_NEAR(got.r, want.r, 6) << "step " << s << " at " << p.x << "," << p.y;
                EXPECT_NEAR(got.g, want.g, 6) << "step " << s;
                EXPECT_NEAR(got.b, want.b, 6) << "step " << s;
                ++compared;
            }
        }
        EXPECT_GT(compared, 3);
        director->runWithScene(eng::Scene::create());
        stepper.step(1);
    }
}

TEST_F(LevelPlay, EveryAchievementIconIsAFrameOfTheSheet) {
    const auto all = swCsvMgr::getInstance()->GetCsvAchievement()->GetAll();
    ASSERT_FALSE(all.empty());
    for (const auto& [id, a] : all)
        EXPECT_NE(director->getSpriteFrameCache()->getSpriteFrameByName(a->icon), nullptr)
            << "achievement " << id << " icon " << a->icon;
}
