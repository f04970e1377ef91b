// The settings popup and both help pages drawn headless over a level background. With
// ORBELA_SAVE_FRAMES set to a folder, the frames are left there as PNG.
#include <cstdlib>
#include <memory>

#include "FrontFixture.h"

#include "engine/backend/HeadlessSurface.h"
#include "engine/scene/Sprite.h"
#include "game/screens/HelpLayer.h"
#include "game/screens/SettingLayer.h"
#include "game/support/DrawnFrame.h"

namespace fronttest {
namespace {

class FrontFrames : public FrontTest {
protected:
    void SetUp() override {
        FrontTest::SetUp();
        surface = eng::HeadlessSurface::create(1280, 720);
        ASSERT_NE(surface, nullptr);
        if (const char* folder = std::getenv("ORBELA_SAVE_FRAMES")) saveTo = folder;
        eng::Sprite* back = eng::Sprite::create("temp/pass1_bk.jpg");
        ASSERT_NE(back, nullptr);
        back->setPosition({640, 360});
        running()->addChild(back, -1);
    }
    eng::Image frame(const std::string& name) {
        return shipped::drawFrame(director, stepper, *surface, saveTo, name);
    }
    static int lightness(const eng::Image& image, int x, int y) {
        const eng::Color4B c = image.at(x, 719 - y);
        return (c.r + c.g + c.b) / 3;
    }

    std::unique_ptr<eng::HeadlessSurface> surface;
    std::string saveTo;
};

TEST_F(FrontFrames, SettingsAndBothHelpPages) {
    const eng::Image plain = frame("front_background");
    SettingLayer* settings = SettingLayer::create();
    ASSERT_NE(settings, nullptr);
    running()->addChild(settings);
    stepper.step(20);
    const eng::Image set = frame("settings");
    // The mask darkens the corners; the pale panel lights the centre.
    EXPECT_LT(lightness(set, 20, 20), lightness(plain, 20, 20));
    EXPECT_GT(lightness(set, 640, 300), lightness(set, 20, 20) + 60);
    settings->removeFromParent();

    HelpLayer* help = HelpLayer::create();
    ASSERT_NE(help, nullptr);
    running()->addChild(help);
    stepper.step(20);
    const eng::Image first = frame("help_page1");
    tapWidget(help->layoutRoot(), "right");
    stepper.step(40);
    const eng::Image second = frame("help_page2");
    // The two pages differ where their scenes are drawn.
    int differing = 0;
    for (int x = 200; x < 1080; x += 20)
        for (int y = 150; y < 560; y += 20) differing += lightness(first, x, y) != lightness(second, x, y);
    EXPECT_GT(differing, 200);
}

}  // namespace
}  // namespace fronttest
