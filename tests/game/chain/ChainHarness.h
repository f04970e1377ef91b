#pragma once
// A chain test bench: a running scene with a level layer of the test's own in the place of
// "GameScene" (it records every call it receives), path fixtures of known length, and exact frames.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/Armature.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/profile/PlayerInfo.h"
#include "game/sound/SoundManager.h"
#include "engine/scene/Scene.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/MapData.h"
#include "game/chain/RandomEngine.h"
#include "game/support/ChainBalls.h"

namespace chaintest {

constexpr float kFrame = 1.0f / 60.0f;

class TestLevel : public eng::Node, public GameSceneLink {
public:
    static TestLevel* create() { return eng::createAutoreleased<TestLevel>(); }
    bool init() override {
        if (!Node::init()) return false;
        setName("GameScene");
        playField = eng::Node::create();
        addChild(playField);
        return true;
    }

    void addEffectBall() override { note("addEffectBall"); }
    void addBallNum(int n) override { note("addBallNum"), ballNum += n; }
    void notifyPrepareEndState() override { note("notifyPrepareEndState"); }
    void notifyRollingState() override { note("notifyRollingState"); }
    bool isCanResurrect() override { return note("isCanResurrect"), canResurrect; }
    void _pause() override { note("_pause"); }
    void notifyResurrection() override { note("notifyResurrection"); }
    void notifyFailState() override { note("notifyFailState"); }
    void notifyFailEndState() override { note("notifyFailEndState"); }
    void notifyWinWaitState() override { note("notifyWinWaitState"); }
    void notifyWinEndState() override { note("notifyWinEndState"); }
    void addScore(int points) override {
        note("addScore");
        scores.push_back(points);
        score += points;
    }
    void addCombo(const eng::Vec2& p) override { note("addCombo"), comboAt.push_back(p); }
    void changeEmitterBallType() override { note("changeEmitterBallType"); }
    void addSpecailShootBall(int effect) override { note("addSpecailShootBall"), queued.push_back(effect); }
    void pauseroll() override { note("pauseroll"); }
    void strikeEffect() override { note("strikeEffect"); }
    void subLineEffect() override { note("subLineEffect"); }
    // As the level does: every chain bursts around the bomb.
    void burst(Ball* bomb) override {
        note("burst");
        for (GameLine* line : lines) line->burst(bomb);
    }
    eng::Node* getPlayField() override { return playField; }

    int count(const std::string& name) const {
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
    void forget() {
        calls.clear();
        counts.clear();
        scores.clear();
        score = 0;
    }

    std::vector<std::string> calls;
    std::map<std::string, int> counts;
    std::vector<int> scores;
    std::vector<int> queued;
    std::vector<eng::Vec2> comboAt;
    std::vector<GameLine*> lines;
    int score = 0;
    int ballNum = 0;
    bool canResurrect = false;
    eng::Node* playField = nullptr;

private:
    void note(const std::string& name) {
        calls.push_back(name);
        ++counts[name];
    }
};

// A straight path along +x at y, steps 2 units apart: touching balls (25 steps) stand 50 apart.
inline MapData* straightPath(int steps, float y = 360, float x0 = 0) {
    MapData* map = MapData::create();
    for (int i = 0; i < steps; ++i) map->add_info({eng::Vec2(x0 + 2.0f * i, y), eng::Vec2(1, 0)});
    return map;
}

// A circle of the given steps 2 units apart, counter-clockwise from its rightmost point.
inline MapData* circlePath(int steps, eng::Vec2 centre = {640, 360}) {
    MapData* map = MapData::create();
    const float radius = 2.0f * steps / (2 * 3.14159265f);
    for (int i = 0; i < steps; ++i) {
        const float a = 2 * 3.14159265f * i / steps;
        map->add_info({centre + eng::Vec2(std::cos(a), std::sin(a)) * radius,
                       eng::Vec2(-std::sin(a), std::cos(a))});
    }
    return map;
}

inline GameLine::RunTable table(std::array<std::uint32_t, 10> weights = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                                int colours = 4) {
    GameLine::RunTable t;
    t.weights = weights;
    t.colorCount = colours;
    return t;
}

// Small pictures made here stand in for the game's art: every frame and picture the chain names.
inline void installFixtureArt() {
    eng::Director* d = eng::Director::getInstance();
    auto texture = [](int w, int h, eng::Color4B fill) {
        return eng::Texture::createWithImage(eng::Image(w, h, fill));
    };
    eng::Texture* sheet = texture(8, 8, {200, 200, 200, 255});
    for (const char* name : {"shadow.png", "caiqiu.png", "huoyan.png", "shandian.png", "shalou.png",
                             "gangzhu.png", "zhunxin.png", "entrance1.png", "star.png", "add.png"})
        d->getSpriteFrameCache()->addSpriteFrame(eng::SpriteFrame::create(sheet, eng::Rect(0, 0, 8, 8)), name);
    d->getTextureCache()->addTexture("temp/add10.png", texture(40, 20, {255, 255, 0, 255}));
    d->getTextureCache()->addTexture("temp/jietu.png", texture(16, 9, {255, 255, 255, 255}));
    d->getTextureCache()->addTexture("temp/scorenum.png", texture(220, 32, {255, 255, 255, 255}));
    d->getTextureCache()->addTexture("temp/exp_number.png", texture(275, 41, {255, 220, 120, 255}));

    // Animations: each movement shows the fixture frame for n ticks.
    auto movement = [](const std::string& name, int frames, bool loop) {
        std::string m = "{\"name\": \"" + name + "\", \"frameDuration\": 1, \"loop\": " +
                        (loop ? "true" : "false") + ", \"frames\": [";
        for (int i = 0; i < frames; ++i) m += std::string(i ? "," : "") + "{\"body\": {\"frame\": \"star.png\"}}";
        return m + "]}";
    };
    auto animation = [&](const std::string& name, const std::vector<std::string>& movements) {
        std::string a = "{\"format\": \"orbela-anim\", \"version\": 1, \"animations\": [{\"name\": \"" + name +
                        "\", \"parts\": [{\"name\": \"body\", \"z\": 0}], \"movements\": [";
        for (std::size_t i = 0; i < movements.size(); ++i) a += (i ? "," : "") + movements[i];
        return a + "]}]}";
    };
    auto* anims = d->getAnimationDataManager();
    anims->addAnimationText(animation("roll", {movement("rollFront", 20, true), movement("rollBack", 20, true)}),
                            "fixture roll");
    anims->addAnimationText(animation("specialeffect", {movement("Animation1", 6, true)}), "fixture glow");
    anims->addAnimationText(animation("shandian2", {movement("shandian2", 6, false)}), "fixture bolt");
    anims->addAnimationText(animation("Newflash", {movement("Animation1", 6, false)}), "fixture flash");
}

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        installFixtureArt();
        PlayerInfo::getInstance()->init();  // the ball colours; a no-op after the first test
        SoundManager::getInstance()->setAudioEngine(eng::Director::getInstance()->getAudioEngine());
        orbela::testing::reseedRandomEngine(20240601);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        level = TestLevel::create();
        scene->addChild(level);
    }
    void TearDown() override {
        SoundManager::getInstance()->setAudioEngine(nullptr);
        eng::Director::getInstance()->reset();
    }

    // Effects played since the test began, by file.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        auto* audio = dynamic_cast<eng::RecordingAudio*>(eng::Director::getInstance()->getAudioEngine());
        if (!audio) return out;
        for (const auto& e : audio->eventsOf(eng::AudioEvent::Kind::PlayEffect)) out.push_back(e.path);
        return out;
    }
    // Children of a node drawn from a picture or frame of this texture size.
    static int spritesOfSize(const eng::Node* node, eng::Size size) {
        int n = 0;
        for (eng::Node* c : node->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c); s && s->getContentSize() == size) ++n;
        return n;
    }

    GameLine* chain(MapData* map, int ballCount = 50, int rollInCount = 20, float speed = 50,
                    const GameLine::RunTable& t = table()) {
        GameLine* line = GameLine::createWithPath(map, 1001, ballCount, rollInCount, speed, t);
        if (line) {
            level->addChild(line, 10);
            level->lines.push_back(line);
        }
        return line;
    }

    // Starts the line past its entry trail, standing in `state` (2 rolling in, 3 pushing) with
    // `rolledIn` balls rolled in and `dealt` dealt.
    static void startAt(GameLine* line, int state, int rolledIn, int dealt) {
        line->start();
        line->unschedule("scheduleStartEffect");
        line->state = state;
        line->rolledIn = rolledIn;
        line->dealt = dealt;
    }
    // Puts a ball of a type on a step, keeping the list front first.
    static Ball* put(GameLine* line, int type, int step, int effect = EFFECT_NONE) {
        return chainballs::put(line, type, step, effect);
    }
    // A run of touching balls, front first, the front one at `front`.
    std::vector<Ball*> row(GameLine* line, std::initializer_list<int> types, int front) {
        std::vector<Ball*> out;
        int s = front;
        for (int t : types) {
            out.push_back(put(line, t, s));
            s -= 25;
        }
        return out;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(kFrame);
    }

    std::vector<int> steps(const GameLine* line) const {
        std::vector<int> s;
        for (const auto& b : line->balls) s.push_back(b->step);
        return s;
    }
    std::vector<int> types(const GameLine* line) const {
        std::vector<int> s;
        for (const auto& b : line->balls) s.push_back(b->type);
        return s;
    }

    eng::Scene* scene = nullptr;
    TestLevel* level = nullptr;
};

}  // namespace chaintest

namespace chaintest {

// A shot ball on the level's play field at a point of the design frame.
inline Shoot_ball shotAt(TestLevel* level, int type, eng::Vec2 at, int effect = EFFECT_NONE) {
    Ball* b = Ball::create(type, 0, effect, false);
    level->playField->addChild(b, 20);
    b->setPosition(at);
    return Shoot_ball{eng::RefPtr<Ball>(b), 0, 1};
}

// Where a step of the straight fixture path lies.
inline eng::Vec2 onStraight(int step, float y = 360) { return {2.0f * step, y}; }

}  // namespace chaintest
