#include <gtest/gtest.h>

#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using eng::Armature;
using eng::MovementEventType;

// "flash": one part, a 3-frame one-shot "boom" with 2 ticks a frame, each frame its own picture.
const char* kFlash = R"({"format": "orbela-anim", "version": 1, "animations": [
  {"name": "flash", "parts": [{"name": "body", "z": 2}],
   "movements": [{"name": "boom", "frameDuration": 2, "frames": [
      {"body": {"frame": "f0.png", "x": 3, "y": 4}}, {"body": {"frame": "f1.png", "opacity": 100}},
      {"body": {"frame": "f2.png", "scale": 2, "rotation": 45}}]}]}]})";

class ArmatureNode : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* cache = director().getSpriteFrameCache();
        texture = eng::Texture::createWithImage(eng::Image(30, 10, {255, 255, 255, 255}), "strip");
        for (int i = 0; i < 3; ++i) {
            frames[i] = eng::SpriteFrame::create(texture.get(), eng::Rect(float(i * 10), 0, 10, 10));
            cache->addSpriteFrame(frames[i], "f" + std::to_string(i) + ".png");
        }
        ASSERT_TRUE(director().getAnimationDataManager()->addAnimationText(kFlash, "flash.csb"));
    }
    void TearDown() override {
        director().getSpriteFrameCache()->removeAllSpriteFrames();
        EngineTest::TearDown();
    }
    eng::RefPtr<eng::Texture> texture;
    eng::SpriteFrame* frames[3] = {};
};

TEST_F(ArmatureNode, PartsShowTheFramesOfThePlayingMovement) {
    Armature* a = Armature::create("flash");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "flash");
    scene->addChild(a);
    eng::Sprite* body = a->getBone("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getLocalZOrder(), 2);
    EXPECT_EQ(a->getBone("tail"), nullptr);

    a->getAnimation()->play("boom");
    EXPECT_EQ(body->getSpriteFrame(), frames[0]);
    EXPECT_EQ(body->getPosition(), eng::Vec2(3, 4));
    stepper.step(2);
    EXPECT_EQ(body->getSpriteFrame(), frames[1]);
    EXPECT_EQ(body->getOpacity(), 100);
    EXPECT_EQ(body->getPosition(), eng::Vec2(3, 4));  // unset fields keep their value
    stepper.step(2);
    EXPECT_EQ(body->getSpriteFrame(), frames[2]);
    EXPECT_EQ(body->getScaleX(), 2);
    EXPECT_EQ(body->getRotation(), 45);
}

TEST_F(ArmatureNode, CompletionReachesTheCallBackOnTheLastTickAndMayRemoveTheNode) {
    int deaths = 0;
    Armature* a = Armature::create("flash");
    ASSERT_NE(a, nullptr);
    scene->addChild(a);
    int completedOn = -1;
    std::vector<MovementEventType> seen;
    a->getAnimation()->setMovementEventCallFunc([&](Armature* who, MovementEventType type, const std::string& id) {
        seen.push_back(type);
        EXPECT_EQ(who, a);
        EXPECT_EQ(id, "boom");
        if (type == MovementEventType::COMPLETE) {
            completedOn = stepper.frame();  // the frame being run
            who->removeFromParent();
        }
    });
    struct Watch : eng::Ref {
        int* deaths;
        explicit Watch(int* d) : deaths(d) {}
        ~Watch() override { ++*deaths; }
    };
    a->setUserObject(new Watch(&deaths));
    a->getUserObject()->release();
    a->getAnimation()->play("boom", 0);
    stepper.step(10);
    // 3 frames of 2 ticks: the sixth frame ends the movement.
    EXPECT_EQ(completedOn, 6);
    EXPECT_EQ(seen, (std::vector<MovementEventType>{MovementEventType::START, MovementEventType::COMPLETE}));
    EXPECT_EQ(scene->getChildByName("flash"), nullptr);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ArmatureNode, PausedNodePausesItsAnimation) {
    Armature* a = Armature::create("flash");
    scene->addChild(a);
    a->getAnimation()->play("boom");
    stepper.step(1);
    a->pause();
    stepper.step(10);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 0);
    a->resume();
    stepper.step(1);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 1);
}

TEST_F(ArmatureNode, UnknownAnimationOrPictureLogsOnce) {
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(Armature::create("nothing"), nullptr);
    EXPECT_EQ(lines.size(), 1u);
    director().getSpriteFrameCache()->removeSpriteFrameByName("f1.png");
    Armature* a = Armature::create("flash");
    scene->addChild(a);
    a->getAnimation()->play("boom", 1);
    stepper.step(20);
    eng::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 2u);
}

// "glow": a looping movement over a sheet frame, a picture packed into the sheet and a loose picture.
const char* kGlow = R"({"format": "orbela-anim", "version": 1, "animations": [
  {"name": "glow", "parts": [{"name": "core", "z": 0}, {"name": "halo", "z": 1}],
   "movements": [{"name": "pulse", "loop": true, "frames": [
      {"core": {"frame": "f0.png"}, "halo": {"file": "temp/halo.png"}},
      {"core": {"frame": "f1.png"}, "halo": {"file": "temp/packed.png"}},
      {"core": {"frame": "f2.png"}}]},
     {"name": "back", "loop": true, "frames": [{"core": {"frame": "f2.png"}}, {"core": {"frame": "f0.png"}}]}]}]})";

// The frames a part shows are looked up once and kept; whatever changes in the sprite frames (a
// frame replaced, removed, added back) shows from the next frame shown on.
TEST_F(ArmatureNode, KeptFramesFollowEveryChangeOfTheSpriteFrames) {
    ASSERT_TRUE(director().getAnimationDataManager()->addAnimationText(kGlow, "glow.csb"));
    auto* cache = director().getSpriteFrameCache();
    eng::RefPtr<eng::Texture> halo = eng::Texture::createWithImage(eng::Image(4, 4, {255, 0, 0, 255}), "temp/halo.png");
    director().getTextureCache()->addTexture("temp/halo.png", halo.get());
    eng::RefPtr<eng::SpriteFrame> packed = eng::SpriteFrame::create(texture.get(), eng::Rect(0, 0, 5, 5));
    cache->addSpriteFrame(packed.get(), "temp/packed.png");
    std::vector<std::string> lines;
    eng::setLogSink([&](const std::string& l) { lines.push_back(l); });

    Armature* a = Armature::create("glow");
    ASSERT_NE(a, nullptr);
    scene->addChild(a);
    eng::Sprite* core = a->getBone("core");
    eng::Sprite* haloBone = a->getBone("halo");
    a->getAnimation()->play("pulse");
    std::vector<eng::SpriteFrame*> shown;
    auto run = [&](int frames) {
        shown.clear();
        for (int i = 0; i < frames; ++i) {
            shown.push_back(core->getSpriteFrame());
            stepper.step();
        }
    };
    run(7);  // two rounds and a bit: kept frames show as looked up
    EXPECT_EQ(shown, (std::vector<eng::SpriteFrame*>{frames[0], frames[1], frames[2], frames[0], frames[1], frames[2],
                                                      frames[0]}));
    EXPECT_EQ(haloBone->getSpriteFrame(), packed.get());

    // Replaced under its name (the first one kept aside, to be put back later).
    eng::RefPtr<eng::SpriteFrame> first(frames[2]);
    eng::RefPtr<eng::SpriteFrame> fresh = eng::SpriteFrame::create(texture.get(), eng::Rect(20, 0, 10, 10));
    cache->addSpriteFrame(fresh.get(), "f2.png");
    run(3);
    EXPECT_EQ(shown, (std::vector<eng::SpriteFrame*>{frames[1], fresh.get(), frames[0]}));
    // Taken out: the part keeps what it showed, and the loss is said once.
    cache->removeSpriteFrameByName("f2.png");
    run(6);
    EXPECT_EQ(shown, (std::vector<eng::SpriteFrame*>{frames[1], frames[1], frames[0], frames[1], frames[1], frames[0]}));
    EXPECT_EQ(lines.size(), 1u);
    // Back again, and the other movement over the same frames.
    cache->addSpriteFrame(frames[2], "f2.png");
    run(3);
    EXPECT_EQ(shown, (std::vector<eng::SpriteFrame*>{frames[1], frames[2], frames[0]}));
    a->getAnimation()->play("back");
    run(4);
    EXPECT_EQ(shown, (std::vector<eng::SpriteFrame*>{frames[2], frames[0], frames[2], frames[0]}));
    eng::setLogSink(nullptr);

    // The loose picture shows as itself: a halo of the first frame.
    a->getAnimation()->play("pulse");
    EXPECT_EQ(haloBone->getSpriteFrame(), nullptr);
    EXPECT_EQ(haloBone->getTexture(), halo.get());
    // Two nodes of one animation keep their own parts.
    Armature* b = Armature::create("glow");
    scene->addChild(b);
    b->getAnimation()->play("back");
    EXPECT_EQ(b->getBone("core")->getSpriteFrame(), frames[2]);
    EXPECT_EQ(core->getSpriteFrame(), frames[0]);
}

}  // namespace
