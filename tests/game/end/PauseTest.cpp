// Pausing a level: what stands still, what the back key does with each popup up, and the overlay.
#include "EndFixture.h"

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/play/GamePauseLayer.h"
#include "game/screens/BuyDialog.h"

namespace endtest {
namespace {

using PauseTest = EndTest;

// Sets four things going at once, the combo window, the hourglass wait, a shot in flight and the
// score's count-up, then compares each before and after a long pause.
TEST_F(PauseTest, PauseFreezesTheLevelsClocksAndResumesWhereTheyStopped) {
    playtest::LevelSetup setup;
    // Slow enough that the chain does not reach its end while the test runs.
    setup.speed = 20;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    level->comboCount = 2;
    // The combo timer counts upwards from 0, which is why it is expected to be larger after
    // Continue.
    level->comboTimer = 0;
    level->pauseroll();
    level->strikeEffect();
    stepper.step(13);
    // The shot must still be in flight and the score still counting when the pause comes; a
    // finished one would stand still anyway and prove nothing.
    ASSERT_FALSE(level->shotBalls.empty());
    level->addScore(500);
    stepper.step(2);
    ASSERT_LT(level->shownScore, 500);

    tapWidget(level, "pause");
    ASSERT_TRUE(level->paused);
    ASSERT_NE(level->getChildByName("pause"), nullptr);
    ASSERT_FALSE(level->shotBalls.empty());
    ASSERT_LT(level->shownScore, 500);
    // These values are read after the tap has stepped its three frames, so they are what the pause
    // left and not what stood before it.
    const float combo = level->comboTimer;
    const int shown = level->shownScore;
    const eng::Vec2 shot = level->shotBalls.front().ball->getPosition();
    // 600 steps are ten seconds.
    stepper.step(600);  // longer than the hourglass wait and the combo window
    EXPECT_FLOAT_EQ(level->comboTimer, combo);
    EXPECT_EQ(level->comboCount, 2);
    EXPECT_TRUE(level->hourglassActive) << "the hourglass wait stands still";
    EXPECT_EQ(level->shownScore, shown);
    ASSERT_FALSE(level->shotBalls.empty());
    EXPECT_EQ(level->shotBalls.front().ball->getPosition(), shot);

    tapWidget(level->getChildByName("pause"), "continue");
    EXPECT_FALSE(level->paused);
    EXPECT_EQ(level->getChildByName("pause"), nullptr);
    // The three steps inside the tap are enough to move both values on, from where they stopped
    // and not from the start.
    EXPECT_GT(level->comboTimer, combo);
    EXPECT_GT(level->shownScore, shown);
    ASSERT_TRUE(stepper.stepUntil([&] { return !level->hourglassActive; }, 60 * 6));
}

// What the chains and the shooters run by themselves stands still under the overlay as well: each
// case sets something going, the level pauses for 20 s (past an icon ball's 15 s) and the case's
// probe reads the same as at the pause; after Continue it moves on.
TEST_F(PauseTest, UnderTheOverlayTheChainsBallsAndShootersStandStill) {
    using Probe = std::function<std::vector<double>()>;
    // start sets the motion going and returns a probe that reads it as numbers. An empty probe
    // means the motion did not begin, which the loop turns into a failure.
    struct Case {
        const char* what;
        std::function<Probe(GameScene*, eng::Stepper&)> start;
    };
    const Case cases[] = {
        {"an icon ball's 15 s",
         [](GameScene* level, eng::Stepper& stepper) -> Probe {
             // The probe keeps its own reference, so the ball stays readable even if the chain
             // lets go of it.
             eng::RefPtr<Ball> ball = level->lines[0]->balls[2];
             ball->setEffectType(EFFECT_HOURGLASS, true);
             // Ten of the 15 seconds are used up, leaving five; a clock that ran on during the 20
             // second pause would pass its end and change the reading.
             stepper.stepSeconds(10);
             return [ball] { return std::vector<double>{ball->effectTime, double(ball->getEffect())}; };
         }},
        {"a shot gliding into its slot",
         [](GameScene* level, eng::Stepper& stepper) -> Probe {
             GameLine* line = level->lines[0];
             // Aimed at a ball of the chain, so that the shot meets it and has to be inserted.
             const eng::Vec2 at = worldOf(line->balls[3].get());
             stepper.touchDown(1, at);
             stepper.step(1);
             stepper.touchUp(1, at);
             // The glide is short, so the stepping stops on the very frame the insertion begins;
             // after 60 steps without one the case gives up.
             if (!stepper.stepUntil([line] { return line->inserting; }, 60)) return {};
             // The size is read along with the flag, so a ball added to the line during the pause
             // would show as well.
             return [line] { return std::vector<double>{double(line->inserting), double(line->balls.size())}; };
         }},
        {"the shooter's reload",
         [](GameScene* level, eng::Stepper& stepper) -> Probe {
             Emitter* shooter = level->emitters[0];
             // The point lies above the 720-high picture, away from the chain; only the shooter's
             // reload matters here.
             stepper.touchDown(1, {640, 900});
             stepper.step(1);
             stepper.touchUp(1, {640, 900});
             stepper.step(2);
             if (!shooter->moving) return {};
             return [shooter] {
                 const eng::Vec2 p = shooter->nextBall ? shooter->nextBall->getPosition() : eng::Vec2(-1, -1);
                 return std::vector<double>{double(shooter->moving), p.x, p.y};
             };
         }},
        {"a swap",
         [](GameScene* level, eng::Stepper& stepper) -> Probe {
             Emitter* shooter = level->emitters[0];
             shooter->swapBall();
             // Two steps bring the swap under way without finishing it.
             stepper.step(2);
             if (!shooter->swapping) return {};
             return [shooter] {
                 const eng::Vec2 p = shooter->curBall->getPosition();
                 return std::vector<double>{double(shooter->swapping), p.x, p.y};
             };
         }},
        {"a ball bursting",
         [](GameScene* level, eng::Stepper& stepper) -> Probe {
             GameLine* line = level->lines[0];
             // The reference is taken before the ball leaves the line; otherwise pop_back could
             // release the last one and destroy it.
             eng::RefPtr<Ball> ball = line->balls.back();
             line->balls.pop_back();
             ball->crush(false, false);
             stepper.step(3);
             return [ball] {
                 // The parent is read next to the opacity, so the ball's removal from the scene
                 // counts as a change too.
                 return std::vector<double>{double(ball->getOpacity()), double(ball->getParent() != nullptr)};
             };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playtest::LevelSetup setup;
        setup.speed = 20;
        GameScene* level = open(setup);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        // Done before the case starts, so the reading does not change merely because the chain
        // rolls on.
        for (GameLine* line : level->lines) line->pauseroll();  // the chain stands still, nothing ends
        const Probe probe = c.start(level, stepper);
        ASSERT_TRUE(probe) << "the case got going";
        // The handler is called directly because tapWidget would step three more frames, in which
        // a short motion such as the swap could run on or end before the pause is read.
        level->pauseTouchDowm(level->pauseButton, eng::ui::Widget::TouchEventType::ENDED);
        ASSERT_TRUE(level->paused);
        const std::vector<double> atPause = probe();
        stepper.stepSeconds(20);
        EXPECT_EQ(probe(), atPause);
        tapWidget(level->getChildByName("pause"), "continue");
        ASSERT_FALSE(level->paused);
        stepper.step(20);
        // One changed number is enough for the two lists to differ.
        EXPECT_NE(probe(), atPause) << "it goes on after Continue";
    }
}

// Counts the frames that reach the device.
class PresentCount : public eng::Renderer {
public:
    // Tests set this back to 0 to begin a new count.
    int presents = 0;
    int getPixelsWide() const override { return 1280; }
    int getPixelsHigh() const override { return 720; }

protected:
    // The drawing calls do nothing; the class needs them only to be complete, and a presented
    // frame is the one thing it records.
    void deviceClear(eng::Color4B) override {}
    void deviceSetClip(const eng::PixelRect*) override {}
    void deviceDrawGeometry(eng::Texture*, eng::BlendMode, const eng::Vertex*, int, const int*, int) override {}
    void devicePresent() override { ++presents; }
};

TEST_F(PauseTest, BehindTheOverlayTheLevelRedrawsAtMostOnceASecondAndInPlayEveryFrame) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // Lives on the test's stack, so the director has to be given a null renderer before the test
    // returns.
    PresentCount device;
    director->setRenderer(&device);
    stepper.step(60);
    // Two of the 60 frames may be missing without a failure.
    EXPECT_GE(device.presents, 58) << "the chains roll on every frame";
    tapWidget(level, "pause");
    ASSERT_TRUE(level->paused);
    // The overlay moves while it opens and redraws often, so those frames are left out of the
    // count.
    stepper.step(30);  // the overlay's opening
    device.presents = 0;
    stepper.step(240);
    // 240 steps are four seconds: one redraw a second gives 4, and one more is allowed because the
    // window may begin just before a redraw.
    EXPECT_LE(device.presents, 4 + 1) << "four seconds behind the overlay: the snow's steps at most";
    tapWidget(level->getChildByName("pause"), "continue");
    // Set back after the tap, so its own three steps do not count towards the 60.
    device.presents = 0;
    stepper.step(60);
    EXPECT_GE(device.presents, 58) << "the level moves again on every frame";
    director->setRenderer(nullptr);
}

TEST_F(PauseTest, ThePauseButtonOpensOneOverlayAndNothingOnceTheLevelIsOver) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    tapWidget(level, "pause");
    // The overlay's mask takes every touch; a press that still arrives is refused by the check.
    tapWidget(level, "pause");
    // Calls the handler past the mask, so that the level's own check is what has to refuse a
    // second overlay.
    level->pauseTouchDowm(level->pauseButton, eng::ui::Widget::TouchEventType::ENDED);
    int overlays = 0;
    for (eng::Node* n : level->getChildren()) overlays += n->getName() == "pause";
    EXPECT_EQ(overlays, 1);
    // Three presses give two sounds: the opening tap and the direct call, which clicks although it
    // is refused. The tap that the mask caught makes none.
    EXPECT_EQ(audio.effectPlayCount("Sound/anjianshengyin.mp3"), 2);
    tapWidget(level->getChildByName("pause"), "continue");

    // The state is set by hand while the button is still there to be tapped, so the refusal has to
    // come from the state.
    level->playState = PlayState::Won;
    tapWidget(level, "pause");
    EXPECT_FALSE(level->paused);
    EXPECT_EQ(level->getChildByName("pause"), nullptr);
}

TEST_F(PauseTest, TheBackKeyDuringPlay) {
    struct Case {
        const char* up;   // a popup on the running scene, or none
        bool pauses;      // the level pauses and shows its overlay
        bool closes;      // the popup starts closing
    };
    const Case cases[] = {
        {nullptr, true, false},        {"SlotDialog", false, false}, {"WinDialog", false, false},
        {"GameOverLayer", false, false}, {"BuyDialog", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.up ? c.up : "nothing up");
        GameScene* level = open({});
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        eng::Node* popup = nullptr;
        // Only the shop is expected to close, so only it has to be the real dialog. The others are
        // plain nodes that carry the name, which is enough to keep the level from pausing.
        if (c.up && std::string(c.up) == "BuyDialog") {
            popup = BuyDialog::create(0);
        } else if (c.up) {
            popup = eng::Node::create();
            popup->setName(c.up);
        }
        if (popup) running()->addChild(popup);
        // Gives a real popup time to open before the key comes.
        stepper.step(20);
        stepper.keyUp(static_cast<int>(eng::KeyCode::Back));
        stepper.step(1);
        EXPECT_EQ(level->paused, c.pauses);
        EXPECT_EQ(level->getChildByName("pause") != nullptr, c.pauses);
        if (c.closes) {
            // The closing takes some frames, so the shop is looked for only after 40 steps.
            stepper.step(40);
            EXPECT_EQ(child(c.up), nullptr) << "closed and removed";
        } else if (popup) {
            // The same wait as for the shop, so a popup that was wrongly closed would be gone by
            // now.
            stepper.step(40);
            EXPECT_NE(child(c.up), nullptr);
        }
    }
}

TEST_F(PauseTest, WhilePausedTheBackKeyReachesNothing) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // The back key itself makes the pause here; the second press below then meets a paused level.
    stepper.keyUp(static_cast<int>(eng::KeyCode::Back));
    stepper.step(1);
    ASSERT_TRUE(level->paused);
    BuyDialog* shop = BuyDialog::create(1);
    running()->addChild(shop);
    stepper.step(20);
    stepper.keyUp(static_cast<int>(eng::KeyCode::Back));
    // As long as the shop needs to close and vanish in the previous test, so finding it afterwards
    // means the key did nothing.
    stepper.step(40);
    EXPECT_NE(child("BuyDialog"), nullptr) << "the level's key listener is suspended with it";
}

TEST_F(PauseTest, RestartWithoutLivesOpensTheShopOverTheOverlayAndStaysPaused) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // Spends every life the profile has, so that a restart cannot be paid for.
    player()->useLove(player()->getLove());
    tapWidget(level, "pause");
    tapWidget(level->getChildByName("pause"), "restart");
    auto* shop = dynamic_cast<BuyDialog*>(child("BuyDialog"));
    ASSERT_NE(shop, nullptr);
    // The opener is the number given to create; the pause overlay's shop carries 1, while the back
    // key test makes its own with 0.
    EXPECT_EQ(shop->opener(), 1);
    EXPECT_TRUE(level->paused);
    EXPECT_NE(level->getChildByName("pause"), nullptr);
    // No advert is asked for and the chains stay visible: the restart stops at the shop, before
    // anything of the level is given up.
    EXPECT_EQ(hostCalls("showCountfullAdv"), 0);
    EXPECT_TRUE(level->lines[0]->isVisible());
}

TEST_F(PauseTest, RestartSaysItCostsALifeOnlyWhereItDoes) {
    struct Case {
        const char* what;
        bool progression, wonBefore;
        bool says;
    } cases[] = {{"one by one, not won", true, false, true},
                 {"one by one, won before", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo::Services services;
        services.store = store.get();
        services.levels = swCsvMgr::getInstance()->GetCsvLevel();
        // The store outlives the loop, so each case writes all three keys again, and does so
        // before the new PlayerInfo is made and initialised from it.
        store->setBoolForKey(PlayerInfo::kProgressionKey, c.progression);
        store->setBoolForKey(PlayerInfo::kAllOpenKey, false);
        store->setStringForKey("map", "");
        PlayerInfo::setInstance(new PlayerInfo(services));
        player()->init();
        const int id = addLevel({});
        // The earlier win has to be recorded before the level opens, under the id that addLevel
        // has just given out.
        if (c.wonBefore) player()->setMapScore(id, 900);
        GameScene* level = openId(id);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        tapWidget(level, "pause");
        eng::Node* overlay = level->getChildByName("pause");
        ASSERT_NE(overlay, nullptr);
        // A missing widget comes through the cast as null, so the line below tests whether the
        // notice exists at all.
        auto* cost = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(overlay, "restartcost"));
        EXPECT_EQ(cost != nullptr, c.says);
        if (cost) EXPECT_EQ(cost->getString(), "Restart costs 1 life");
    }
}

TEST_F(PauseTest, LevelsFromThePauseOverlayHideTheChainsAndAskTheHost) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    tapWidget(level, "pause");
    tapWidget(level->getChildByName("pause"), "appwall");
    EXPECT_FALSE(level->lines[0]->isVisible());
    ASSERT_FALSE(host.calls.empty());
    // The request carries the numbers 2 and 1, and the answer posted below repeats them.
    EXPECT_EQ(host.calls.back(), HostCall("showCountfullAdv", 2, 1));
    // Turns off the scripted host's own answers, so that the one posted by hand is the one that
    // counts.
    host.answerAdverts = false;
    host.entries().postAdvShowCompelete(2, 1, false);
    deliver(5);
    // Opened directly, the level has no level select beneath: the way leads through the home screen,
    // with a new level select over it.
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->getChildByName("GameScene"), nullptr);
    EXPECT_NE(running()->getChildByName("MainScene"), nullptr);
    // Index 0 is the bottom of the stack: the home screen lies there, with the level select
    // running above it.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    ASSERT_NE(director->getSceneAt(0), nullptr);
    EXPECT_NE(director->getSceneAt(0)->getChildByName("LoginScene"), nullptr);
}

// The host answers while the level stands frozen: its deferred step must not wait on the level layer.
TEST_F(PauseTest, TheHostsAnswersLeaveThePausedLevel) {
    // A level select that can be made, so "levels" has somewhere to go.
    struct Screens : GameScreens {
        // Replaces this one screen and leaves the rest of GameScreens as they are.
        eng::Scene* createLevelSelectScene() override {
            eng::Scene* s = eng::Scene::create();
            s->setName("MainScene");
            return s;
        }
    } withSelect;
    LoginScene::setScreenFactory(&withSelect);
    host.answerAdverts = true;
    struct Case {
        const char* button;
        bool replaces;  // a new level scene replaces this one; else the level select goes over it
    };
    for (const Case c : {Case{"restart", true}, Case{"appwall", false}}) {
        SCOPED_TRACE(c.button);
        // An empty scene goes underneath and the level is pushed over it, so leaving the level can
        // be told apart by the depth of the stack.
        director->runWithScene(eng::Scene::create());
        eng::Scene* levelScene = GameScene::createScene(addLevel({}));
        ASSERT_NE(levelScene, nullptr);
        director->pushScene(levelScene);
        stepper.step(2);
        auto* level = dynamic_cast<GameScene*>(running()->getChildByName("GameScene"));
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        const std::size_t depth = director->getSceneStackSize();
        tapWidget(level, "pause");
        ASSERT_TRUE(level->paused);
        tapWidget(level->getChildByName("pause"), c.button);
        // Hands over the host's answer and then steps 30 frames. If the deferred step hung on the
        // paused level, it would not run and the scene would stay.
        deliver(30);
        // Only the address is compared, since a replaced scene may already have been freed.
        ASSERT_NE(running(), levelScene) << "the paused level is left";
        if (c.replaces) {
            // Replacing keeps the depth as it was, for example 2, while pushing the level select
            // would make it 3.
            EXPECT_EQ(director->getSceneStackSize(), depth);
            auto* fresh = dynamic_cast<GameScene*>(running()->getChildByName("GameScene"));
            ASSERT_NE(fresh, nullptr);
            EXPECT_FALSE(fresh->paused);
            EXPECT_EQ(fresh->getChildByName("pause"), nullptr);
        } else {
            EXPECT_EQ(director->getSceneStackSize(), depth + 1);
            EXPECT_EQ(running()->getName(), "MainScene");
        }
        // Empties the scene stack, so that the next case measures its depth from the same start.
        director->reset();
    }
    // withSelect is local to this test, so the factory is pointed back at the fixture's screens
    // before it goes out of scope.
    LoginScene::setScreenFactory(&screens);
}

}  // namespace
}  // namespace endtest
