// The launch: the design-resolution rule, the trips to the background and back, and the loading
// screen's four seconds and hand-over.
#include <gtest/gtest.h>

#include "engine/backend/HeadlessSurface.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/AppDelegate.h"
#include "game/app/DesignResolution.h"
#include "game/end/EndFixture.h"
#include "game/home/HomeFixture.h"
#include "game/play/GameScene.h"
#include "game/screens/UILoadingScene.h"

namespace {

// The frame's width over height picks the fixed side. A ratio of 1.8 still keeps the width and a
// ratio of 2 keeps the height, so the cases place the switch somewhere above 1.8 and no higher
// than 2.
TEST(DesignResolution, WideFramesKeepTheHeightOthersTheWidth) {
    struct Case {
        float w, h;
        float designW, designH;
        eng::ResolutionPolicy policy;
    };
    // The free side follows the frame's own proportions: 2340x1080 keeps the height 720 and gets
    // 720 * 2340 / 1080 = 1560 across, while 2048x1536 keeps the width 1280 and gets 1280 * 1536 /
    // 2048 = 960 down.
    for (const Case& c : {Case{2340, 1080, 1560, 720, eng::ResolutionPolicy::FIXED_HEIGHT},
                          Case{1920, 1080, 1280, 720, eng::ResolutionPolicy::FIXED_WIDTH},
                          Case{2048, 1536, 1280, 960, eng::ResolutionPolicy::FIXED_WIDTH},
                          Case{1440, 720, 1440, 720, eng::ResolutionPolicy::FIXED_HEIGHT},
                          Case{1800, 1000, 1280, 1000 * 1280 / 1800.0f, eng::ResolutionPolicy::FIXED_WIDTH}}) {
        const DesignResolution r = designResolutionFor(c.w, c.h);
        EXPECT_FLOAT_EQ(r.width, c.designW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(r.height, c.designH) << c.w << "x" << c.h;
        EXPECT_EQ(r.policy, c.policy) << c.w << "x" << c.h;
    }
}

TEST(DesignResolution, TheLaunchAppliesItToTheViewsFrame) {
    eng::Director* d = eng::Director::getInstance();
    d->reset();
    applyDesignResolution(d, 2340, 1080);
    EXPECT_FLOAT_EQ(d->getWinSize().width, 1560);
    EXPECT_FLOAT_EQ(d->getWinSize().height, 720);
    // The director is shared by all tests in the process, so the design size set here must not
    // stay behind for the next one.
    d->reset();
}

class Background : public endtest::EndTest {
protected:
    // Counts direct children only; each comparison adds 0 or 1, so a result of 2 would reveal a
    // doubled overlay.
    int pauseOverlays(GameScene* level) {
        int n = 0;
        for (eng::Node* c : level->getChildren()) n += c->getName() == "pause";
        return n;
    }
    AppDelegate app;
};

TEST_F(Background, RollingPlayPausesAndShowsTheOverlayOnceEvenWhenItComesTwice) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimationRunning());
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(audio.isMusicPaused());
    // A second background call with no foreground between must change nothing: one foreground has
    // to be enough to undo both, and only one overlay may follow.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimationRunning());
    EXPECT_FALSE(audio.isMusicPaused());
    EXPECT_EQ(pauseOverlays(level), 0) << "the overlay comes a hundredth of a second after";
    stepper.step(3);
    EXPECT_EQ(pauseOverlays(level), 1);
    EXPECT_TRUE(level->paused) << "the level waits on its overlay";
    // Foreground tells the host it is back.
    bool logged = false;
    // One such call anywhere in the record is enough; its position and its arguments are not
    // checked.
    for (const HostCall& c : host.calls) logged |= c.name == "showlog";
    EXPECT_TRUE(logged);
}

TEST_F(Background, PrepareFailEndAndWinLeaveTheLevelAndTheMusicRunning) {
    for (PlayState state : {PlayState::Preparing, PlayState::FailEnd, PlayState::Won}) {
        GameScene* level = open({});
        ASSERT_NE(level, nullptr);
        stepper.step(2);
        // Without music playing, the check below that it is not paused would prove nothing.
        ASSERT_FALSE(audio.currentMusic().empty());
        // The state is written directly instead of being played to, so each pass tests only how
        // the app reacts to it.
        level->playState = state;
        app.applicationDidEnterBackground();
        EXPECT_FALSE(level->paused) << int(state);
        EXPECT_FALSE(audio.isMusicPaused()) << int(state);
        app.applicationWillEnterForeground();
        stepper.step(3);
        EXPECT_EQ(pauseOverlays(level), 0) << int(state);
    }
}

TEST_F(Background, ALevelPausedByThePlayerKeepsItsOneOverlay) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    tapWidget(level, "pause");
    ASSERT_EQ(pauseOverlays(level), 1);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // An extra overlay would come only after its delay, so counting straight after the foreground
    // call could miss it.
    stepper.step(3);
    EXPECT_EQ(pauseOverlays(level), 1);
}

class Foreground : public hometest::HomeTest {
protected:
    AppDelegate app;
};

TEST_F(Foreground, RefreshesTheHomeScreensAppWallCountAndVideoButton) {
    host.channel = LoginScene::appWallChannel();
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    stepper.step(2);
    // The button has to start hidden, or finding it visible later would not show that the
    // foreground call changed it.
    ASSERT_FALSE(widget(h, "btn_video")->isVisible());
    app.applicationDidEnterBackground();
    // The host's answers change while the app is away, so the screen can only learn of them on its
    // return.
    host.videoLoaded = true;
    host.appWallNum = 4;
    // No frame is stepped before the checks, so the refresh has to happen inside this call.
    app.applicationWillEnterForeground();
    EXPECT_TRUE(widget(h, "btn_video")->isVisible());
    EXPECT_FLOAT_EQ(widget(h, "buttom")->getContentSize().width, LoginScene::kWideBar);
    EXPECT_EQ(h->getAppNum(), 4);
}

class Loading : public hometest::HomeTest {
protected:
    int enterAdverts() { return hostCalls("showEnterfullAdv"); }
    // Runs a new loading screen until it is the running scene.
    UILoadingScene* start() {
        UILoadingScene* loading = UILoadingScene::create();
        if (!loading) return nullptr;
        director->runWithScene(loading);
        // A frame is spent only when the scene is not running yet; callers count their frames from
        // the point where it is.
        if (director->getRunningScene() != loading) stepper.step(1);
        return director->getRunningScene() == loading ? loading : nullptr;
    }
    struct HandOver {
        int frame = -1;   // the loading screen's own frame that starts the hand-over
        int advert = -1;  // the frame on which it asks for the entry advert
    };
    // Clears the host's record first, so a second run in the same test does not find the advert
    // request of the first. A field left at -1 means the event never came.
    HandOver handOver() {
        host.calls.clear();
        HandOver h;
        UILoadingScene* loading = start();
        // The fatal ASSERT macros need a function returning void, so this one reports with EXPECT
        // and leaves by the check below.
        EXPECT_NE(loading, nullptr);
        if (!loading) return h;
        // The limit of 400 frames turns a hand-over that never comes into a failed comparison
        // instead of an endless loop.
        for (int frame = 1; frame <= 400 && h.advert < 0; ++frame) {
            stepper.step(1);
            // Once the hand-over is seen the loading pointer is no longer read, since that scene
            // is about to give way to another.
            if (h.frame < 0 && loading->isHandingOver()) h.frame = frame;
            if (enterAdverts() > 0) h.advert = frame;
        }
        return h;
    }
};

TEST_F(Loading, LastsFourSecondsAndHandsOverOnTheFirstFrameAfter) {
    const HandOver first = handOver();
    // 240 frames fill the bar; the next one hands over, and the 0.01 s fade asks for the advert.
    EXPECT_EQ(first.frame, 241);
    EXPECT_EQ(first.advert, 242);
    // Half a second more gives a repeated request time to show up.
    stepper.step(30);
    EXPECT_EQ(enterAdverts(), 1) << "asked once";
    // Everything is in the caches now; it still takes four seconds.
    const HandOver again = handOver();
    EXPECT_EQ(again.frame, 241);
    EXPECT_EQ(again.advert, 242);
}

TEST_F(Loading, TheBarFillsAQuarterASecond) {
    UILoadingScene* loading = start();
    ASSERT_NE(loading, nullptr);
    stepper.step(60);
    EXPECT_NEAR(loading->getBar()->getPercent(), 25, 0.01);
    stepper.step(60);
    EXPECT_NEAR(loading->getBar()->getPercent(), 50, 0.01);
    // 60 + 60 + 119 = 239 frames, one short of the 240 that fill the bar, so it stands at about
    // 99.6 and nothing has been handed over.
    stepper.step(119);
    EXPECT_LT(loading->getBar()->getPercent(), 100);
    EXPECT_FALSE(loading->isHandingOver());
}

TEST_F(Loading, PreloadsTheSoundsInOrderAndStartsTheHomeMusic) {
    audio.clearEvents();
    UILoadingScene* loading = start();
    ASSERT_NE(loading, nullptr);
    stepper.step(2);
    std::vector<std::string> music, effects;
    // Music and effects are sorted into separate lists, so the order is checked within each kind
    // but not between the two.
    for (const auto& e : audio.events()) {
        if (e.kind == eng::AudioEvent::Kind::PreloadMusic) music.push_back(e.path);
        if (e.kind == eng::AudioEvent::Kind::PreloadEffect) effects.push_back(e.path);
    }
    EXPECT_EQ(music, UILoadingScene::musicFiles());
    // Comparing with effectFiles() alone would not notice a change in that list itself; the fixed
    // count and the two end names do. Stopping here on a wrong count also keeps front() and back()
    // off an empty list.
    ASSERT_EQ(effects.size(), 30u);
    EXPECT_EQ(effects, UILoadingScene::effectFiles());
    EXPECT_EQ(effects.front(), "Sound/gangzhuqiu.mp3");
    EXPECT_EQ(effects.back(), "Sound/slotgold.mp3");
    EXPECT_EQ(audio.currentMusic(), "Sound/mainscene.mp3");
    // The screenshot picture is there too.
    EXPECT_NE(director->getTextureCache()->getTextureForKey("temp/jietu.png"), nullptr);
}

// Where only the uploaded copy is kept (a window), the play sheet is uploaded on the first frame,
// before the sounds, pictures and layouts are loaded on the next: its pixels and its uploaded copy
// stand side by side while little else is held.
TEST_F(Loading, TheSheetIsUploadedOnItsOwnBeforeTheRestIsLoaded) {
    eng::TextureCache* cache = director->getTextureCache();
    // With both caches empty, the sheet has to be loaded afresh and still holds its pixels when
    // the test looks.
    cache->removeAllTextures();
    director->getSpriteFrameCache()->removeAllSpriteFrames();
    audio.clearEvents();
    auto surface = eng::HeadlessSurface::create(1280, 720);
    ASSERT_NE(surface, nullptr);
    // With this set, losing its pixels is the sign that the sheet has been uploaded.
    surface->getRenderer().setReleasePixelsAfterUpload(true);
    UILoadingScene* loading = UILoadingScene::create();
    ASSERT_NE(loading, nullptr);
    // The frame is found before the scene has run at all, so create() itself must have loaded the
    // sheet.
    eng::SpriteFrame* frame = director->getSpriteFrameCache()->getSpriteFrameByName("shadow.png");
    ASSERT_NE(frame, nullptr);
    eng::Texture* sheet = frame->getTexture();
    EXPECT_TRUE(sheet->hasPixels());
    EXPECT_EQ(cache->getTextureForKey("temp/jietu.png"), nullptr) << "loaded with the sheet";
    EXPECT_TRUE(audio.events().empty()) << "sounds loaded with the sheet";
    director->setRenderer(&surface->getRenderer());
    director->runWithScene(loading);
    stepper.step(1);
    EXPECT_FALSE(sheet->hasPixels()) << "the sheet waits for its first draw";
    EXPECT_EQ(cache->getTextureForKey("temp/jietu.png"), nullptr) << "loaded on the sheet's upload frame";
    stepper.step(1);
    // The surface ends with this test, so the director must let go of its renderer first.
    director->setRenderer(nullptr);
    EXPECT_NE(cache->getTextureForKey("temp/jietu.png"), nullptr);
    EXPECT_FALSE(audio.events().empty());
}

TEST_F(Loading, TheEntryAdvertsAnswerReplacesItWithTheHomeScreen) {
    host.answerAdverts = true;
    director->runWithScene(UILoadingScene::create());
    // The advert is asked for around frame 242; 260 frames leave time for the answer and the
    // change of scene.
    for (int i = 0; i < 260; ++i) {
        LoginScene::deliverHostEntries(1.0f / 60);
        stepper.step(1);
    }
    ASSERT_NE(running(), nullptr);
    EXPECT_NE(running()->getChildByName("LoginScene"), nullptr);
    // A depth of one shows that the loading screen was replaced, not left underneath.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

// From the full bar to the home screen every frame shows one of the two screens: the loading screen
// stays until the home screen takes its place, never a black frame between them.
TEST_F(Loading, NoBlackFrameBetweenTheLoadingScreenAndTheHomeScreen) {
    host.answerAdverts = true;
    auto surface = eng::HeadlessSurface::create(128, 72);
    ASSERT_NE(surface, nullptr);
    director->setFrameSize(128, 72);
    director->runWithScene(UILoadingScene::create());
    bool sawHome = false;
    for (int frame = 1; frame <= 280; ++frame) {
        // Drawing starts ten frames before the bar is full at 240 and goes on past the change of
        // screens.
        director->setRenderer(frame >= 230 ? &surface->getRenderer() : nullptr);
        LoginScene::deliverHostEntries(1.0f / 60);
        stepper.step(1);
        if (frame < 230) continue;
        const eng::Image image = surface->readPixels();
        long light = 0;
        // Four bytes a pixel; the fourth is left out of the sum, as opacity says nothing about
        // brightness.
        for (std::size_t k = 0; k + 3 < image.pixels.size(); k += 4)
            light += image.pixels[k] + image.pixels[k + 1] + image.pixels[k + 2];
        // The sum of three channels averaged over 128 * 72 = 9216 pixels, out of 765 at most; 60
        // is a mean of 20 a channel.
        EXPECT_GT(light / long(image.pixels.size() / 4), 60) << "frame " << frame << " is (nearly) black";
        // Stays true once set. Without it, a loading screen that never left would pass the
        // brightness check on every frame.
        sawHome = sawHome || (running() && running()->getChildByName("LoginScene"));
    }
    director->setRenderer(nullptr);
    EXPECT_TRUE(sawHome) << "the home screen came";
}

}  // namespace
