#include <gtest/gtest.h>

#include "engine/anim/AnimationDataManager.h"
#include "engine/anim/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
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

}  // namespace
