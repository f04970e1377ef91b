// The level select over the shipped map: which levels are open and marked, what a tap costs, the
// flying heart and the busy time, the back key and the return button, the scroll to the level to
// play, the header's refreshers. With ORBELA_SAVE_FRAMES set to a folder the run leaves
// levelselect_page1.png, levelselect_page20.png and levelselect_level.png there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/HeadlessSurface.h"
#include "engine/base/Log.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/app/GameScreens.h"
#include "game/data/swCsvMgr.h"
#include "game/host/LoginScene.h"
#include "game/host/ScriptedHost.h"
#include "game/popup/PopupFrame.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/BuyDialog.h"
#include "game/screens/MainScene.h"
#include "game/screens/UILoadingScene.h"
#include "game/support/ShippedFixture.h"

namespace {

// The key code passed to keyUp wherever a test presses the back key.
constexpr int kBack = 6;

// Runs the real level select and game screens over a bare home scene at the root, with a scripted
// host that records what the game asks of it. The tests reach the map through open() and act by
// taps and keys; the profile and the language table are set directly.
class LevelSelect : public shipped::ShippedTest {
protected:
    // The base class goes first because it provides the director and the stepper. If it skipped or
    // failed, nothing here may touch them. Host and screen factory are in place before the home
    // scene runs, so that open() finds both.
    void SetUp() override {
        ShippedTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        // The language table belongs to a singleton, so the locale is pinned here and does not
        // depend on the machine. With this source the header reads "Full".
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([] { return false; }, [] { return std::string(); });
        LoginScene::setHost(&host);
        LoginScene::setScreenFactory(&screens);
        home = eng::Scene::create();
        home->setName("home");
        director->runWithScene(home);
        stepper.step(1);
    }
    // LoginScene holds pointers to two members of this fixture. They are cleared before the
    // members are destroyed, and the table's locale source is replaced too, so nothing set for one
    // test is left to the next.
    void TearDown() override {
        LoginScene::setHost(nullptr);
        LoginScene::setScreenFactory(nullptr);
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        ShippedTest::TearDown();
    }
    // A constant time keeps the lives countdown independent of the real clock.
    std::function<std::time_t()> profileClock() const override {
        return [] { return std::time_t(1773489600); };
    }

    static PlayerInfo* player() { return PlayerInfo::getInstance(); }
    eng::Scene* running() const { return director->getRunningScene(); }
    // Looks among the direct children of whichever scene runs now. After a scene change the same
    // name is therefore searched in the new scene, and the result is null when no scene runs.
    eng::Node* child(const char* name) const { return running() ? running()->getChildByName(name) : nullptr; }

    // Opens the level select over the home scene, as the start button does.
    MainScene* open() {
        // Three frames let the scene change take effect. If the map is not there by then, the cast
        // yields null and the caller's assertion stops the test.
        LoginScene::AdvShowCompelete(2, 0, false);
        stepper.step(3);
        return dynamic_cast<MainScene*>(child("MainScene"));
    }
    void setLives(int n) {
        // Spending all the lives first makes the result exactly n, whatever the profile had. The
        // header is not refreshed by this, so a test that needs the new number on screen calls
        // updataLove or updataLoveTimes itself.
        player()->useLove(player()->getLove());
        player()->addLoveWithOutLimit(n);
    }
    eng::Vec2 where(eng::Node* node) const { return node->convertToWorldSpaceAR(eng::Vec2()); }
    void tap(eng::Node* node) {
        stepper.tap(where(node));
        stepper.step(2);
    }
    // Scrolls the map so that the level's button is on screen, and taps it.
    void tapLevel(MainScene* select, int id) {
        // The button must be inside the window before its world position is used for the tap; the
        // step after the jump lets the list move. A failed assertion here leaves this helper
        // alone, and the calling test carries on.
        select->list()->jumpToPercentHorizontal(select->caculataItemPrecentInList(select->list(), id));
        stepper.step(1);
        eng::ui::Button* b = select->levelButton(id);
        ASSERT_NE(b, nullptr) << id;
        tap(b);
    }
    // The tests do not empty the call log, so the number covers everything since the test began: 0
    // means the host was not asked at all, 1 that it was asked once in total.
    int calls(const HostCall& call) const {
        int n = 0;
        for (const auto& c : host.calls) n += c == call;
        return n;
    }

    ScriptedHost host;
    GameScreens screens;
    // A plain pointer: the director keeps the scene alive while it is at the bottom of the stack.
    eng::Scene* home = nullptr;
};

// No init() call is made on the profile here. The start-up test further down makes one and then
// finds the whole map open, so locks can be checked only without it.
TEST_F(LevelSelect, AFreshProfileOpensOnLevelOneBrightAndMarkedTheRestLocked) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getName(), "MainScene");
    EXPECT_EQ(audio.currentMusic(), "Sound/mainscene.mp3");
    eng::ui::Button* first = select->levelButton(1001);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isBright());
    EXPECT_EQ(select->markedLevel(), 1001);
    eng::Node* mark = seek(first, "identification");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_GT(mark->getNumberOfRunningActions(), 0u) << "the marker bobs";
    for (int id : {1002, 1100, 1680}) {
        eng::ui::Button* b = select->levelButton(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_FALSE(b->isBright()) << id;
        EXPECT_FALSE(seek(b, "identification")->isVisible()) << id;
    }
    // The strip is the 36 pages side by side, each shown 1280 x 720.
    EXPECT_EQ(select->list()->getItems().size(), 36u);
    // 36 pages of 1280 points make a strip 46080 points wide.
    EXPECT_FLOAT_EQ(select->getTotalWidth(), 36 * 1280.0f);
    ASSERT_NE(select->timeText(), nullptr);
    ASSERT_NE(select->loveText(), nullptr);
    EXPECT_EQ(select->timeText()->getString(), "Full");
    // A locked level costs nothing and starts nothing: it shakes and names the level that opens it.
    tapLevel(select, 1002);
    // Even a locked button gives the click sound, and one tap gives it once.
    EXPECT_EQ(audio.effectPlayCount("Sound/anjianshengyin.mp3"), 1);
    EXPECT_EQ(player()->getLove(), 5);
    EXPECT_TRUE(host.calls.empty() || calls(HostCall("showCountfullAdv", 3, 1002)) == 0);
    EXPECT_EQ(child("BuyDialog"), nullptr);
    keep("levelselect_page1");
}

// The word names the level just before the tapped one, counted from 1: id 1016 is level 16, so the
// text says level 15. The cases also spread over different places on the map, as the word's plate
// has to find free room each time.
TEST_F(LevelSelect, ALockedLevelShakesAndSaysWhichLevelOpensIt) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    struct Case {
        int id;
        const char* word;
    } cases[] = {{1003, "Win level 2 to open it"}, {1002, "Win level 1 to open it"},
                 {1010, "Win level 9 to open it"},  {1016, "Win level 15 to open it"},
                 {1019, "Win level 18 to open it"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        eng::ui::Button* b = select->levelButton(c.id);
        ASSERT_NE(b, nullptr);
        // Scrolling is done here and not through tapLevel because the resting position has to be
        // read after the scroll and before the tap starts the shake.
        select->list()->jumpToPercentHorizontal(select->caculataItemPrecentInList(select->list(), c.id));
        stepper.step(1);
        const eng::Vec2 rest = b->getPosition();
        tap(b);
        EXPECT_NE(b->getActionByTag(MainScene::kShakeTag), nullptr) << "it shakes";
        EXPECT_NE(b->getPosition(), rest);
        auto* word = dynamic_cast<eng::ui::Text*>(select->getChildByName("lockedword"));
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->getString(), c.word);
        EXPECT_TRUE(word->isVisible());
        // The word and its plate are in the window, under the header, and cover no level button.
        auto box = [](eng::Node* n) {
            // Both corners are taken to world space, so scaling by the parents is included and
            // boxes from different branches of the scene can be compared.
            const eng::Vec2 low = n->convertToWorldSpace(eng::Vec2());
            const eng::Vec2 high = n->convertToWorldSpace(eng::Vec2(n->getContentSize().width, n->getContentSize().height));
            return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
        };
        ASSERT_EQ(word->getChildrenCount(), 1u);
        const eng::Rect plate = box(word->getChildren().front());
        const eng::Size win = director->getWinSize();
        EXPECT_GE(plate.getMinX(), 0);
        EXPECT_LE(plate.getMaxX(), win.width);
        EXPECT_GE(plate.getMinY(), 0);
        // The plate's top edge has to stay below the strip at the top of the window that
        // kHeaderClear reserves.
        EXPECT_LE(plate.getMaxY(), win.height - MainScene::kHeaderClear);
        // Forty ids cover the tapped levels and their neighbours. Buttons that are scrolled away
        // are tested as well, which does no harm because the plate is inside the window.
        for (int id = 1001; id <= 1040; ++id) {
            eng::ui::Button* other = select->levelButton(id);
            if (!other) continue;
            eng::Rect at = box(other);
            // The tapped button is in mid-shake. Taking away its current shift from rest gives the
            // box it normally fills, so the result does not depend on the frame of the shake.
            if (other == b) at.origin = at.origin - (b->getPosition() - rest);  // where it rests
            EXPECT_FALSE(plate.intersectsRect(at)) << "covers level " << id - 1000;
        }
        // The marker is tested apart from its button, as a child may reach outside its parent's
        // box.
        eng::ui::Widget* pin = eng::ui::Helper::seekWidgetByName(select->levelButton(select->markedLevel()), "identification");
        ASSERT_NE(pin, nullptr);
        ASSERT_TRUE(pin->isVisible());
        EXPECT_FALSE(plate.intersectsRect(box(pin))) << "covers the pin";
        keep(std::string("levelselect_locked_") + std::to_string(c.id));
        // Half a second is longer than the shake, and the exact comparison catches a button left
        // slightly off its place.
        stepper.stepSeconds(0.5);
        EXPECT_EQ(b->getPosition(), rest) << "back where it stood";
    }
    EXPECT_EQ(player()->getLove(), 5);
    EXPECT_EQ(calls(HostCall("showCountfullAdv", 3, 1002)) + calls(HostCall("showCountfullAdv", 3, 1003)), 0);
    // Counted from the last tap, the word has had more than two and a half seconds.
    stepper.stepSeconds(2.0);
    EXPECT_EQ(select->getChildByName("lockedword"), nullptr) << "the word fades away";
}

TEST_F(LevelSelect, AfterTheProfileStartUpEveryLevelIsOpenAndStartsWithoutALife) {
    // This start-up call is what opens the levels that are locked in the tests above.
    ASSERT_TRUE(player()->init());
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    for (int id : {1002, 1350, 1680}) EXPECT_TRUE(select->levelButton(id)->isBright()) << id;
    for (int id : {1001, 1377}) {
        tapLevel(select, id);
        // No heart flies when no life is spent, so the map is not busy and the host has been asked
        // already when the tap's own frames are over.
        EXPECT_FALSE(select->isBusy());
        EXPECT_EQ(calls(HostCall("showCountfullAdv", 3, id)), 1) << id;
    }
    EXPECT_EQ(player()->getLove(), 5);
}

TEST_F(LevelSelect, BackFromALevelTheMapShowsAgainAfterTheFadeThatOpenedTheLevel) {
    ASSERT_TRUE(player()->init());
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    // The scene is remembered to prove that the way back leads to the same map and not to a newly
    // built one. It stays on the director's stack beneath the level.
    eng::Scene* map = running();
    host.answerAdverts = true;
    tapLevel(select, 1003);
    // The tests pass one frame's time to deliverHostEntries themselves; the level scene then has
    // up to 60 frames to appear.
    LoginScene::deliverHostEntries(1.0f / 60);
    ASSERT_TRUE(stepper.stepUntil([&] { return child("GameScene") != nullptr; }, 60));
    stepper.step(30);
    EXPECT_EQ(map->getOpacity(), 0) << "faded out on the way to the host";
    // "levels" from the level goes back down to this map.
    director->popScene();
    stepper.step(2);
    ASSERT_EQ(running(), map);
    EXPECT_EQ(map->getOpacity(), 255);
    // The displayed opacity includes what the parents pass down. A button with full opacity of its
    // own would still be invisible under a faded scene, so the root, the layout and a button are
    // all checked.
    EXPECT_EQ(select->layoutRoot()->getDisplayedOpacity(), 255);
    EXPECT_EQ(select->levelButton(1003)->getDisplayedOpacity(), 255);
}

TEST_F(LevelSelect, WithoutLivesAnUnpassedLevelOpensTheShopAndSpendsNothing) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    // Taken after opening the map, so level 1 is open and still unpassed; the missing life alone
    // stands in the way.
    setLives(0);
    tapLevel(select, 1001);
    auto* shop = dynamic_cast<BuyDialog*>(child("BuyDialog"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->opener(), 0);
    EXPECT_EQ(player()->getLove(), 0);
    EXPECT_FALSE(select->isBusy());
    EXPECT_EQ(calls(HostCall("showCountfullAdv", 3, 1001)), 0);
    // The back key closes the shop and leaves the map where it is.
    stepper.keyUp(kBack);
    stepper.step(60);
    EXPECT_EQ(child("BuyDialog"), nullptr);
    EXPECT_EQ(child("MainScene"), select);
}

TEST_F(LevelSelect, TheLastLifeShowsZeroAtOnceAndTheLevelOpensASecondLater) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    setLives(1);
    // setLives changed the profile alone. Without this refresh the header would not show the 1
    // from which it is to drop to 0.
    select->updataLove();
    host.answerAdverts = true;
    tapLevel(select, 1001);
    EXPECT_TRUE(select->isBusy());
    // The life is gone at the moment of the tap, while the level waits for the heart to finish.
    EXPECT_EQ(player()->getLove(), 0);
    EXPECT_EQ(select->loveText()->getString(), "0");
    eng::Node* heart = child("flyingHeart");
    ASSERT_NE(heart, nullptr);
    // The heart's tag is the id of the level it was sent for.
    EXPECT_EQ(heart->getTag(), 1001);
    auto* minus = dynamic_cast<eng::ui::Text*>(heart->getChildByName("minus"));
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->getString(), "-1");
    // With cascading on, the "-1" inside the heart fades together with it.
    EXPECT_TRUE(heart->isCascadeOpacityEnabled());

    // 2 frames of the tap are gone; the heart flies 60 frames.
    stepper.step(54);
    EXPECT_EQ(calls(HostCall("showCountfullAdv", 3, 1001)), 0) << "not before the heart is gone";
    EXPECT_NE(child("flyingHeart"), nullptr);
    // The 2 frames of the tap and the 54 just stepped make 56 of 60. Up to ten more reach frame
    // 66, so the request has to come close to the end of the flight and not merely some time
    // later.
    ASSERT_TRUE(stepper.stepUntil([&] { return calls(HostCall("showCountfullAdv", 3, 1001)) == 1; }, 10));
    EXPECT_FALSE(select->isBusy());
    EXPECT_EQ(child("flyingHeart"), nullptr);
    LoginScene::deliverHostEntries(1.0f / 60);
    ASSERT_TRUE(stepper.stepUntil([&] { return child("GameScene") != nullptr; }, 60));
    stepper.step(90);
    keep("levelselect_level");
}

TEST_F(LevelSelect, WhileTheHeartFliesTapsAndTheBackKeyAreIgnored) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    setLives(3);
    tapLevel(select, 1001);
    ASSERT_TRUE(select->isBusy());
    // tap is used directly since the button is already on screen and tapLevel would scroll the map
    // again. With three lives at the start, a second accepted tap would leave 1 and not 2.
    tap(select->levelButton(1001));
    tap(select->returnButton());
    stepper.keyUp(kBack);
    stepper.step(2);
    EXPECT_EQ(player()->getLove(), 2) << "one life only";
    EXPECT_EQ(child("MainScene"), select) << "neither the return button nor the back key left";
    EXPECT_EQ(child("BuyDialog"), nullptr);
    // Seventy frames outlast the 60 of the flight. The single host call then shows that the
    // ignored taps were dropped and not kept for later.
    stepper.step(70);
    EXPECT_FALSE(select->isBusy());
    EXPECT_EQ(calls(HostCall("showCountfullAdv", 3, 1001)), 1);
}

TEST_F(LevelSelect, TheFirstLifeOutOfAFullSetStartsTheCountdownAtOnce) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->timeText()->getString(), "Full");
    tapLevel(select, 1001);
    EXPECT_EQ(player()->getLove(), 4);
    EXPECT_EQ(select->loveText()->getString(), "4");
    // The countdown has to begin with its whole period in the same moment that 5 lives become 4.
    // The expected text comes from the formatter itself, so a different period or layout needs no
    // change here.
    EXPECT_EQ(select->timeText()->getString(), LoginScene::loveTimeText(LoginScene::kLoveSeconds));
}

TEST_F(LevelSelect, TheReturnButtonAndTheBackKeyGoHome) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    tap(select->returnButton());
    stepper.step(2);
    EXPECT_EQ(running(), home);
    // Going home ends the first map, so its pointer must not be used again and a new map is opened
    // for the back key.
    select = open();
    ASSERT_NE(select, nullptr);
    stepper.keyUp(kBack);
    stepper.step(2);
    EXPECT_EQ(running(), home);
}

TEST_F(LevelSelect, OnATwoToOneWindowTheHeaderSpansItAndTheMapFillsTheWidth) {
    // A wide window (2340 x 1080 on a phone) keeps 720 points of height: 1560 wide.
    director->setFrameSize(1560, 720);
    // At a fixed height of 720 the phone's scale is 1080 / 720 = 1.5, and 2340 / 1.5 gives the
    // 1560 points of width.
    director->setDesignResolutionSize(1560, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    eng::Node* head = seek(select->layoutRoot(), "head");
    ASSERT_NE(head, nullptr);
    const eng::Vec2 corner = head->convertToWorldSpace(eng::Vec2());
    // The header is centred: the space left over is halved on both sides, and its top edge meets
    // the window's at 720.
    EXPECT_NEAR(corner.x, (1560 - head->getContentSize().width) / 2, 0.5f);
    EXPECT_NEAR(corner.y + head->getContentSize().height, 720, 0.5f);
    EXPECT_FLOAT_EQ(select->list()->getContentSize().width, 1560);
    // The button's left edge is 20 points from the window's, so its centre lies half its width
    // further in.
    EXPECT_NEAR(where(select->returnButton()).x, select->returnButton()->getContentSize().width / 2 + 20, 0.5f);
    // The level to play still lands in the middle of the wider window.
    player()->setMapScore(1376, 100);
    player()->setCurSceneID(1376);
    // The map picks its marked level and its scroll position when it opens, so it has to be left
    // and opened again after the profile changed. The middle is now 1560 / 2 = 780.
    director->popToRootScene();
    stepper.step(2);
    select = open();
    ASSERT_NE(select, nullptr);
    EXPECT_NEAR(where(select->levelButton(1377)).x, 780, 1.0f);
    if (std::getenv("ORBELA_SAVE_FRAMES")) {
        // The surface has to match the wider window before the picture is kept.
        surface = eng::HeadlessSurface::create(1560, 720);
        keep("levelselect_wide");
    }
    // Back to the 1280 x 720 window that the numbers in the other tests rest on.
    director->setFrameSize(1280, 720);
    director->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
}

// No fixture is needed, as squeezePass works on a single node. A width of 120 gets a scale of 80 /
// 120 and shows as 80; exactly 80 is the edge case and stays at 1, and a narrow 60 is not
// stretched. The height is left alone in each case.
TEST(LevelSelectPass, ALevelNumberWiderThan80IsSqueezedTo80) {
    struct Case {
        float width, scaleX;
    } cases[] = {{120, 80.0f / 120}, {81, 80.0f / 81}, {80, 1}, {60, 1}};
    for (const Case& c : cases) {
        eng::RefPtr<eng::Node> label(eng::Node::create());
        label->setContentSize({c.width, 36});
        MainScene::squeezePass(label.get());
        EXPECT_FLOAT_EQ(label->getScaleX(), c.scaleX) << c.width;
        EXPECT_FLOAT_EQ(label->getScaleY(), 1) << c.width;
        EXPECT_FLOAT_EQ(label->getContentSize().width * label->getScaleX(), std::min(c.width, 80.0f));
    }
}

TEST_F(LevelSelect, OnceEveryLevelIsPassedTheMarkerAndTheScrollFollowTheLevelPlayedLast) {
    ASSERT_TRUE(player()->init());
    // 1681 is one past the last level, so it cannot be marked, and the map turns to the level
    // played last, 1390.
    player()->setCurSceneID(1681);
    player()->setPlaySceneID(1390);
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->markedLevel(), 1390);
    eng::ui::Button* b = select->levelButton(1390);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(seek(b, "identification")->isVisible());
    // Raised above its neighbours, so that they do not cover the marker.
    EXPECT_EQ(b->getLocalZOrder(), 1);
    EXPECT_FALSE(seek(select->levelButton(1680), "identification")->isVisible());
    // The marked level stands in the middle of the window.
    EXPECT_NEAR(where(b).x, 640, 1.0f);
    const float pct = select->caculataItemPrecentInList(select->list(), 1390);
    // A percentage strictly between the ends shows that the level was really centred and not
    // caught by the stop at either end. The strip can travel 46080 - 1280 = 44800 points, so one
    // percent is 448 points.
    EXPECT_GT(pct, 0);
    EXPECT_LT(pct, 100);
    // Near the ends the strip stops: the first levels at 0, a missing id past the last at 100.
    EXPECT_FLOAT_EQ(select->caculataItemPrecentInList(select->list(), 1001), 0);
    EXPECT_FLOAT_EQ(select->caculataItemPrecentInList(select->list(), 1680), 100);
    EXPECT_FLOAT_EQ(select->caculataItemPrecentInList(select->list(), 1681), 100) << "falls back on 1680";
    EXPECT_FLOAT_EQ(select->caculataItemPrecentInList(select->list(), 5000), 100) << "no record";
}

TEST_F(LevelSelect, ThePageOfLevel377ShowsInTheMiddleWhenItIsTheNextToPlay) {
    // Level 377 sits on page 20: the one before it passed.
    player()->setMapScore(1376, 100);
    // Level 1376 has a score, so the mark moves on to 1377. The loading screen test sets 1380 in
    // the same way but without a score, and there the level itself is the one to play.
    player()->setCurSceneID(1376);
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->markedLevel(), 1377);
    ASSERT_EQ(swCsvMgr::getInstance()->GetCsvSection()->GetByID(1377)->page, 20);
    EXPECT_NEAR(where(select->levelButton(1377)).x, 640, 1.0f);
    EXPECT_TRUE(select->levelButton(1376)->isBright());
    EXPECT_FALSE(select->levelButton(1378)->isBright());
    keep("levelselect_page20");
}

TEST_F(LevelSelect, TheHeaderFollowsTheProfileAndTheHomeScreensCountdown) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->loveText()->getString(), "5");
    setLives(2);
    // The countdown text is accepted while lives are missing. With five lives the "00:01" below is
    // passed in just the same and must not appear.
    select->updataLoveTimes("11:05");
    EXPECT_EQ(select->timeText()->getString(), "11:05");
    // Full again: the countdown text gives way to the language table's "full", in every language.
    setLives(5);
    select->updataLoveTimes("00:01");
    EXPECT_EQ(select->timeText()->getString(), "Full");
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    // The first function switches the second one on, and its code picks the language: "CN" gives
    // the simplified text, "TW" the traditional one. The source is read at each refresh, so no new
    // map is needed.
    texts->setLocaleSource([] { return true; }, [] { return std::string("CN"); });
    select->updataLoveTimes("");
    EXPECT_EQ(select->timeText()->getString(), "已满");
    texts->setLocaleSource([] { return true; }, [] { return std::string("TW"); });
    select->updataLove();
    EXPECT_EQ(select->timeText()->getString(), "已滿");
    texts->setLocaleSource([] { return false; }, [] { return std::string(); });

    // A scene over the map and back: the header catches up with what changed meanwhile.
    const int gold = player()->getMoney();
    eng::Scene* above = eng::Scene::create();
    director->pushScene(above);
    stepper.step(2);
    // Gold and lives change while the map is covered, and none of its refreshers is called here.
    // The new numbers can come only from the map's own return to the screen.
    player()->addMoney(250);
    setLives(3);
    director->popScene();
    stepper.step(2);
    EXPECT_EQ(child("MainScene"), select);
    auto* money = dynamic_cast<eng::ui::Text*>(seek(select->layoutRoot(), "money"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->getString(), std::to_string(gold + 250));
    EXPECT_EQ(select->loveText()->getString(), "3");
}

TEST_F(LevelSelect, OverTheHomeScreenTheMapDrivesItsLivesClockOnceASecond) {
    // A lives clock at the root, as the home screen is.
    struct Clock : eng::Node, LivesClock {
        std::vector<float> ticks;
        void tickLives(float dt) override { ticks.push_back(dt); }
    };
    auto* clock = eng::createAutoreleased<Clock>();
    clock->setName("LoginScene");
    home->addChild(clock);
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    // Three seconds at 60 frames, with two frames to spare so that rounding cannot lose the third
    // tick. A fourth would need some 240 frames.
    stepper.step(60 * 3 + 2);
    ASSERT_EQ(clock->ticks.size(), 3u);
    for (float dt : clock->ticks) EXPECT_NEAR(dt, 1.0f, 0.02f);
    // Once the map has gone home the clock is the home screen's own business again.
    tap(select->returnButton());
    // Two more seconds would add two ticks if the map still drove the clock.
    stepper.step(120);
    EXPECT_EQ(clock->ticks.size(), 3u);
}

TEST_F(LevelSelect, ALevelWhosePageIsOffTheMapIsLeftOutWithOneLine) {
    // The table is shared by the whole test program, so the stray record lives in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The record has id 1690 and page 37, one more than the map has. Failed expectations in the
    // child would not reach the parent, so the outcome travels as the exit code: 0 if the map
    // opened, exactly one log line names the level, it has no button and level 1680 still has one.
    EXPECT_EXIT(
        {
            std::vector<std::string> row(27, "0");
            row[0] = "1690";
            row[1] = "37";
            row[3] = "100|100";
            // A level that plays: only its page is off the map.
            row[4] = "path/a.dat";
            row[5] = "640|100";
            row[8] = "10";
            row[10] = "10";
            row[12] = "1";
            row[22] = "3";
            swCsvMgr::getInstance()->GetCsvSection()->SetData(row);
            std::vector<std::string> lines;
            eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
            MainScene* select = open();
            eng::setLogSink(nullptr);
            int named = 0;
            for (const std::string& l : lines) named += l.find("level 1690") != std::string::npos;
            const bool ok = select && named == 1 && !select->levelButton(1690) && select->levelButton(1680);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

// Records the picture of every draw the level select hands to the device in a frame.
class DrawLog : public eng::Renderer {
public:
    // Names in drawing order since the last clear, which means the latest drawn frame. A draw
    // without a texture is noted as "(colour)".
    std::vector<std::string> pictures;
    int getPixelsWide() const override { return 1280; }
    int getPixelsHigh() const override { return 720; }

protected:
    // A frame begins with a clear, so emptying the list here keeps frames apart.
    void deviceClear(eng::Color4B) override { pictures.clear(); }
    void deviceSetClip(const eng::PixelRect*) override {}
    void deviceDrawGeometry(eng::Texture* t, eng::BlendMode, const eng::Vertex*, int, const int*, int) override {
        pictures.push_back(t ? t->getName() : "(colour)");
    }
    void devicePresent() override {}
};

// The map pages on screen now: those whose box meets the window.
std::set<std::string> pagesOnScreen(MainScene* select) {
    std::set<std::string> shown;
    const eng::Rect window(0, 0, 1280, 720);
    for (eng::ui::Widget* page : select->list()->getItems()) {
        // The bounding box is in the parent's space; the parent's world transform brings it into
        // window coordinates, scroll included.
        const eng::Rect box = page->getParent()->getNodeToWorldTransform().applyToRect(page->getBoundingBox());
        // The page's tag is its number. The name is spelled as the picture file is, so that this
        // set can be compared with the names the renderer recorded.
        if (box.intersectsRect(window)) shown.insert("temp/scetion" + std::to_string(page->getTag()) + ".jpg");
    }
    return shown;
}

std::set<std::string> pagesDrawn(const DrawLog& log) {
    std::set<std::string> drawn;
    for (const std::string& p : log.pictures)
        if (p.find("scetion") != std::string::npos) drawn.insert(p);
    return drawn;
}

TEST_F(LevelSelect, OnlyThePagesOnScreenAreDrawnAndTheRoadTakesAFewDrawsAtRestAndWhileDragged) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    DrawLog log;
    // At rest one frame equals the last. Were such frames skipped, nothing would be recorded and
    // the checks at rest would have nothing to look at.
    log.setSkipsUnchangedFrames(false);
    director->setRenderer(&log);
    auto check = [&](const std::string& where) {
        const std::set<std::string> shown = pagesOnScreen(select);
        EXPECT_GE(shown.size(), 1u) << where;
        // Pages and window are equally wide, so a scrolled strip can show parts of two pages and
        // no more.
        EXPECT_LE(shown.size(), 2u) << where;
        EXPECT_EQ(pagesDrawn(log), shown) << where << ": an off-screen page drawn, or one on screen left out";
        // The limit covers the whole frame, header and buttons included. It holds while the level
        // buttons and their digits share a picture and go out together.
        EXPECT_LE(log.getLastFrameStats().drawCalls, 10) << where;
    };
    stepper.step(2);
    check("at rest on level 1");
    EXPECT_EQ(std::count(log.pictures.begin(), log.pictures.end(), std::string("temp/mapnum.png")), 0)
        << "the digits are drawn from the buttons' sheet";
    // Dragged from the middle of the 20th page leftwards, across its edge to the 21st.
    select->list()->jumpToPercentHorizontal(select->caculataItemPrecentInList(select->list(), 1380));
    stepper.step(2);
    check("at rest on level 380");
    eng::Vec2 at(900, 200);
    stepper.touchDown(0, at);
    stepper.step(1);
    // Forty moves of 30 points drag the strip 1200 points, less than one page, so a single page
    // edge crosses the window. The check runs in each frame, as a page might be missing just while
    // it enters.
    for (int i = 0; i < 40; ++i) {
        at.x -= 30;
        stepper.touchMove(0, at);
        stepper.step(1);
        check("dragging, step " + std::to_string(i));
    }
    stepper.touchUp(0, at);
    stepper.step(30);
    check("after the fling");
    // The log is a local object, so the director has to let go of it before the test returns.
    director->setRenderer(nullptr);
}

// How far a page lies beside the 1280-point window, in window widths (0 on screen).
float pageAway(eng::ui::Widget* page) {
    const eng::Rect box = page->getParent()->getNodeToWorldTransform().applyToRect(page->getBoundingBox());
    // The first difference is positive for a page to the right, the second for one to the left. A
    // page starting at x = 2560 gives 1280 / 1280 = 1, one ending at -640 gives 0.5, and a page in
    // view or just touching the edge gives 0.
    return std::max({0.0f, box.getMinX() - 1280.0f, -box.getMaxX()}) / 1280.0f;
}

TEST_F(LevelSelect, OnlyThePagesNearTheViewAreHeldAndUnderALevelNone) {
    MainScene* select = open();
    ASSERT_NE(select, nullptr);
    eng::TextureCache* cache = director->getTextureCache();
    // Asks the cache by key without starting a load, so the check does not change what it
    // measures.
    auto cached = [cache](int page) { return cache->getTextureForKey(MainScene::pageFile(page)) != nullptr; };
    auto pagesCached = [&] {
        int n = 0;
        for (int i = 1; i <= MainScene::kPages; ++i) n += cached(i);
        return n;
    };
    // Held: every page up to the background reach; let go: every page beyond the keeping reach.
    auto checkHeld = [&](const std::string& where) {
        int near = 0;
        for (eng::ui::Widget* item : select->list()->getItems()) {
            auto* picture = dynamic_cast<eng::ui::ImageView*>(item);
            ASSERT_NE(picture, nullptr);
            const float away = pageAway(item);
            // Between the two reaches nothing is demanded: a page there may still be held from
            // before or not yet be loaded, depending on where the view came from. Outside that
            // band the widget and the texture cache must agree.
            if (away <= MainScene::kLoadAheadReach) {
                ++near;
                EXPECT_TRUE(picture->hasTexture()) << where << ": page " << item->getTag() << " " << away;
            }
            if (away > MainScene::kKeepReach) {
                EXPECT_FALSE(picture->hasTexture()) << where << ": page " << item->getTag() << " " << away;
                EXPECT_FALSE(cached(item->getTag())) << where << ": page " << item->getTag() << " " << away;
            }
        }
        // At least three near pages prove that the loop really tested some, and the limit of 12
        // bounds the memory the map takes.
        EXPECT_GE(near, 3) << where;
        EXPECT_LE(select->pagesLoaded(), 12) << where;
    };
    auto settle = [&] {
        // The first step lets the map ask for the pages near its new position, the wait finishes
        // those loads, and the second step lets the map take the results.
        stepper.step(1);
        cache->waitForAsyncLoads();
        stepper.step(1);
    };
    settle();
    checkHeld("opened on level 1");
    EXPECT_TRUE(cached(1));
    EXPECT_FALSE(cached(MainScene::kPages));

    select->list()->jumpToPercentHorizontal(select->caculataItemPrecentInList(select->list(), 1380));
    settle();
    checkHeld("on level 380");
    EXPECT_FALSE(cached(1)) << "the first page is far behind";

    // Flung leftwards page after page: every frame shows the pages on screen, none blank.
    DrawLog log;
    log.setSkipsUnchangedFrames(false);
    director->setRenderer(&log);
    // From page 20 to page 36 it is 16 x 1280 = 20480 points. Nine drags of 900 make 8100, so the
    // flings have to carry the strip the rest of the way.
    for (int flick = 0; flick < 9; ++flick) {
        eng::Vec2 at(1100, 300);
        stepper.touchDown(0, at);
        stepper.step(1);
        for (int i = 0; i < 6; ++i) {
            at.x -= 150;
            stepper.touchMove(0, at);
            stepper.step(1);
            // These loops do not wait for background loads. A page that scrolls into view before
            // its load has finished must be drawn all the same.
            EXPECT_EQ(pagesDrawn(log), pagesOnScreen(select)) << "flick " << flick << " step " << i;
        }
        stepper.touchUp(0, at);
        for (int i = 0; i < 40; ++i) {
            stepper.step(1);
            EXPECT_EQ(pagesDrawn(log), pagesOnScreen(select)) << "flick " << flick << " after " << i;
        }
    }
    director->setRenderer(nullptr);
    settle();
    checkHeld("after nine flicks");
    EXPECT_TRUE(cached(MainScene::kPages)) << "the flicks reached the end of the map";

    director->pushScene(eng::Scene::create());  // a level over the map
    stepper.step(2);
    // Both counts matter: the widgets must give up their pictures, and the texture cache must drop
    // them too, or the memory would stay in use during the level.
    EXPECT_EQ(select->pagesLoaded(), 0);
    EXPECT_EQ(pagesCached(), 0) << "no page stays in the texture cache under the level";

    director->popScene();
    // This step carries out the scene change with no renderer attached; the next one is the first
    // that the log sees.
    stepper.step(1);
    director->setRenderer(&log);
    stepper.step(1);
    director->setRenderer(nullptr);
    EXPECT_EQ(pagesDrawn(log), pagesOnScreen(select)) << "the first frame back shows the pages on screen, none missing";
    settle();
    checkHeld("back from the level");

    // Leaving for home keeps the pages near the view for the next visit, and no others.
    const int held = select->pagesLoaded();
    director->popToRootScene();
    stepper.step(2);
    EXPECT_EQ(pagesCached(), held);
}

TEST_F(LevelSelect, TheLoadingScreenMakesReadyThePagesTheMapOpensOnAndNoRealmBackground) {
    // A player whose next level lies on page 20: the pages on either side of it, and no others.
    const csvSection_s* r = swCsvMgr::getInstance()->GetCsvSection()->GetByID(1380);
    ASSERT_NE(r, nullptr);
    player()->setCurSceneID(1380);
    // The opening level and page are worked out from the profile and the level table, without a
    // map scene, so the loading screen can use them before the map exists.
    EXPECT_EQ(MainScene::openingLevel(), 1380);
    EXPECT_EQ(MainScene::openingPage(), r->page);
    std::vector<std::string> want;
    // The list runs from the leftmost page to the rightmost, kOpeningReach pages on both sides of
    // the opening one, and the comparison below includes that order.
    for (int p = r->page - MainScene::kOpeningReach; p <= r->page + MainScene::kOpeningReach; ++p)
        want.push_back(MainScene::pageFile(p));
    EXPECT_EQ(MainScene::openingPageFiles(), want);

    eng::TextureCache* cache = director->getTextureCache();
    director->replaceScene(UILoadingScene::create());
    // One step starts the loads, the wait completes them, and the second step hands them over, as
    // in the paging test above.
    stepper.step(1);
    cache->waitForAsyncLoads();
    stepper.step(1);
    // The whole map is checked in both directions: a wanted page must be cached, and a page
    // outside the list must not be.
    for (int p = 1; p <= MainScene::kPages; ++p) {
        const bool isWanted = std::find(want.begin(), want.end(), MainScene::pageFile(p)) != want.end();
        EXPECT_EQ(cache->getTextureForKey(MainScene::pageFile(p)) != nullptr, isWanted) << "page " << p;
    }
    for (int realm = 1; realm <= 8; ++realm) {
        const std::string bk = "temp/pass" + std::to_string(realm) + "_bk.jpg";
        EXPECT_EQ(cache->getTextureForKey(bk), nullptr) << bk << ": a realm background waits for its level";
    }
}
