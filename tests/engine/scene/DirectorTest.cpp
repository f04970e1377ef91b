/*
 * Drives the director through cuts, pushes, pops and fades, and checks which scene is live, which
 * is drawn and when the old one is destroyed. A change is requested first and checked after a
 * step, so the number of steps between the two is part of each test. Liveness is read from side
 * effects: job runs, movement, touches and a count of destroyed scenes. The fade tests also read
 * pixels back from a headless surface. The last tests cover the camera's view and the conversion
 * between frame pixels and design units.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/backend/HeadlessSurface.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/time/Actions.h"
#include "tests/engine/support/EngineTest.h"

namespace eng::test {
namespace {

using SceneStack = EngineTest;

// A scene whose job, action and listener show whether it is live.
struct LiveScene {
    // Both come from create() and are not held here: the worker lives through the scene, and the
    // scene has to reach the director before a step drains the pool.
    Scene* scene = Scene::create();
    Node* worker = Node::create();
    int jobRuns = 0;
    int touches = 0;
    // The call-backs capture this, so the object must stay in place for as long as its scene is
    // being stepped.
    LiveScene() {
        scene->addChild(worker);
        worker->schedule([this](float) { ++jobRuns; }, "work");
        // 60 units a second is 1 unit a frame, which makes the worker's x a gauge of whether
        // actions run.
        worker->runAction(RepeatForever::create(MoveBy::create(1.f, {60, 0})));
        auto* l = EventListenerTouchOneByOne::create();
        // Counts a press wherever it lands, so the tests can tap at {1, 1} without aiming at the
        // worker.
        l->onTouchBegan = [this](Touch*) {
            ++touches;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, worker);
    }
};

TEST_F(SceneStack, ACoveredSceneIsPausedAndResumesWhenUncovered) {
    LiveScene below;
    director().replaceScene(below.scene);
    stepper.step();
    EXPECT_EQ(director().getRunningScene(), below.scene);
    stepper.step(9);
    int runs = below.jobRuns;
    float x = below.worker->getPositionX();
    stepper.tap({1, 1});
    stepper.step(2);
    EXPECT_EQ(below.touches, 1);

    Scene* top = Scene::create();
    director().pushScene(top);
    stepper.step();
    EXPECT_EQ(director().getRunningScene(), top);
    EXPECT_FALSE(below.scene->isRunning());
    // Read after the step that covers the scene, so the 30 frames that follow must add nothing at
    // all.
    int coveredRuns = below.jobRuns;
    float coveredX = below.worker->getPositionX();
    stepper.tap({1, 1});
    stepper.step(30);
    EXPECT_EQ(below.jobRuns, coveredRuns);
    EXPECT_EQ(below.worker->getPositionX(), coveredX);
    EXPECT_EQ(below.touches, 1);

    director().popScene();
    stepper.step(10);
    EXPECT_EQ(director().getRunningScene(), below.scene);
    EXPECT_GT(below.jobRuns, coveredRuns);
    EXPECT_GT(below.worker->getPositionX(), coveredX);
    // These two show that the job and the action were running before the push; otherwise the
    // equalities above would hold for a scene that never moved.
    EXPECT_GT(runs, 0);
    EXPECT_GT(coveredX, x);
    stepper.tap({1, 1});
    stepper.step(2);
    EXPECT_EQ(below.touches, 2);
}

TEST_F(SceneStack, ReplaceDestroysTheOldSceneAndPopToRootKeepsOnlyTheRoot) {
    int deaths = 0;
    auto mortal = [&] {
        // Made with new to get the counting subclass, so the init and autorelease calls are made
        // by hand. The counter is set first, before anything could destroy the scene.
        auto* s = new Mortal<Scene>();
        s->deaths = &deaths;
        s->init();
        s->autorelease();
        return s;
    };
    Scene* root = mortal();
    director().replaceScene(root);
    stepper.step();
    director().pushScene(mortal());
    stepper.step();
    director().pushScene(mortal());
    stepper.step();
    EXPECT_EQ(director().getSceneStackSize(), 3u);
    // Only the top is swapped: the stack stays at three, with the root and the second scene
    // untouched.
    director().replaceScene(mortal());
    stepper.step();
    EXPECT_EQ(director().getSceneStackSize(), 3u);
    EXPECT_EQ(deaths, 1);  // the replaced top
    director().popToRootScene();
    stepper.step();
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_EQ(director().getRunningScene(), root);
    EXPECT_TRUE(root->isRunning());
    // The replaced top, then the two scenes above the root: 1 + 2.
    EXPECT_EQ(deaths, 3);
    director().popScene();  // the root stays
    stepper.step();
    EXPECT_EQ(director().getRunningScene(), root);
    // The root dies with the director, while the counter it writes to still exists.
    director().reset();
    EXPECT_EQ(deaths, 4);
}

TEST_F(SceneStack, ASceneMayReplaceItselfFromItsOwnAction) {
    RefPtr<Scene> next(Scene::create());  // held by the call-back until it runs
    // The replacement is asked for while the old scene's own action is still running, so the
    // switch has to survive being started from inside the scene it removes.
    scene->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([next] {
                                          Director::getInstance()->replaceScene(next.get());
                                      })));
    // 5 steps are 0.083 s, short of the 0.1 s delay. The sixth reaches it, and the switch is done
    // within that same step.
    stepper.step(5);
    EXPECT_NE(director().getRunningScene(), next);
    stepper.step();
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(SceneStack, FadePushRunsItsLengthAndKeepsTheSceneBeneath) {
    auto surface = HeadlessSurface::create(128, 72);
    ASSERT_NE(surface, nullptr);
    director().setFrameSize(128, 72);
    director().setRenderer(&surface->getRenderer());
    // Brightness of the middle pixel: the scenes draw nothing, so only the white cover shows.
    std::vector<int> cover;
    // One sample a frame from frame 1 on, so cover[i] belongs to frame i + 1.
    auto sample = [&] { cover.push_back(surface->readPixels().at(64, 36).r); };

    LiveScene incoming;
    director().pushScene(TransitionFade::create(0.4f, incoming.scene, Color3B::white()));
    stepper.step();
    sample();
    EXPECT_TRUE(director().isInTransition());
    // Lookups go to the scene coming in, which has entered and runs its jobs.
    EXPECT_EQ(director().getRunningScene(), incoming.scene);
    EXPECT_TRUE(incoming.scene->isRunning());
    stepper.touchDown(0, {1, 1});  // dropped: a transition is running
    // Takes the fade to frame 23, the last one still in transition.
    for (int i = 0; i < 22; ++i) {
        stepper.step();
        sample();
    }
    EXPECT_TRUE(director().isInTransition());
    stepper.step();  // frame 24 = 0.4 s
    sample();
    EXPECT_FALSE(director().isInTransition());
    // getRunningScene has named the incoming scene since the first frame, so the end of the fade
    // is read from getDrawnScene.
    EXPECT_EQ(director().getDrawnScene(), incoming.scene);
    EXPECT_EQ(director().getSceneStackSize(), 2u);
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(incoming.touches, 0);
    EXPECT_GT(incoming.jobRuns, 20);
    // The cover rises to its deepest at the middle (the scenes still show through) and is gone once
    // the new scene is in.
    EXPECT_LT(cover.front(), 40);
    // Index 11 is frame 12, 0.2 s into the 0.4 s fade. Frames 6 and 21, on either side, must be
    // less covered.
    EXPECT_NEAR(cover[11], 255 * TransitionFade::kDeepestCover, 8);
    EXPECT_LT(cover[5], cover[11]);
    EXPECT_LT(cover[20], cover[11]);
    EXPECT_EQ(cover.back(), 0);
    director().popScene();
    stepper.step();
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_TRUE(scene->isRunning());
}

// Every frame of a change of screens shows the old scene or the new one: a cut, a push, a pop and
// fades through black, with the output drawn every frame.
TEST_F(SceneStack, NoFrameOfASceneChangeShowsNeitherScene) {
    auto surface = HeadlessSurface::create(64, 36);
    ASSERT_NE(surface, nullptr);
    director().setFrameSize(64, 36);
    director().setRenderer(&surface->getRenderer());
    auto painted = [](Color4B c) {
        Scene* s = Scene::create();
        Sprite* fill = Sprite::createWithTexture(Texture::createWithImage(Image(8, 8, c), "fill"));
        // 8 x 200 gives a square of 1600 units, reaching from -160 to 1440 across, so the middle
        // pixel is well inside it.
        fill->setScale(200);
        fill->setPosition({640, 360});
        s->addChild(fill);
        return s;
    };
    // The middle pixel shows red (the old scene) or blue (the new one) at a fifth at least.
    auto showsAScene = [&](const std::string& when, int frame) {
        const Color4B p = surface->readPixels().at(32, 18);
        // Green is left out because neither scene has any. A frame covered in full black fails on
        // both channels.
        EXPECT_TRUE(p.r >= 40 || p.b >= 40) << when << " frame " << frame << ": (" << int(p.r) << "," << int(p.g)
                                             << "," << int(p.b) << ")";
    };
    director().replaceScene(painted({255, 0, 0, 255}));
    stepper.step(2);
    showsAScene("before", 0);
    struct Change {
        std::string name;
        std::function<void()> start;
    };
    // The changes build on each other, so their order matters: the pop removes what the fade in
    // pushed. Each scene is painted only when its change starts, since one made earlier would be
    // unowned while the steps before it drain the pool.
    const std::vector<Change> changes = {
        {"a cut", [&] { director().replaceScene(painted({0, 0, 255, 255})); }},
        {"a fade in", [&] { director().pushScene(TransitionFade::create(0.4f, painted({255, 0, 0, 255}))); }},
        {"a pop", [&] { director().popScene(); }},
        {"a fade over", [&] { director().replaceScene(TransitionFade::create(0.3f, painted({0, 0, 255, 255}))); }},
    };
    for (const Change& c : changes) {
        c.start();
        // 30 frames are 0.5 s, longer than the 0.4 s fade, so each change is over before the next
        // begins.
        for (int f = 1; f <= 30; ++f) {
            stepper.step();
            showsAScene(c.name, f);
        }
    }
    // The surface is local to this test, so the director lets go of its renderer before it is
    // destroyed.
    director().setRenderer(nullptr);
}

TEST_F(SceneStack, FadeReplaceDestroysTheOldScene) {
    int deaths = 0;
    auto* old = new Mortal<Scene>();
    old->deaths = &deaths;
    old->init();
    old->autorelease();
    director().replaceScene(old);
    stepper.step();
    Scene* next = Scene::create();
    director().replaceScene(TransitionFade::create(0.2f, next, Color3B::white()));
    // The fade lasts 0.2 s, or 12 frames. After 11 the old scene is alive and still running; the
    // twelfth ends the fade and destroys it.
    stepper.step(11);
    EXPECT_EQ(deaths, 0);  // still fading out
    EXPECT_TRUE(old->isRunning());
    stepper.step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(director().getDrawnScene(), next);
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(SceneStack, CameraMovesTheDrawnWorldOnly) {
    Camera* cam = scene->getDefaultCamera();
    ASSERT_NE(cam, nullptr);
    // Shorter than one frame of 1/60 s, so a single step completes the move.
    cam->runAction(MoveBy::create(0.01f, {5, 5}));
    stepper.step();
    EXPECT_EQ(cam->getPosition(), Vec2(5, 5));
    // The view shifts opposite to the camera: 100 - 5 = 95 on both axes.
    EXPECT_EQ(cam->getViewTransform().apply({100, 100}), Vec2(95, 95));
    EXPECT_EQ(scene->getChildrenCount(), 0u);  // not one of the scene's children
}

// A frame size in pixels, the design size asked for with its policy, and the window size that
// should result.
struct PolicyCase {
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float winW, winH;
};

TEST_F(SceneStack, ResolutionPoliciesAndPixelConversion) {
    // FIXED_HEIGHT keeps the design height and takes the width from the frame's shape: 720 x 2400
    // / 1080 = 1600. FIXED_WIDTH does the reverse: 1280 x 600 / 800 = 960, whatever design height
    // was asked for. EXACT_FIT keeps both design sides, even when the shapes differ.
    const PolicyCase cases[] = {
        {2400, 1080, 1600, 720, ResolutionPolicy::FIXED_HEIGHT, 1600, 720},
        {986.6667f, 480, 1973.3334f, 960, ResolutionPolicy::FIXED_HEIGHT, 1973.3334f, 960},
        {1024, 768, 1280, 960, ResolutionPolicy::FIXED_WIDTH, 1280, 960},
        {800, 600, 1280, 720, ResolutionPolicy::FIXED_WIDTH, 1280, 960},
        {800, 600, 1280, 720, ResolutionPolicy::EXACT_FIT, 1280, 720},
    };
    for (const auto& c : cases) {
        director().setFrameSize(c.frameW, c.frameH);
        director().setDesignResolutionSize(c.designW, c.designH, c.policy);
        EXPECT_NEAR(director().getWinSize().width, c.winW, 1e-2);
        EXPECT_NEAR(director().getWinSize().height, c.winH, 1e-2);
        // Top-left pixel is the top-left design point; bottom-right pixel is (width, 0).
        Vec2 tl = director().convertFrameToDesign({0, 0});
        // Frame y runs down and design y runs up, so the bottom of the frame comes out as 0.
        Vec2 br = director().convertFrameToDesign({c.frameW, c.frameH});
        EXPECT_NEAR(tl.y, c.winH, 1e-2);
        EXPECT_NEAR(br.x, c.winW, 1e-2);
        EXPECT_NEAR(br.y, 0, 1e-2);
        // The way back: the top-left design point has to land on pixel (0, 0) again.
        Vec2 px = director().getDesignToFrameTransform().apply(tl);
        EXPECT_NEAR(px.x, 0, 1e-2);
        EXPECT_NEAR(px.y, 0, 1e-2);
    }
}

}  // namespace
}  // namespace eng::test
