// Every word on every button reads against the button's face, in English, simplified and traditional
// Chinese: the home screen's menu and each dialog a player meets, opened as the game opens them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/HeadlessSurface.h"
#include "engine/scene/Scene.h"
#include "game/app/GameScreens.h"
#include "game/data/swCsvMgr.h"
#include "game/home/AchievementDialog.h"
#include "game/home/GiftDialog.h"
#include "game/home/QuitDialog.h"
#include "game/home/SignDialog.h"
#include "game/home/SlotDialog.h"
#include "game/host/LoginScene.h"
#include "game/host/ScriptedHost.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/BuyDialog.h"
#include "game/screens/LevelUpDialog.h"
#include "game/screens/SettingLayer.h"
#include "game/support/ButtonContrast.h"
#include "game/support/ShippedFixture.h"

namespace {

// Opens the home screen and eight dialogs once in each language and checks that the words on their
// buttons stand out from the faces behind them. For each language speak sets the locale first,
// then the screens are built, stepped until they have settled and handed to check, which gives
// contrast::read a way to take pictures and expects every reading to be readable. The host and the
// screen factory are lent to LoginScene for the length of a test and withdrawn in TearDown.
struct Language {
    const char* name;
    bool chinese;
    const char* country;
};
// The last two are both Chinese and differ only in the country, which is what separates simplified
// from traditional.
const Language kLanguages[] = {{"en", false, "GB"}, {"zh", true, "CN"}, {"tw", true, "TW"}};

class ButtonContrast : public shipped::ShippedTest {
protected:
    void SetUp() override {
        ShippedTest::SetUp();
        // A skip or failure in the base set-up does not leave this function by itself, so it is
        // asked for before the screens are wired up.
        if (IsSkipped() || HasFailure()) return;
        LoginScene::setHost(&host);
        LoginScene::setScreenFactory(&screens);
    }
    void TearDown() override {
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        // LoginScene was given the addresses of this fixture's own members, so both are cleared
        // before the fixture and those members are destroyed.
        LoginScene::setHost(nullptr);
        LoginScene::setScreenFactory(nullptr);
        ShippedTest::TearDown();
    }
    std::function<std::time_t()> profileClock() const override {
        // A fixed time, so that whatever the profile works out from the clock is the same on every
        // run.
        return [] { return std::time_t(1773489600); };
    }
    void speak(const Language& l) {
        // Copied into locals and captured by value, because the language table calls these
        // functions long after speak has returned.
        const bool chinese = l.chinese;
        const std::string country = l.country;
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([chinese] { return chinese; },
                                                                   [country] { return country; });
    }
    // Every button's words under root, read against their face; a failure names the screen and word.
    int check(eng::Node* root, const std::string& where) {
        const std::vector<contrast::Reading> readings = contrast::read(root, [this, where] { return frame(where); });
        // A failed expectation does not end the loop, so one run reports all the unreadable words
        // of a screen.
        for (const contrast::Reading& r : readings)
            EXPECT_TRUE(r.readable()) << where << ": \"" << r.text << "\" fill " << r.fillRatio << ":1 against its face, outline "
                                      << r.outlineWidth << " pt at " << r.outlineRatio << ":1, fill to outline "
                                      << r.fillToOutline << ":1";
        return int(readings.size());
    }

    ScriptedHost host;
    GameScreens screens;
};

TEST_F(ButtonContrast, EveryButtonsWordsReadAgainstItsFaceInEveryLanguage) {
    ASSERT_TRUE(PlayerInfo::getInstance()->init());
    // An achievement ready to collect, so that its Collect button shows.
    PlayerInfo::getInstance()->setMaxComboTimes(5);
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        // Comes before the scene is created, so that its words are looked up in this language from
        // the start.
        speak(l);
        eng::Scene* scene = LoginScene::createScene();
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        stepper.step(2);
        const std::string lang = std::string("_") + l.name;
        // The home screen's menu, with whatever opened over it at its entry taken away.
        for (const char* popup : {"SignDialog", "GiftDialog", "AchCompleteDialog"}) scene->removeChildByName(popup);
        // A frame without the popups, so that the home picture is taken clear of them and their
        // buttons are not counted as the menu's.
        stepper.step(1);
        EXPECT_GE(check(scene, "contrast_home" + lang), 3) << "Play, Help and Settings";

        // Each entry holds a function and not a finished dialog, so a dialog is built only when
        // its turn comes, in the current language. The table is made anew in each pass because the
        // last entry captures that pass's scene.
        const struct {
            const char* name;
            std::function<eng::Node*()> make;
        } dialogs[] = {
            {"sign", [] { return static_cast<eng::Node*>(SignDialog::create(1)); }},
            {"achievements", [] { return static_cast<eng::Node*>(AchievementDialog::create()); }},
            {"shop", [] { return static_cast<eng::Node*>(BuyDialog::create(0)); }},
            {"quit", [] { return static_cast<eng::Node*>(QuitDialog::create()); }},
            {"gift", [] { return static_cast<eng::Node*>(GiftDialog::create()); }},
            {"slot", [] { return static_cast<eng::Node*>(SlotDialog::create(80, 1001, 1000, 10, 20)); }},
            {"settings", [] { return static_cast<eng::Node*>(SettingLayer::create()); }},
            {"levelup", [scene] { return static_cast<eng::Node*>(LevelUpDialog::create(2, 1, 100, scene)); }},
        };
        for (const auto& d : dialogs) {
            SCOPED_TRACE(d.name);
            eng::Node* popup = d.make();
            ASSERT_NE(popup, nullptr);
            // Added at order 50 to lie over the home screen's own nodes, since the readings are
            // taken from the picture as drawn.
            scene->addChild(popup, 50);
            stepper.stepSeconds(1.5);  // opened, boxes landed, buttons in place
            check(popup, std::string("contrast_") + d.name + lang);
            // Taken away, with a frame stepped after it, before the next dialog is made, so that
            // no two dialogs overlap in a picture.
            popup->removeFromParent();
            stepper.step(1);
        }
    }
}

}  // namespace
