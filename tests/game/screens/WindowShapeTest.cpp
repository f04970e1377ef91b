// A window that changes shape: the screens around a level are laid out again with the design rule
// (the level select fills 4:3 and 2:1 with no black band, its header reaches the right edge), a level
// in play keeps its field with bars, and every dark veil covers the whole window, bars included.
// With ORBELA_SAVE_FRAMES set the run leaves shape_*.png there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "engine/backend/HeadlessSurface.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/WindowCover.h"
#include "game/app/DesignResolution.h"
#include "game/app/GameScreens.h"
#include "game/data/swCsvMgr.h"
#include "game/home/AchCompleteDialog.h"
#include "game/host/LoginScene.h"
#include "game/host/ScriptedHost.h"
#include "game/play/GamePauseLayer.h"
#include "game/play/GameScene.h"
#include "game/popup/PopupFrame.h"
#include "game/popup/SaveNotice.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/MainScene.h"
#include "game/support/ShippedFixture.h"

namespace {

struct Shape {
    const char* name;
    int w, h;         // window pixels
    float winW, winH;  // the rule's design size for it
};
const Shape kShapes[] = {
    {"4x3", 1024, 768, 1280, 960},
    {"2x1", 1440, 720, 1440, 720},
    {"16x10", 1280, 800, 1280, 800},
};

class WindowShape : public shipped::ShippedTest {
protected:
    void SetUp() override {
        ShippedTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        LoginScene::setHost(&host);
        LoginScene::setScreenFactory(&screens);
        // One surface for every shape; each frame is read at the window's own size.
        surface = eng::HeadlessSurface::create(1600, 1200);
        ASSERT_NE(surface, nullptr);
        resize(1280, 720);
        home = eng::Scene::create();
        director->runWithScene(home);
        stepper.step(1);
    }
    void TearDown() override {
        LoginScene::setHost(nullptr);
        LoginScene::setScreenFactory(nullptr);
        ShippedTest::TearDown();
    }
    std::function<std::time_t()> profileClock() const override {
        return [] { return std::time_t(1773489600); };
    }
    void resize(int w, int h) {
        if (!director->hasDesignRule()) applyDesignResolution(director, float(w), float(h));
        surface->setShownSize(w, h);
        director->resizeFrame(float(w), float(h));
    }
    MainScene* openSelect() {
        LoginScene::AdvShowCompelete(2, 0, false);
        stepper.step(3);
        eng::Scene* running = director->getRunningScene();
        return running ? dynamic_cast<MainScene*>(running->getChildByName("MainScene")) : nullptr;
    }
    // The share of a pixel row's pixels that are nearly black.
    static float blackShare(const eng::Image& image, int row) {
        int black = 0;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(row) * image.width + x) * 4];
            if (p[0] < 12 && p[1] < 12 && p[2] < 12) ++black;
        }
        return float(black) / float(image.width);
    }
    eng::Vec2 world(eng::Node* n, eng::Vec2 local = {}) const { return n->convertToWorldSpace(local); }

    ScriptedHost host;
    GameScreens screens;
    eng::Scene* home = nullptr;
};

TEST_F(WindowShape, TheLevelSelectIsLaidOutAgainForEveryShapeWithNoBlackBand) {
    MainScene* select = openSelect();
    ASSERT_NE(select, nullptr);
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        resize(s.w, s.h);
        stepper.step(1);
        EXPECT_FLOAT_EQ(director->getWinSize().width, s.winW);
        EXPECT_FLOAT_EQ(director->getWinSize().height, s.winH);
        EXPECT_FLOAT_EQ(director->getVisibleOrigin().x, 0) << "no bars around the level select";
        EXPECT_FLOAT_EQ(director->getVisibleOrigin().y, 0);
        // The map fills the window; the header spans it, top edge to top edge, right edge to right edge.
        EXPECT_FLOAT_EQ(select->list()->getContentSize().width, s.winW);
        EXPECT_FLOAT_EQ(select->list()->getContentSize().height, s.winH);
        eng::Node* head = seek(select->layoutRoot(), "head");
        ASSERT_NE(head, nullptr);
        const eng::Rect box = head->getBoundingBox();
        const eng::Vec2 low = head->getParent()->convertToWorldSpace(box.origin);
        const eng::Vec2 high = head->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        EXPECT_NEAR(low.x, 0, 1.0f);
        EXPECT_NEAR(high.x, s.winW, 1.0f);
        EXPECT_NEAR(high.y, s.winH, 1.0f);
        // The return button keeps to the top-left corner.
        const eng::Vec2 back = world(select->returnButton(), {select->returnButton()->getContentSize().width / 2,
                                                               select->returnButton()->getContentSize().height / 2});
        EXPECT_NEAR(s.winH - back.y, select->returnButton()->getContentSize().height / 2 - 3, 4.0f);
        // Level 1, the level to play, stands whole inside the window, clear of its left edge.
        eng::ui::Button* first = select->levelButton(1001);
        ASSERT_NE(first, nullptr);
        EXPECT_GE(first->getParent()->convertToWorldSpace(first->getBoundingBox().origin).x, 60.0f);
        // Drawn: no row of the map black from edge to edge (under the header, at the bottom).
        const eng::Image image = frame(std::string("shape_levelselect_") + s.name);
        ASSERT_EQ(image.width, s.w);
        ASSERT_EQ(image.height, s.h);
        for (int row : {s.h / 8, s.h / 2, s.h - 4, s.h - 1}) EXPECT_LT(blackShare(image, row), 0.3f) << "row " << row;
    }
}

TEST_F(WindowShape, ALevelKeepsItsFieldAndThePauseVeilCoversTheBarsToo) {
    director->replaceScene(GameScene::createScene(1001));
    stepper.step(2);
    auto* level = dynamic_cast<GameScene*>(director->getRunningScene()->getChildByName("GameScene"));
    ASSERT_NE(level, nullptr);
    level->_pause();
    auto* pause = GamePauseLayer::create();
    level->addChild(pause, 10, "pause");
    stepper.step(30);
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        resize(s.w, s.h);
        stepper.step(1);
        EXPECT_FLOAT_EQ(director->getWinSize().width, 1280) << "the field stays as it was laid out";
        EXPECT_FLOAT_EQ(director->getWinSize().height, 720);
        // The veil spans the whole window in the level's points.
        eng::Node* mask = nullptr;
        for (eng::Node* c : pause->getChildren())
            if (dynamic_cast<eng::ui::WindowCover*>(c)) mask = c;
        ASSERT_NE(mask, nullptr);
        const eng::Vec2 low = world(mask), high = world(mask, {mask->getContentSize().width, mask->getContentSize().height});
        const eng::Vec2 origin = director->getVisibleOrigin();
        const eng::Size visible = director->getVisibleSize();
        EXPECT_NEAR(low.x, origin.x, 0.5f);
        EXPECT_NEAR(low.y, origin.y, 0.5f);
        EXPECT_NEAR(high.x, origin.x + visible.width, 0.5f);
        EXPECT_NEAR(high.y, origin.y + visible.height, 0.5f);
        // The dialog stands in the middle of the window.
        const eng::Image image = frame(std::string("shape_pause_") + s.name);
        ASSERT_EQ(image.width, s.w);
        // Every pixel row, the bars' included, is veiled: nothing bright is left at the edges.
        for (int row : {0, 2, s.h / 16, s.h - 3, s.h - 1})
            for (int x : {0, s.w / 3, s.w - 1}) {
                const uint8_t* p = &image.pixels[(static_cast<size_t>(row) * image.width + x) * 4];
                EXPECT_LT(int(p[0]) + p[1] + p[2], 3 * 140) << "row " << row << " x " << x;
            }
    }
    // Back on the first shape, the field is drawn unbarred again.
    resize(1280, 720);
    stepper.step(1);
    EXPECT_FLOAT_EQ(director->getVisibleOrigin().x, 0);
    EXPECT_FLOAT_EQ(director->getVisibleOrigin().y, 0);
}

TEST_F(WindowShape, TheLevelSelectBeneathALevelIsLaidOutAgainWhenItComesBack) {
    MainScene* select = openSelect();
    ASSERT_NE(select, nullptr);
    director->pushScene(GameScene::createScene(1001));
    stepper.step(2);
    resize(1024, 768);
    stepper.step(1);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 720) << "the level keeps its field";
    director->popScene();
    stepper.step(2);
    EXPECT_EQ(director->getRunningScene()->getChildByName("MainScene"), select);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 960);
    EXPECT_FLOAT_EQ(select->list()->getContentSize().height, 960);
    EXPECT_FLOAT_EQ(director->getVisibleOrigin().y, 0);
    keep("shape_levelselect_after_level_4x3");
}

// The notices laid over any screen keep to the window's top centre when it changes shape: the
// profile's line below the header, an achievement's banner at rest and one on its way down.
TEST_F(WindowShape, NoticesKeepToTheTopCentreOfAWindowOfAnotherShape) {
    struct Case {
        const char* name;
        int framesBefore;  // before the first resize: the banner's drop takes 36
        std::function<eng::Node*()> show;
    };
    const Case cases[] = {
        {"profile notice", 30,
         [this] {
             eng::Node* n = savenotice::create(eng::KeyValueStore::Notice::heldElsewhere);
             home->addChild(n, 100000);
             return n;
         }},
        {"achievement banner", 60,
         [this] {
             AchCompleteDialog* n = AchCompleteDialog::create(1);
             home->addChild(n, AchCompleteDialog::kNoticeZ);
             return n ? n->layoutRoot() : nullptr;
         }},
        {"achievement banner on its way down", 10,
         [this] {
             AchCompleteDialog* n = AchCompleteDialog::create(1);
             home->addChild(n, AchCompleteDialog::kNoticeZ);
             return n ? n->layoutRoot() : nullptr;
         }},
    };
    auto bounds = [](eng::Node* n) { return n->getSubtreeWorldBounds(n->getParent()->getNodeToWorldTransform()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resize(1280, 720);
        stepper.step(1);
        home->removeAllChildren();
        eng::RefPtr<eng::Node> notice(c.show());
        ASSERT_NE(notice, nullptr);
        stepper.step(c.framesBefore);
        // Where it rests in the first window: this far below the top edge.
        stepper.step(60);
        const float gap = 720 - bounds(notice.get()).getMaxY();
        resize(1280, 720);
        home->removeAllChildren();
        notice = c.show();
        stepper.step(c.framesBefore);
        for (const Shape& s : kShapes) {
            SCOPED_TRACE(s.name);
            resize(s.w, s.h);
            stepper.step(1);
            const eng::Size win = director->getWinSize();
            ASSERT_FLOAT_EQ(win.width, s.winW);
            const eng::Rect box = bounds(notice.get());
            EXPECT_NEAR(box.getMidX(), win.width / 2, 1.0f) << "centred";
            EXPECT_NEAR(win.height - box.getMaxY(), gap, 1.0f) << "as far below the top edge as before";
            EXPECT_GE(box.getMinX(), 0);
            EXPECT_LE(box.getMaxX(), win.width);
            EXPECT_GE(box.getMinY(), 0);
            keep(std::string("shape_notice_") + (c.framesBefore == 30 ? "profile_" : "banner_") + s.name);
        }
    }
}

// A locked level's word that shows as the window changes shape stays beside its button, in the
// window and under the header, though the map beneath was laid out anew.
TEST_F(WindowShape, ALockedLevelsWordFollowsTheMapToAWindowOfAnotherShape) {
    resize(1440, 720);
    MainScene* select = openSelect();
    ASSERT_NE(select, nullptr);
    stepper.step(2);
    // The level button furthest right in the window.
    eng::ui::Button* button = nullptr;
    float right = -1;
    for (int id = 1001; id <= 1060; ++id)
        if (eng::ui::Button* b = select->levelButton(id)) {
            const float x = world(b).x;
            if (x > right && x < 1440) right = x, button = b;
        }
    ASSERT_NE(button, nullptr);
    select->showLocked(button, button->getTag());
    stepper.step(30);  // the shake is over
    eng::Node* word = select->getChildByName("lockedword");
    ASSERT_NE(word, nullptr);
    for (const Shape& s : {kShapes[0], kShapes[2], kShapes[1]}) {
        SCOPED_TRACE(s.name);
        resize(s.w, s.h);
        stepper.step(1);
        ASSERT_EQ(select->getChildByName("lockedword"), word) << "still showing";
        const eng::Size win = director->getWinSize();
        eng::Node* plate = word->getChildren().front();
        const eng::Vec2 low = world(plate), high = world(plate, {plate->getContentSize().width, plate->getContentSize().height});
        EXPECT_GE(low.x, 0);
        EXPECT_LE(high.x, win.width);
        EXPECT_GE(low.y, 0);
        EXPECT_LE(high.y, win.height - MainScene::kHeaderClear);
        const eng::Vec2 at = world(button);
        if (at.x > 0 && at.x < win.width) {
            const eng::Vec2 middle = (low + high) * 0.5f;
            EXPECT_LT((middle - at).length(), 520.0f) << "beside its button";
        }
        keep(std::string("shape_lockedword_") + s.name);
    }
}

}  // namespace

namespace {

class MapRoad : public WindowShape {};

// The width of one page of the map as it shows.
float pageWidth(MainScene* select) { return select->list()->getItem(0)->getBoundingBox().size.width; }

TEST_F(MapRoad, AFlickGlidesAtMostTwoPagesHoweverFastTheFinger) {
    MainScene* select = openSelect();
    ASSERT_NE(select, nullptr);
    // From the middle of the map, finger swipes from slow to as fast as a hand goes (in 3 frames).
    for (float swipe : {200.0f, 600.0f, 1100.0f}) {
        SCOPED_TRACE(swipe);
        select->list()->jumpToPercentHorizontal(50);
        stepper.step(1);
        const float before = select->list()->getInnerContainerPosition().x;
        const eng::Vec2 from(1100, 360);
        stepper.touchDown(0, from);
        stepper.step(1);
        for (int i = 1; i <= 3; ++i) {
            stepper.touchMove(0, from - eng::Vec2(swipe * i / 3, 0));
            stepper.step(1);
        }
        stepper.touchUp(0, from - eng::Vec2(swipe, 0));
        stepper.step(300);
        EXPECT_FALSE(select->list()->isScrolling());
        const float moved = before - select->list()->getInnerContainerPosition().x;
        EXPECT_GT(moved, swipe * 0.9f) << "the flick moved the map";
        EXPECT_LE(moved, 2 * pageWidth(select) + 1) << "a flick of " << swipe << " points moved " << moved;
    }
}

TEST_F(MapRoad, TheRoadEndsAtLevel680WithItsEndMarkInView) {
    MainScene* select = openSelect();
    ASSERT_NE(select, nullptr);
    select->list()->jumpToRight();
    stepper.step(1);
    eng::ui::Button* last = select->levelButton(1680);
    ASSERT_NE(last, nullptr);
    const eng::Vec2 at = last->getParent()->convertToWorldSpace(last->getPosition());
    const float win = director->getWinSize().width;
    // The last level stands with room to its right for the end of the road.
    EXPECT_LT(at.x, win - 200);
    EXPECT_GT(at.x, win / 2);
    const eng::Image image = frame("shape_map_end");
    // Right of the end mark the road is over: no road colour in the last 80 pixels
    // (the road's light middle is f4e3b8).
    int road = 0;
    for (int y = 100; y < image.height; y += 2)
        for (int x = image.width - 80; x < image.width; x += 2) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            if (std::abs(p[0] - 0xf4) < 8 && std::abs(p[1] - 0xe3) < 8 && std::abs(p[2] - 0xb8) < 8) ++road;
        }
    EXPECT_EQ(road, 0) << "the road runs on past its end mark";
}

}  // namespace
