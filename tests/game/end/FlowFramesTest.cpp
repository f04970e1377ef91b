// Each end-of-level flow run headless on the first shipped level, frame by frame: lose, continue
// with gold, lose again, the fail overlay; a win with its count-up and level-up; pause and go on;
// buying lives. With ORBELA_SAVE_FRAMES set to a folder, the frames are left there as PNG.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "game/chain/GameLine.h"
#include "game/chain/MapData.h"
#include "game/data/swCsvMgr.h"
#include "game/play/GameOverLayer.h"
#include "game/play/GameScene.h"
#include "game/play/Resurrection.h"
#include "game/play/WinDialog.h"
#include "game/profile/PlayerInfo.h"
#include "game/screens/BuyDialog.h"
#include "game/screens/LevelUpDialog.h"
#include "game/support/ShippedFixture.h"

namespace {

class EndFlow : public shipped::ShippedTest {
protected:
    void SetUp() override {
        ShippedTest::SetUp();
        // A skip or a failed assertion in the base SetUp returns only from that function, so it
        // has to be asked for here before the profile is touched.
        if (IsSkipped() || HasFailure()) return;
        PlayerInfo::getInstance()->init();
    }

    // Draws the next frame; keeps it as PNG when asked. Returns the colour at a window point.
    eng::Color4B frame(const std::string& name, eng::Vec2 probe = {640, 360}) {
        // This frame() hides the base's method of the same name; without the qualifier it would
        // call itself.
        eng::Image pixels = ShippedTest::frame(name);
        // Window points count y upwards and image rows count downwards, hence the flip: y 360
        // reads row 359, and y 30 reads row 689. The probe's y has to lie within 0 to 719.
        return pixels.at(static_cast<int>(probe.x), 719 - static_cast<int>(probe.y));
    }
    // The ASSERT leaves only this helper, so after a missing widget the test goes on with the
    // failure recorded.
    void tap(eng::Node* root, const char* name) {
        eng::ui::Widget* w = eng::ui::Helper::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr) << name;
        stepper.tap(w->convertToWorldSpaceAR(eng::Vec2()));
        stepper.step(3);
    }
    eng::Node* child(const char* name) const { return director->getRunningScene()->getChildByName(name); }
    // A difference of one in a single colour channel is enough; alpha is not compared.
    static bool differs(eng::Color4B a, eng::Color4B b) { return a.r != b.r || a.g != b.g || a.b != b.b; }
};

TEST_F(EndFlow, LoseContinueWithGoldLoseAgainFailOverlay) {
    GameScene* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    // Covers the price of exactly one continue.
    PlayerInfo::getInstance()->addMoney(500);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 60 * 30));
    const eng::Color4B playing = frame("lose_1_rolling");
    // Moving each chain by its path's whole step count brings it to the end from wherever it
    // stands, without waiting for it to roll there.
    for (GameLine* line : level->lines) line->moveBall(line->mapData->getStepCount());  // hurry to the end
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::ContinueOffer; }, 60 * 10));
    stepper.step(20);
    auto* offer = dynamic_cast<Resurrection*>(child("Resurrection"));
    ASSERT_NE(offer, nullptr);
    // The probe is left at its default, the middle of the 1280 by 720 picture, where the panel
    // stands.
    EXPECT_TRUE(differs(frame("lose_2_offer"), playing)) << "the offer's panel covers the centre";
    tap(offer->layoutRoot(), "coinbtn");
    stepper.step(30);
    frame("lose_3_rewinding");
    // The pause lasts as long as the rewind, so its end is the moment the chains can be moved
    // again.
    ASSERT_TRUE(stepper.stepUntil([&] { return !level->paused; }, 600));
    for (GameLine* line : level->lines) line->moveBall(line->mapData->getStepCount());
    // The same push to the end now has to run through to FailEnd; a second offer would hold the
    // level and let this wait run out.
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::FailEnd; }, 60 * 20));
    EXPECT_EQ(child("Resurrection"), nullptr);
    stepper.step(70);
    ASSERT_NE(child("GameOverLayer"), nullptr);
    EXPECT_TRUE(differs(frame("lose_4_fail_overlay"), playing));
}

TEST_F(EndFlow, WinCountUpLevelUp) {
    GameScene* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 60 * 30));
    const eng::Color4B playing = frame("win_1_rolling");
    // The best score is set to 0 before the win is reported, so the score below is measured
    // against nothing earlier.
    PlayerInfo::getInstance()->setMapScore(1001, 0);
    level->score = 12000;  // far past the best: enough experience for a level-up
    // The end is set by hand: the lines get their state first, then the level is notified, so no
    // chain has to be shot away.
    for (GameLine* line : level->lines) line->state = 8;
    level->notifyWinEndState();
    auto* dialog = dynamic_cast<WinDialog*>(child("WinDialog"));
    ASSERT_NE(dialog, nullptr);
    stepper.step(40);
    EXPECT_TRUE(differs(frame("win_2_counting"), playing));
    ASSERT_TRUE(stepper.stepUntil([&] { return child("LevelUpDialog") != nullptr; }, 60 * 10));
    stepper.step(30);
    frame("win_3_level_up");
    // The plate counts up its level and its gold separately, so the wait ends only when both have
    // reached their targets.
    ASSERT_TRUE(stepper.stepUntil([&] {
        auto* plate = dynamic_cast<LevelUpDialog*>(child("LevelUpDialog"));
        return plate->shownLevel == plate->targetLevel && plate->shownGold == plate->goldTotal;
    }, 60 * 10));
    frame("win_4_level_up_counted");
    stepper.tap({30, 30});
    stepper.step(3);
    EXPECT_TRUE(dialog->isVisible());
    frame("win_5_back_to_dialog");
}

TEST_F(EndFlow, TheLevelUpOpensOverTheDimmedWinDialogWithoutAFrameOfTheBareLevel) {
    GameScene* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 60 * 30));
    // The corner shows the level through the dialogs' dimming, so its brightness tells whether
    // that dimming is in place.
    const eng::Vec2 corner{30, 30};  // outside every panel
    const eng::Color4B bare = frame("levelup_0_bare", corner);
    level->score = 12000;
    for (GameLine* line : level->lines) line->state = 8;
    level->notifyWinEndState();
    ASSERT_NE(child("WinDialog"), nullptr);
    stepper.step(30);
    const eng::Color4B dimmed = frame("levelup_1_win_dialog", corner);
    // Adds up the three colour channels, which gives 0 for black and 765 for white.
    auto light = [](eng::Color4B c) { return int(c.r) + c.g + c.b; };
    // With a bare corner of 600 the dimmed one has to stay below 450. The check also makes sure
    // the corner is bright enough for the comparison further down to mean something.
    ASSERT_LT(light(dimmed), light(bare) * 3 / 4) << "the win dialog dims the level";
    auto* dialog = dynamic_cast<WinDialog*>(child("WinDialog"));
    ASSERT_NE(dialog, nullptr);
    // Most of the count-up undrawn; the frames around the plate's opening drawn one by one.
    ASSERT_TRUE(stepper.stepUntil([&] { return dialog->shownExp * 10 >= dialog->expGain * 8; }, 60 * 10));
    // The wait above ends at 80 % of the count, for instance at 400 of 500, and compares products
    // so that no integer division rounds. A plate already open here would mean its first frame was
    // missed.
    ASSERT_EQ(child("LevelUpDialog"), nullptr) << "drawn from before the plate";
    // Every frame from here to the plate and past it: never brighter than the dimmed level.
    int frames = 0, withPlate = 0;
    // Ends after eight frames with the plate up, or after 600 frames if it does not come.
    while (withPlate < 8 && frames < 60 * 10) {
        const eng::Color4B c = frame("levelup_2_watch", corner);
        ++frames;
        auto* plate = dynamic_cast<LevelUpDialog*>(child("LevelUpDialog"));
        if (!plate) continue;
        // The count is compared before it is raised, so this block runs once, on the first frame
        // that has the plate.
        if (withPlate++ == 0) {
            frame("levelup_3_first_frame");
            // The labels have to carry their text from the first frame on, not only after a later
            // update.
            EXPECT_EQ(plate->levelLabel->getString(), std::to_string(plate->targetLevel));
            EXPECT_EQ(plate->goldFigure->getString(), "/" + std::to_string(plate->goldTotal));
        }
        // The 6 is a margin on the sum of three channels, about two for each.
        EXPECT_LE(light(c), light(dimmed) + 6) << "frame " << frames << " shows the level brighter";
        EXPECT_TRUE(child("WinDialog")->isVisible());
    }
    // Tells a plate that came and stayed from a loop that merely ran into its frame limit.
    ASSERT_EQ(withPlate, 8) << "the plate came";
    tap(child("LevelUpDialog"), "btn_go");
    EXPECT_EQ(child("LevelUpDialog"), nullptr);
    frame("levelup_4_back_to_dialog");
}

TEST_F(EndFlow, PauseAndGoOn) {
    GameScene* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Rolling; }, 60 * 30));
    const eng::Color4B playing = frame("pause_1_rolling");
    tap(level, "pause");
    ASSERT_TRUE(level->paused);
    stepper.step(10);
    EXPECT_TRUE(differs(frame("pause_2_overlay"), playing));
    // Outside the panel the level shows through the mask at 150 of 255: about 41 % of its light.
    const eng::Color4B dimmed = frame("pause_2b_corner", {1200, 690});
    // Two things answer to "pause": the search through the level's widgets finds the button, while
    // the level's direct child of that name is the overlay.
    tap(level->getChildByName("pause"), "continue");
    // The same corner without the mask, read right after closing so that the two colours can be
    // compared.
    const eng::Color4B lit = frame("pause_2c_corner", {1200, 690});
    // 255 - 150 leaves 105 parts of light: a lit blue of 200 gives 200 * 105 / 255 = 82, and the
    // dimmed one may lie between 78 and 86.
    EXPECT_NEAR(dimmed.b, lit.b * 105 / 255, 4);
    // A second round shows that the overlay can be opened again after it was closed.
    tap(level, "pause");
    tap(level->getChildByName("pause"), "continue");
    EXPECT_FALSE(level->paused);
    frame("pause_3_going_on");
}

TEST_F(EndFlow, BuyLives) {
    GameScene* level = openLevel(1001);
    ASSERT_NE(level, nullptr);
    stepper.step(5);
    PlayerInfo::getInstance()->addMoney(1000);
    const eng::Color4B before = frame("buy_1_level");
    BuyDialog* shop = BuyDialog::create(0);
    ASSERT_NE(shop, nullptr);
    // The shop goes on the running scene beside the level, not under it.
    director->getRunningScene()->addChild(shop);
    stepper.step(20);
    EXPECT_TRUE(differs(frame("buy_2_shop"), before));
    // Items count from 0, so this buys from the third row.
    tap(shop->list()->getItem(2), "btn_buy");
    stepper.step(20);
    // Nothing is asserted on this frame or the next; they are there to be looked at.
    frame("buy_3_hearts_flying");
    stepper.step(80);
    frame("buy_4_bought");
}

}  // namespace
