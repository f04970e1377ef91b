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
    // The bar runs 600 points across the middle at y 150: filled on the left, dark on the right.
    const eng::Color4B filled = at(image, 420, 150), empty = at(image, 880, 150);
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

TEST_F(LaunchFrames, ASixteenByNineWindowShowsThePictureItself) {
    window(1280, 720);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(widget(widget(h, "back"), "wideback"), nullptr);
    EXPECT_EQ(widget(h, "back")->getOpacity(), 255);
}

}  // namespace
