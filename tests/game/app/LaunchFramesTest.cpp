// The front end drawn headless, as a player first sees it: the loading screen half full, the home
// screen under the daily reward, the home screen after collecting it, and the home screen on a 2:1
// window. With ORBELA_SAVE_FRAMES set to a folder, the frames are left there as PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/HeadlessSurface.h"
#include "engine/ui/Text.h"
#include "game/app/DesignResolution.h"
#include "game/home/HomeFixture.h"
#include "game/home/SignDialog.h"
#include "game/screens/UILoadingScene.h"
#include "game/support/DrawnFrame.h"

namespace {

class LaunchFrames : public hometest::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        if (const char* folder = std::getenv("ORBELA_SAVE_FRAMES")) saveTo = folder;
    }
    void TearDown() override {
        director->setRenderer(nullptr);
        surface.reset();
        HomeTest::TearDown();
    }
    // A window of w x h pixels with the launch's design resolution, drawn by a headless surface.
    void window(int w, int h) {
        surface = eng::HeadlessSurface::create(w, h);
        ASSERT_NE(surface, nullptr);
        applyDesignResolution(director, float(w), float(h));
    }
    eng::Image frame(const std::string& name) {
        return shipped::drawFrame(director, stepper, *surface, saveTo, name);
    }
    // The colour at a window point given with y up.
    static eng::Color4B at(const eng::Image& image, int x, int y) { return image.at(x, image.height - 1 - y); }
    static int lightness(eng::Color4B c) { return c.r + c.g + c.b; }

    std::unique_ptr<eng::HeadlessSurface> surface;
    std::string saveTo;
};

TEST_F(LaunchFrames, TheLoadingBarIsHalfFullAfterTwoSeconds) {
    window(1280, 720);
    UILoadingScene* loading = UILoadingScene::create();
    ASSERT_NE(loading, nullptr);
    director->runWithScene(loading);
    stepper.step(119);
    const eng::Image image = frame("loading");
    // The bar runs 600 points across the middle at y 80, under the picture's chain of balls: filled on
    // the left, dark on the right.
    const eng::Color4B filled = at(image, 420, 80), empty = at(image, 880, 80);
    EXPECT_GT(filled.r, 200) << "the warm fill";
    EXPECT_GT(lightness(filled), lightness(empty) + 200) << "the dark rest of the track";
}

TEST_F(LaunchFrames, TheHomeScreenUnderTheDailyRewardAndAfterCollectingIt) {
    window(1280, 720);
    LoginScene* h = home(true);
    ASSERT_NE(h, nullptr);
    auto* sign = dynamic_cast<SignDialog*>(child("SignDialog"));
    ASSERT_NE(sign, nullptr);
    stepper.stepSeconds(0.5);
    const eng::Image under = frame("home_sign");
    tapWidget(sign->tile(1), "btn_get");
    stepper.stepSeconds(2.0);
    ASSERT_EQ(child("SignDialog"), nullptr);
    const eng::Image after = frame("home_after");
    // The mask darkens the screen around the popup; once it is gone the corners are bright again.
    EXPECT_GT(lightness(at(after, 1200, 300)), lightness(at(under, 1200, 300)) + 60);
    auto* money = dynamic_cast<eng::ui::Text*>(widget(h, "money"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->getString(), std::to_string(player()->getMoney()));
}

TEST_F(LaunchFrames, ATwoToOneWindowStretchesTheHomePictureToItsEdges) {
    window(1440, 720);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    ASSERT_FLOAT_EQ(director->getWinSize().width, 1440);
    stepper.stepSeconds(0.5);
    const eng::Image image = frame("home_wide");
    // The picture is 1280 wide: without its stretched copy the outer 80 points would be black.
    for (int x : {4, 1435})
        for (int y : {200, 400, 600}) EXPECT_GT(lightness(at(image, x, y)), 60) << x << "," << y;
    eng::ui::Widget* wide = widget(widget(h, "back"), "wideback");
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->getScaleX(), 1440 / 1280.0f);
    EXPECT_EQ(widget(h, "back")->getOpacity(), 0) << "only the copy draws";
    EXPECT_TRUE(widget(h, "start")->isVisible());
}

TEST_F(LaunchFrames, TheHomeScreenIsLaidOutAgainWhenTheWindowChangesShape) {
    // One surface for every shape; each frame is read at the window's size.
    surface = eng::HeadlessSurface::create(1600, 1200);
    ASSERT_NE(surface, nullptr);
    applyDesignResolution(director, 1280, 720);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    stepper.stepSeconds(0.5);
    struct Shape {
        const char* name;
        int w, h;
        float winW, winH;
        bool wide;
    } shapes[] = {{"2x1", 1440, 720, 1440, 720, true}, {"4x3", 1024, 768, 1280, 960, false}, {"16x9", 1280, 720, 1280, 720, false}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        surface->setShownSize(s.w, s.h);
        director->resizeFrame(float(s.w), float(s.h));
        stepper.step(1);
        ASSERT_FLOAT_EQ(director->getWinSize().width, s.winW);
        ASSERT_FLOAT_EQ(director->getWinSize().height, s.winH);
        eng::ui::Widget* back = widget(h, "back");
        const eng::Vec2 low = back->convertToWorldSpace(eng::Vec2());
        EXPECT_NEAR(low.x + back->getContentSize().width / 2, s.winW / 2, 0.5f) << "the picture stays centred";
        EXPECT_NEAR(low.y + back->getContentSize().height / 2, s.winH / 2, 0.5f);
        EXPECT_EQ(widget(back, "wideback") != nullptr, s.wide);
        EXPECT_EQ(back->getOpacity(), s.wide ? 0 : 255);
        // The header keeps to the top, the bottom bar to the right edge, the menu to mid-height.
        eng::ui::Widget* head = widget(h, "head");
        const eng::Vec2 top = head->convertToWorldSpace(eng::Vec2(head->getContentSize().width, head->getContentSize().height));
        EXPECT_NEAR(top.y, s.winH, 0.5f);
        EXPECT_NEAR(top.x, s.winW - 100, 0.5f);
        eng::ui::Widget* bar = widget(h, "buttom");
        EXPECT_NEAR(bar->convertToWorldSpace(eng::Vec2(bar->getContentSize().width, 0)).x, s.winW, 0.5f);
        EXPECT_NEAR(widget(h, "Image_7")->convertToWorldSpaceAR(eng::Vec2()).y, s.winH / 2, 0.5f);
        const eng::Image image = frame(std::string("shape_home_") + s.name);
        ASSERT_EQ(image.width, s.w);
        // No black band at any edge.
        for (int x : {2, s.w / 2, s.w - 3})
            for (int y : {2, s.h - 3}) EXPECT_GT(lightness(at(image, x, y)), 40) << x << "," << y;
    }
}

TEST_F(LaunchFrames, ASixteenByNineWindowShowsThePictureItself) {
    window(1280, 720);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(widget(widget(h, "back"), "wideback"), nullptr);
    EXPECT_EQ(widget(h, "back")->getOpacity(), 255);
}

}  // namespace
