// The picture side as the director runs it: background loads joining between frames, progress
// actions on the gauge, sprites switching frames and programs by name.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/backend/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/MediaCaches.h"
#include "engine/scene/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Actions.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// These tests share the one director of the process, so each starts and ends with a reset and
// gives back the asset root it found.
class DirectorMedia : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        root = dir.path();
        fs::create_directories(root / "temp");
        files()->setAssetRoot(root.string());
        scene = Scene::create();
        // The director keeps the scene from here on; the fixture has only a plain pointer, which
        // must not be used after the reset in TearDown.
        Director::getInstance()->runWithScene(scene);
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // The sink goes first, so that nothing logged during the reset reaches this fixture.
        setLogSink(nullptr);
        Director::getInstance()->reset();
        files()->setAssetRoot(oldRoot);
    }
    FileUtils* files() { return Director::getInstance()->getFileUtils(); }
    TextureCache* textures() { return Director::getInstance()->getTextureCache(); }

    // Set while the fixture is being constructed, before SetUp changes the root, so it holds the
    // value to restore.
    std::string oldRoot = Director::getInstance()->getFileUtils()->getAssetRoot();
    ::test::TempDir dir;
    fs::path root;
    Scene* scene = nullptr;
    Stepper stepper;
    std::vector<std::string> lines;
};

TEST_F(DirectorMedia, BackgroundLoadsJoinTheCacheBetweenFrames) {
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(savePng(Image(32, 32, {uint8_t(i), 0, 0, 255}), (root / ("temp/pass" + std::to_string(i) + "_bk.jpg")).string()));
    for (int i = 1; i <= 3; ++i) textures()->addImageAsync("temp/pass" + std::to_string(i) + "_bk.jpg");
    EXPECT_EQ(textures()->getTextureForKey("temp/pass1_bk.jpg"), nullptr) << "no frame has run yet";
    // The loader thread runs in real time; frames keep coming until it is done (bounded).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Finished pictures are taken into the cache by stepping frames, so waiting without a step
    // would never end. The deadline turns a stuck loader into a failed check below instead of a
    // hang.
    while (textures()->getPendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        stepper.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(textures()->getPendingAsyncCount(), 0u);
    for (int i = 1; i <= 3; ++i) {
        Texture* t = textures()->getTextureForKey("temp/pass" + std::to_string(i) + "_bk.jpg");
        ASSERT_NE(t, nullptr);
        // The red value is the picture's number, so a result stored under the wrong name is
        // caught.
        EXPECT_EQ(t->getImage().at(0, 0).r, i);
    }
    // Loaded pictures are there for sprites at once.
    EXPECT_NE(Sprite::create("temp/pass2_bk.jpg"), nullptr);
    EXPECT_TRUE(lines.empty());
}

TEST_F(DirectorMedia, ProgressActionDrivesTheGauge) {
    RefPtr<Texture> t(Texture::createWithImage(Image(4, 4, {255, 255, 255, 255})));
    auto* gauge = ProgressTimer::create(Sprite::createWithTexture(t.get()));
    scene->addChild(gauge);
    gauge->runAction(ProgressFromTo::create(1.0f, 0, 50));
    // Thirty steps are half of the one-second action, so the gauge should be half way from 0 to
    // 50.
    stepper.step(30);
    EXPECT_NEAR(gauge->getPercentage(), 25, 0.5);
    // Seventy steps in all run past the end of the action; the gauge must stop at 50 and not run
    // on.
    stepper.step(40);
    EXPECT_FLOAT_EQ(gauge->getPercentage(), 50);
    // Four failures of the result screen fill half a turn: the fan ends at six o'clock.
    auto fan = gauge->buildFan();
    // The fan starts at the top and turns around the middle, so half a turn ends at the bottom
    // centre: (0.5, 0) with y counted upwards.
    EXPECT_NEAR(fan.st.back().x, 0.5, 1e-5);
    EXPECT_NEAR(fan.st.back().y, 0, 1e-5);
}

TEST_F(DirectorMedia, SpritesSwitchFramesAndProgramsByName) {
    RefPtr<Texture> sheet(Texture::createWithImage(Image(16, 8, {9, 9, 9, 255}), "sheet"));
    SpriteFrameCache* frames = Director::getInstance()->getSpriteFrameCache();
    frames->addSpriteFrame(SpriteFrame::create(sheet.get(), {0, 0, 8, 8}), "roll_00.png");
    // This frame is 8 x 8 on the sheet but stands for a picture 8 x 10, so the switch below must
    // change the sprite's size to 8 x 10.
    frames->addSpriteFrame(SpriteFrame::create(sheet.get(), {8, 0, 8, 8}, {0, 1}, {8, 10}), "roll_01.png");
    Sprite* s = Sprite::createWithSpriteFrameName("roll_00.png");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isFrameDisplayed(frames->getSpriteFrameByName("roll_00.png")));
    EXPECT_TRUE(s->setSpriteFrame("roll_01.png"));
    EXPECT_TRUE(s->isFrameDisplayed(frames->getSpriteFrameByName("roll_01.png")));
    EXPECT_EQ(s->getContentSize(), (Size{8, 10}));
    EXPECT_FALSE(s->setSpriteFrame("roll_99.png"));
    EXPECT_TRUE(s->isFrameDisplayed(frames->getSpriteFrameByName("roll_01.png"))) << "a missing frame changes nothing";

    s->setProgram(RecolourProgram::kName);
    EXPECT_EQ(s->getProgram(), Director::getInstance()->getProgramCache()->getProgram("recolour"));
    // An unknown program name clears the program that was set, unlike an unknown frame name, which
    // leaves the old frame showing.
    s->setProgram("no such program");
    EXPECT_EQ(s->getProgram(), nullptr);
    s->setProgram("");
    EXPECT_EQ(s->getProgram(), nullptr);
    EXPECT_EQ(lines.size(), 2u);  // the missing frame and the unknown program
}

}  // namespace
}  // namespace eng::test
