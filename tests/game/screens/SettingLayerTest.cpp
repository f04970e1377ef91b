// The settings popup: the sliders open at the stored volumes, are heard at once, and only the
// close button keeps them.
#include "FrontFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/popup/BackKey.h"
#include "game/screens/SettingLayer.h"

namespace fronttest {
namespace {

using SettingTest = FrontTest;

// Null when create() fails, in which case nothing joins the scene, so each test asserts the
// pointer before using it.
SettingLayer* openSettings(eng::Scene* scene) {
    SettingLayer* layer = SettingLayer::create();
    if (layer) scene->addChild(layer);
    return layer;
}

TEST_F(SettingTest, SlidersOpenAtTheWholePercentOfTheStoredVolumes) {
    struct Case {
        float music, effect;
        int musicPercent, effectPercent;
    };
    // The fraction is dropped, not rounded: 0.375 shows as 37 and 0.999 as 99, where rounding
    // would give 38 and 100. 0.01f lies a hair below one hundredth, so this case catches a product
    // that falls just short of 1 and is cut to 0.
    for (const Case& c : {Case{0.375f, 1.0f, 37, 100}, Case{0.0f, 0.01f, 0, 1}, Case{0.999f, 0.5f, 99, 50}}) {
        player()->setBackMusicVolume(c.music, true);
        player()->setEffectMusicVolume(c.effect, true);
        SettingLayer* layer = openSettings(running());
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->backSound(), nullptr);
        ASSERT_NE(layer->effectSound(), nullptr);
        EXPECT_EQ(layer->backSound()->getPercent(), c.musicPercent) << c.music;
        EXPECT_EQ(layer->effectSound()->getPercent(), c.effectPercent) << c.effect;
        // The next pass stores other volumes and needs a fresh layer that reads them as it opens.
        layer->removeFromParent();
    }
}

TEST_F(SettingTest, OpensByThePanelAtTheWindowCentreOverAMask) {
    SettingLayer* layer = openSettings(running());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), "SettingLayer");
    EXPECT_EQ(child("SettingLayer"), layer);
    ASSERT_NE(layer->panel(), nullptr);
    const eng::Size win = director->getWinSize();
    EXPECT_EQ(worldOf(layer->panel()), eng::Vec2(win.width / 2, win.height / 2));
    // Read before any frame has run, so this is the scale the opening starts from.
    EXPECT_FLOAT_EQ(layer->panel()->getScale(), 0.01f);
    stepper.step(13);
    EXPECT_FLOAT_EQ(layer->panel()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer->layoutRoot()->getScale(), 1.0f) << "the panel scales, not the root";
}

TEST_F(SettingTest, MusicSliderAtZeroSilencesAtOnceAndTheBackKeyStoresNothing) {
    player()->setBackMusicVolume(0.375f, true);
    SoundManager::getInstance()->playBackgroundSound("Sound/bgmusic.mp3", true);
    ASSERT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.375f);
    SettingLayer* layer = openSettings(running());
    ASSERT_NE(layer, nullptr);
    // The panel must reach full size first; positions measured while it is still growing would put
    // the touches in the wrong place.
    stepper.step(15);

    eng::ui::Slider* slider = layer->backSound();
    const float halfBar = slider->getContentSize().width / 2;
    const eng::Vec2 ball = worldOf(slider);
    stepper.touchDown(0, ball);
    stepper.step(1);
    // Half the bar plus 40 points to the left lands beyond the bar's left end, so the percent has
    // to stop at 0.
    stepper.touchMove(0, ball - eng::Vec2(halfBar + 40, 0));
    stepper.step(1);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f) << "silent on the frame of the move";
    EXPECT_FLOAT_EQ(player()->getBackMusicVolume(), 0.0f);
    stepper.touchUp(0, ball - eng::Vec2(halfBar + 40, 0));
    stepper.step(1);
    // The default of -1 tells a missing key apart from a stored volume of 0.
    EXPECT_FLOAT_EQ(store->getFloatForKey("backmusic", -1), 0.375f) << "not stored while open";

    // The back key of the home screen closes the popup without keeping the slider.
    EXPECT_TRUE(handleBackKey(backkey::homeScreen()));
    // 40 frames outlast the drop, which takes about 30.
    stepper.step(40);
    EXPECT_EQ(child("SettingLayer"), nullptr) << "dropped out and removed";
    EXPECT_FLOAT_EQ(player()->getBackMusicVolume(), 0.0f) << "the change stays for this run";
    EXPECT_FLOAT_EQ(store->getFloatForKey("backmusic", -1), 0.375f);
    // The volume is read through player() again afterwards, so it comes from the store and not
    // from the 0 set during this run.
    restartProfile();
    EXPECT_FLOAT_EQ(player()->getBackMusicVolume(), 0.375f) << "a restart brings the stored volume back";
}

TEST_F(SettingTest, TheCloseButtonStoresBothSlidersAndDropsThePanel) {
    // Both volumes start at 1.0, so after closing, the slider that was moved reads 0.25 and the
    // untouched one still 1.0.
    player()->setBackMusicVolume(1.0f, true);
    player()->setEffectMusicVolume(1.0f, true);
    SettingLayer* layer = openSettings(running());
    ASSERT_NE(layer, nullptr);
    stepper.step(15);
    eng::ui::Slider* effect = layer->effectSound();
    const float bar = effect->getContentSize().width;
    // A tap at a quarter of the bar.
    stepper.tap(effect->convertToWorldSpace(eng::Vec2(bar / 4, effect->getContentSize().height / 2)));
    stepper.step(2);
    EXPECT_EQ(effect->getPercent(), 25);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.25f);
    // The new volume is already heard, yet the store keeps the old one until the close button is
    // used.
    EXPECT_FLOAT_EQ(store->getFloatForKey("effectmusic", -1), 1.0f);

    // Clears what the slider tap may have logged, so the count below covers the close button
    // alone.
    audio.clearEvents();
    tapWidget(layer->layoutRoot(), "close");
    EXPECT_EQ(audio.effectPlayCount("Sound/anjianshengyin.mp3"), 1) << "one click, on release";
    EXPECT_FLOAT_EQ(store->getFloatForKey("effectmusic", -1), 0.25f);
    EXPECT_FLOAT_EQ(store->getFloatForKey("backmusic", -1), 1.0f);
    // The drop: 0.5 s with the panel heading below the bottom edge, then gone.
    float lowest = layer->panel()->getPositionY();
    int frames = 0;
    // The layer is looked up before each read of its panel, because the pointer can't be used once
    // the popup is gone. The cap of 60 frames ends the loop if it never goes.
    while (child("SettingLayer") && frames < 60) {
        lowest = std::min(lowest, layer->panel()->getPositionY());
        stepper.step(1);
        ++frames;
    }
    EXPECT_EQ(child("SettingLayer"), nullptr);
    // The loop should run 27 to 29 times: 28 + 2 makes 30 frames, half a second at 60 frames a
    // second.
    EXPECT_NEAR(frames + 2, 30, 1) << "0.5 s from the release (two of its frames passed in the tap)";
    EXPECT_LT(lowest, 0.0f) << "below the window before it goes";
}

// The help after three fails is on for a player; its switch turns it off at once for this run, and
// the close button keeps that.
TEST_F(SettingTest, TheRetryHelpSwitchStartsOnAndTheCloseButtonKeepsItOff) {
    SettingLayer* layer = openSettings(running());
    ASSERT_NE(layer, nullptr);
    stepper.step(15);
    EXPECT_TRUE(layer->retryHelpOn());
    tapWidget(layer->layoutRoot(), "retryhelp");
    EXPECT_FALSE(layer->retryHelpOn());
    EXPECT_FALSE(player()->getRetryHelp()) << "the next try already plays without it";
    // With a default of true this holds for a missing key as well as a stored true; the false read
    // after closing can only come from a value that was written.
    EXPECT_TRUE(store->getBoolForKey(PlayerInfo::kRetryHelpKey, true)) << "kept only by the close button";
    tapWidget(layer->layoutRoot(), "close");
    EXPECT_FALSE(store->getBoolForKey(PlayerInfo::kRetryHelpKey, true));
}

TEST_F(SettingTest, TheMaskTakesTouchesAndTheTitlesComeFromTheTexts) {
    SettingLayer* layer = openSettings(running());
    ASSERT_NE(layer, nullptr);
    stepper.step(15);
    stepper.tap({10, 10});
    // Long enough for a whole drop, so a popup closed by the tap would be gone by now.
    stepper.step(40);
    EXPECT_EQ(child("SettingLayer"), layer) << "a touch on the mask closes nothing";
    swCsvLanguage* texts = swCsvMgr::getInstance()->GetCsvLanguage();
    // The first entry names std::pair so that the list has a type to deduce; the bare braces after
    // it follow that type.
    for (auto [name, id] : {std::pair{"title", 401}, {"musictext", 402}, {"effecttext", 403}}) {
        auto* text = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(layer->layoutRoot(), name));
        ASSERT_NE(text, nullptr) << name;
        // Without this check, a label and a table text that were both empty would pass as equal.
        EXPECT_FALSE(text->getString().empty()) << name;
        EXPECT_EQ(text->getString(), texts->getByID(id)) << name;
    }
}

}  // namespace
}  // namespace fronttest
