// The rewards over the home screen: its reward dot follows the achievements waiting to be
// collected, a video watched to the end opens the gift boxes whose reward flies into the header,
// and the back key closes the reward popups.
#include "RewardFixture.h"

#include "engine/ui/Text.h"
#include "game/chain/RandomEngine.h"
#include "game/home/AchCompleteDialog.h"
#include "game/home/AchievementDialog.h"
#include "game/home/GiftDialog.h"
#include "game/host/LoginScene.h"

namespace rewardtest {
namespace {

// Builds the real home screen on the reward bench. A test sets its progress before calling home(),
// so that the dot and the header are filled from it when the screen is built.
class HomeRewards : public RewardTest {
protected:
    // Progression keeps the start-up from passing every level, which would complete the
    // levels-passed goals at once.
    LoginScene* home() {
        player()->setProgression(true);
        player()->init();
        player()->setSignReward(true);  // no sign-in popup over the screen
        eng::Scene* scene = LoginScene::createScene();
        if (!scene) return nullptr;
        director->runWithScene(scene);
        stepper.step(2);
        return dynamic_cast<LoginScene*>(scene->getChildByName("LoginScene"));
    }
    // A missing button or dot also gives false, which is why the tests here see the dot shown
    // before they expect it gone.
    bool dotShown(LoginScene* h) {
        eng::Node* button = eng::ui::Helper::seekWidgetByName(h, "btn_achieve");
        eng::Node* dot = button ? button->getChildByName("red") : nullptr;
        return dot && dot->isVisible();
    }
    std::string goldText(LoginScene* h) {
        auto* text = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(h, "money"));
        return text ? text->getString() : "<none>";
    }
};

TEST_F(HomeRewards, CollectingFromTheNoticeHidesTheDotWhenNoOtherWaits) {
    player()->setMaxComboTimes(10);  // 15 and 16 complete
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(dotShown(h));
    // No level has ended here, so the first notice is asked for directly. It is asked for once:
    // the notice for 16 has to come from collecting 15.
    ASSERT_TRUE(AchCompleteDialog::showNext());
    for (int id : {15, 16}) {
        auto* notice = dynamic_cast<AchCompleteDialog*>(child("AchCompleteDialog"));
        ASSERT_NE(notice, nullptr);
        ASSERT_EQ(notice->getId(), id) << "the next notice follows the collected one";
        // Gives the notice time to open before the tap, as the second wait gives it time to leave
        // and its follower time to appear.
        stepper.step(40);
        tapWidget(notice->layoutRoot(), "btn_get");
        stepper.step(40);
        // After 15 is collected 16 still waits, so the dot stays; after 16 nothing waits and it
        // goes.
        EXPECT_EQ(dotShown(h), id == 15) << "after collecting " << id;
        EXPECT_EQ(goldText(h), std::to_string(player()->getMoney()));
    }
    EXPECT_EQ(child("AchCompleteDialog"), nullptr);
    AchievementDialog* list = AchievementDialog::create();
    running()->addChild(list);
    const std::vector<int> ids = list->rowIds();
    // Both rows end up in the collected group, which keeps the order of the ids, so they are the
    // last two.
    EXPECT_EQ(std::vector<int>(ids.end() - 2, ids.end()), (std::vector<int>{15, 16}));
}

TEST_F(HomeRewards, CollectingFromTheListRefreshesTheHeaderAndTheDot) {
    player()->setMaxComboTimes(5);
    LoginScene* h = home();
    ASSERT_TRUE(dotShown(h));
    tapWidget(h, "btn_achieve");
    stepper.step(20);
    auto* list = dynamic_cast<AchievementDialog*>(child("AchievementDialog"));
    ASSERT_NE(list, nullptr);
    const int gold = player()->getMoney();
    tapWidget(list->rowOf(15), "btn_oprate");
    EXPECT_EQ(player()->getMoney(), gold + 100);
    // Read while the list is still open: the header beneath it has to follow the payment and not
    // wait for the list to close.
    EXPECT_EQ(goldText(h), std::to_string(gold + 100));
    EXPECT_FALSE(dotShown(h));
    stepper.keyUp(static_cast<int>(eng::KeyCode::Back));
    stepper.step(40);
    EXPECT_EQ(child("AchievementDialog"), nullptr) << "the back key closes the list";
    // The list takes the key for itself; had it also reached the home screen, the exit advert
    // would have been asked for.
    EXPECT_EQ(hostCalls("showExitAdv"), 0);
}

TEST_F(HomeRewards, AVideoFromTheHomeScreenOpensGiftBoxesWhoseGoldFliesToTheHeader) {
    // Set before the screen is built, because the video button shows only when a video is loaded.
    host.videoLoaded = true;
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    tapWidget(h, "btn_video");
    EXPECT_EQ(hostCalls("showVideoAdv"), 1);
    // Stands in for the host reporting the end of the video. The entry waits in a queue, and the
    // steps of deliver give the game the chance to take it.
    host.entries().post({HostEntry::RewardedVideoComplete});
    deliver(3);
    auto* gift = dynamic_cast<GiftDialog*>(child("GiftDialog"));
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(stepper.stepUntil([gift] { return gift->isBoxesReady(); }, 120));
    // A gold reward: find a seed whose draw gives gold.
    uint32_t seed = 1;
    // Type 1 is a life and pays no gold; either of the other two types will do here.
    for (;; ++seed) {
        orbela::testing::reseedRandomEngine(seed);
        if (GiftDialog::drawReward().type != 1) break;
    }
    // The search used up the seed's first draw, so the same seed is set again for the box to draw
    // that very reward.
    orbela::testing::reseedRandomEngine(seed);
    tapWidget(gift->layoutRoot(), "box3");
    stepper.step(90);
    // Read before collecting, as the dialog and the reward it holds are gone by the end of the
    // test.
    const int amount = gift->getReward().amount;
    const int gold = player()->getMoney();
    tapWidget(gift->layoutRoot(), "btn_get");
    EXPECT_EQ(player()->getMoney(), gold + amount);
    EXPECT_EQ(audio.effectPlayCount("Sound/gold.mp3"), 1) << "the fly-in";
    // The profile is paid at the tap, but the header still shows the old sum. The two differ until
    // the coins land, so the text is no measure of the balance in between.
    EXPECT_EQ(goldText(h), std::to_string(gold)) << "the header counts up as the coins arrive";
    stepper.step(90);
    EXPECT_EQ(goldText(h), std::to_string(gold + amount));
    EXPECT_EQ(child("GiftDialog"), nullptr);
}

TEST_F(HomeRewards, TheBackKeyClosesTheGiftBoxesWithoutPaying) {
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    // Calls the handler directly, with no host and no queue between. Two steps later the boxes are
    // still falling, so the back key is tried before one could be chosen.
    LoginScene::RewardedVideoComplete();
    stepper.step(2);
    ASSERT_NE(child("GiftDialog"), nullptr);
    const int gold = player()->getMoney(), love = player()->getLove();
    stepper.keyUp(static_cast<int>(eng::KeyCode::Back));
    stepper.step(40);
    EXPECT_EQ(child("GiftDialog"), nullptr);
    EXPECT_EQ(player()->getMoney(), gold);
    EXPECT_EQ(player()->getLove(), love);
}

}  // namespace
}  // namespace rewardtest
