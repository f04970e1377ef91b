// What widgets draw, read back from the headless surface.
#include <gtest/gtest.h>

#include "engine/backend/HeadlessSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextAtlas.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using namespace eng::ui;
using eng::Color4B;

class WidgetLook : public eng::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        surface = eng::HeadlessSurface::create(320, 180);
        ASSERT_TRUE(surface);
        director().setFrameSize(320, 180);
        director().setDesignResolutionSize(320, 180, eng::ResolutionPolicy::EXACT_FIT);
        director().setRenderer(&surface->getRenderer());
    }
    void TearDown() override {
        director().setRenderer(nullptr);
        UiTest::TearDown();
    }
    // The pixel at design point (x, y) of the last frame.
    Color4B at(int x, int y) {
        eng::Image frame = surface->readPixels();
        return frame.at(x, frame.height - 1 - y);
    }
    std::unique_ptr<eng::HeadlessSurface> surface;
};

bool isGreen(Color4B c) { return c.g > 150 && c.r < 80; }
bool isRed(Color4B c) { return c.r > 150 && c.g < 80; }
bool isBlack(Color4B c) { return c.r < 20 && c.g < 20 && c.b < 20; }

TEST_F(WidgetLook, LoadingBarShowsItsPercentFromItsSide) {
    // bar.png: left half green, right half red, 100 x 10.
    LoadingBar* left = LoadingBar::create("ui/bar.png", 40);
    left->setAnchorPoint({0, 0});
    left->setPosition(10, 20);
    LoadingBar* right = LoadingBar::create("ui/bar.png", 40);
    right->setDirection(LoadingBar::Direction::RIGHT);
    right->setAnchorPoint({0, 0});
    right->setPosition(10, 60);
    scene->addChild(left);
    scene->addChild(right);
    stepper.step();
    EXPECT_TRUE(isGreen(at(10 + 5, 25)));
    EXPECT_TRUE(isGreen(at(10 + 35, 25)));
    EXPECT_TRUE(isBlack(at(10 + 45, 25)));  // beyond 40 %
    EXPECT_TRUE(isBlack(at(10 + 55, 65)));
    EXPECT_TRUE(isRed(at(10 + 65, 65)));
    EXPECT_TRUE(isRed(at(10 + 95, 65)));
    left->setPercent(100);
    right->setPercent(0);
    stepper.step();
    EXPECT_TRUE(isRed(at(10 + 95, 25)));
    EXPECT_TRUE(isBlack(at(10 + 95, 65)));
}

TEST_F(WidgetLook, TextAtlasDrawsEachCharacterFromItsCell) {
    // digits.png: cell n has a red channel of n x 25.
    TextAtlas* a = TextAtlas::create("2048", "ui/digits.png", 8, 12, "0");
    a->setAnchorPoint({0, 0});
    a->setPosition(100, 100);
    scene->addChild(a);
    stepper.step();
    const int digits[] = {2, 0, 4, 8};
    for (int i = 0; i < 4; ++i) {
        Color4B c = at(100 + i * 8 + 4, 106);
        EXPECT_NEAR(c.r, digits[i] * 25, 3) << i;
        EXPECT_GT(c.b, 200) << i;
    }
    EXPECT_TRUE(isBlack(at(100 + 4 * 8 + 4, 106)));  // nothing after the last cell
}

TEST_F(WidgetLook, ButtonShowsPressedWhileHeldAndDimWhenNotBright) {
    Button* b = Button::create("ui/button.png", "ui/button_down.png");
    b->setPosition(160, 90);  // 40 x 20 around the centre
    scene->addChild(b);
    stepper.step();
    Color4B normal = at(160, 90);
    EXPECT_GT(normal.r, 200);  // orange
    stepper.touchDown(0, {160, 90});
    stepper.step();
    Color4B pressed = at(160, 90);
    EXPECT_GT(pressed.b, 200);  // blue
    EXPECT_LT(pressed.r, 80);
    stepper.touchUp(0, {160, 90});
    stepper.step();
    EXPECT_GT(at(160, 90).r, 200);
    b->setBright(false);
    stepper.step();
    Color4B dim = at(160, 90);
    EXPECT_LT(dim.r, normal.r - 40);
    EXPECT_GT(dim.r, 60);
}

TEST_F(WidgetLook, SliderFollowsTheDragAndReportsEachChange) {
    Slider* s = Slider::create();
    s->loadBarTexture("ui/bar.png");
    s->loadSlidBallTextureNormal("ui/button.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 50);  // bar x 100..200
    s->setPercent(30);
    std::vector<int> changes;
    s->addEventListener([&](eng::Ref*, Slider::EventType t) {
        if (t == Slider::EventType::ON_PERCENTAGE_CHANGED) changes.push_back(s->getPercent());
    });
    scene->addChild(s);
    stepper.touchDown(0, {150, 55});
    stepper.step();
    stepper.touchMove(0, {175, 55});
    stepper.step();
    stepper.touchMove(0, {175, 90});  // off the bar, still held: only x counts
    stepper.step();
    stepper.touchMove(0, {400, 55});  // past the end
    stepper.step();
    stepper.touchUp(0, {400, 55});
    stepper.step();
    EXPECT_EQ(changes, (std::vector<int>{50, 75, 100}));
    EXPECT_EQ(s->getPercent(), 100);
    // The ball sits at the percent: grabbing it at its end is a touch on the slider.
    EXPECT_TRUE(s->hitTest({200 + 15, 55}));
    s->setPercent(-5);
    EXPECT_EQ(s->getPercent(), 0);
    EXPECT_EQ(changes.size(), 3u);  // set by code: no event
}

}  // namespace
