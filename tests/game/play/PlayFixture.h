#pragma once
// A level bench: small layouts, straight path files and level records made by the test, plain
// pictures for the frames the level shows, a recording audio engine and exact 1/60 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/backend/ImageCodec.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Stepper.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/chain/PathFile.h"
#include "game/chain/RandomEngine.h"
#include "game/data/swCsvMgr.h"
#include "game/play/Emitter.h"
#include "game/play/GameScene.h"
#include "game/sound/SoundManager.h"
#include "game/support/FixtureLevels.h"
#include "support/TempDir.h"

namespace playtest {

// The shooter's layout: a body, a pivot, two ball slots and a tap area. The current slot sits a
// little off the barrel so that a flight along the barrel and one from the ball differ.
inline const char* kEmitterLayout = R"({"format": "orbela-layout", "version": 1,
 "root": {"type": "Node", "name": "UIEmitter_1", "children": [
   {"type": "ImageView", "name": "back", "size": [100, 120], "position": [0, 12], "scale": 0.89},
   {"type": "Node", "name": "click", "position": [0, 0], "z": 1},
   {"type": "Node", "name": "next", "position": [0, -30], "z": 2},
   {"type": "Node", "name": "cur", "position": [8, 24], "z": 3},
   {"type": "Panel", "name": "touch", "size": [60, 60], "anchor": [0.5, 0.5], "position": [0, 0],
    "touchEnabled": true, "z": 4}]}})";

inline const char* kSceneLayout = R"({"format": "orbela-layout", "version": 1,
 "root": {"type": "Node", "name": "GameScene_1", "size": [1280, 960], "children": [
   {"type": "ImageView", "name": "back", "size": [1280, 960], "position": [640, 480], "anchor": [0.5, 0.5],
    "children": [
     {"type": "Panel", "name": "panel2", "size": [760, 80], "anchor": [0.5, 1], "position": [640, 840],
      "children": [
       {"type": "ImageView", "name": "Image_9", "size": [100, 60], "position": [78, 42], "children": [
         {"type": "TextAtlas", "name": "level", "text": "1", "position": [74, 32]}]},
       {"type": "TextAtlas", "name": "score", "text": "7", "position": [260, 42]},
       {"type": "ImageView", "name": "Image_8", "size": [300, 36], "position": [520, 42], "children": [
         {"type": "LoadingBar", "name": "pro", "size": [280, 20], "percent": 50, "position": [150, 18]}]},
       {"type": "Button", "name": "pause", "size": [60, 60], "position": [712, 42]}]}]}]}})";

inline const char* kComboLayout = R"({"format": "orbela-layout", "version": 1,
 "root": {"type": "Node", "name": "Combox", "children": [
   {"type": "ImageView", "name": "back", "size": [400, 160], "children": [
     {"type": "TextAtlas", "name": "num", "text": "1", "position": [290, 78]}]}]}})";

// A straight path of `steps` samples 2 points apart, from x0 along +x at height y.
// With a picture, one overlap centred on the path covers steps [lapFrom, lapTo).
inline std::vector<uint8_t> straightPathFile(int steps, float y, float x0 = 0, const std::string& lap = "",
                                             int lapFrom = 0, int lapTo = 0) {
    PathData path;
    path.hasMapData = true;
    for (int i = 0; i < steps; ++i) path.steps.push_back({eng::Vec2(x0 + 2.0f * i, y), eng::Vec2(1, 0)});
    if (!lap.empty()) {
        OverlapInfo o;
        o.file = lap;
        o.position = eng::Vec2(x0 + (lapFrom + lapTo), y);
        for (int s = lapFrom; s < lapTo; ++s) o.coveredSteps.push_back(s);
        path.overlaps.push_back(o);
    }
    std::vector<uint8_t> out;
    std::string error;
    writePathBinary(path, out, error);
    return out;
}

// The columns of a level record that the tests vary.
struct LevelSetup {
    std::vector<std::string> paths{"play/low.dat"};
    std::string emitterPos = "640|100";
    int ballCount = 30;
    int rollInCount = 10;
    float speed = 60;
    std::string specialCount = "0";
    std::string weights = "1,1,1,1,1,1,1,0,0,0";
    int colorCount = 4;
    int emitterSplit = 1;
    std::string background;
    int slot = 0;  // the slot machine pays the first win
};

// One folder of fixtures for the whole test program, put in front of the file search.
inline const std::string& fixtureFolder() {
    static test::TempDir* dir = [] {
        auto* d = new test::TempDir();
        d->write("Ui/UIEmitter_1.csb", kEmitterLayout);
        d->write("Ui/GameScene_1.csb", kSceneLayout);
        d->write("Ui/Combox.csb", kComboLayout);
        auto put = [d](const std::string& name, const std::vector<uint8_t>& bytes) {
            d->write(name, std::string(bytes.begin(), bytes.end()));
        };
        // 560 steps: x 0..1118. The low path runs 300 above the shooter, the high one 500 above.
        put("play/low.dat", straightPathFile(560, 400));
        put("play/high.dat", straightPathFile(560, 600));
        // Far away: x from 1500, outside the window.
        put("play/far.dat", straightPathFile(300, 400, 1500));
        d->write("play/broken.dat", "\x05");
        // A path of one step, lost as it starts, and one nested far deeper than a path ever is.
        put("play/one-step.dat", straightPathFile(1, 400));
        std::string deep = "<plist><dict><key>mapdata</key>";
        for (int i = 0; i < 30000; ++i) deep += "<array>";
        for (int i = 0; i < 30000; ++i) deep += "</array>";
        d->write("play/deep.xml", deep + "</dict></plist>");
        // A bridge 200 points long over steps 100..199 of the low path.
        std::vector<uint8_t> png;
        eng::encodePng(eng::Image(200, 100, eng::Color4B(90, 60, 30, 255)), png);
        put("play/bridge.png", png);
        png.clear();
        eng::encodePng(eng::Image(1280, 960, eng::Color4B(40, 80, 120, 255)), png);
        put("play/back.png", png);
        put("play/lapped.dat", straightPathFile(560, 400, 0, "play/bridge.png", 100, 200));
        return d;
    }();
    return dir->path();
}

// A plain white picture registered as a sprite frame.
inline void addFrame(const std::string& name, int w, int h) {
    eng::Image image(w, h, eng::Color4B(255, 255, 255, 255));
    eng::Texture* texture = eng::Texture::createWithImage(std::move(image), name);
    eng::Director::getInstance()->getSpriteFrameCache()->addSpriteFrame(
        eng::SpriteFrame::create(texture, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))), name);
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = eng::Director::getInstance();
        director->reset();
        orbela::testing::reseedRandomEngine(1234);
        searchPaths = director->getFileUtils()->getSearchPaths();
        director->getFileUtils()->addSearchPath(fixtureFolder(), true);
        addFrame("crosshair.png", 1280, 8);
        addFrame("shizixing.png", 16, 16);
        addFrame("hourglass.png", 32, 32);
        SoundManager::getInstance()->setAudioEngine(&audio);
    }
    void TearDown() override {
        SoundManager::getInstance()->setAudioEngine(nullptr);
        director->reset();
        // The search paths outlive the director's reset: other tests must not find these fixtures.
        director->getFileUtils()->setSearchPaths(searchPaths);
    }

    // Adds a record with a fresh id to the level table (taken out again after the test) and returns
    // the id.
    int addLevel(const LevelSetup& s) {
        static int nextId = 5001;
        const int id = nextId++;
        std::string paths;
        for (const std::string& p : s.paths) paths += (paths.empty() ? "" : "|") + p;
        levels.add(std::to_string(id) + ",1,b.png,0|0," + paths + "," + s.emitterPos + "," + s.background + ",," +
                   std::to_string(s.ballCount) + "," + std::to_string(s.rollInCount) + "," +
                   std::to_string(s.speed) + "," + s.specialCount + "," + s.weights + "," +
                   std::to_string(s.colorCount) + ",," + std::to_string(s.emitterSplit) + "," + std::to_string(s.slot) +
                   ",level_" + std::to_string(id));
        return id;
    }

    // Opens the level as the running scene; null when it cannot be built.
    GameScene* open(const LevelSetup& s) { return openId(addLevel(s)); }
    GameScene* openId(int id) {
        eng::Scene* scene = GameScene::createScene(id);
        if (!scene) return nullptr;
        director->runWithScene(scene);
        return dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
    }

    // Steps until the level takes aim (every chain pushes).
    bool rollIn(GameScene* level, int maxFrames = 1200) {
        return stepper.stepUntil([level] { return level->playState == PlayState::Rolling; }, maxFrames);
    }

    // The world point a chain ball stands on.
    static eng::Vec2 worldOf(const Ball* ball) {
        return ball->getParent()->convertToWorldSpace(ball->getPosition());
    }

    eng::Director* director = nullptr;
    std::vector<std::string> searchPaths;
    eng::RecordingAudio audio;
    eng::Stepper stepper;
    fixture::Levels levels;
};

}  // namespace playtest
