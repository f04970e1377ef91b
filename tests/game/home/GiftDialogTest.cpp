// The gift boxes: a touch before one has landed only clicks, the first box chosen is the only one
// that opens, a life goes beyond the usual five, the rewards' draw, and what collecting pays.
#include "RewardFixture.h"

#include <map>

#include "game/chain/RandomEngine.h"
#include "game/home/GiftDialog.h"
#include "game/host/RecordingAnalytics.h"

namespace rewardtest {
namespace {

using GiftBoxes = RewardTest;

// A seed whose next reward draw is of the given type.
uint32_t seedFor(int type) {
    // Seeds start at 1, so that 0 can mean that none below 1000 gave the type. The search uses up
    // the draw it tests, so a caller must reseed with the result right before the draw it wants to
    // steer.
    for (uint32_t seed = 1; seed < 1000; ++seed) {
        orbela::testing::reseedRandomEngine(seed);
        if (GiftDialog::drawReward().type == type) return seed;
    }
    return 0;
}

// Returns null when the dialog could not be built; the scene is left untouched then.
GiftDialog* openGift(eng::Scene* scene) {
    GiftDialog* gift = GiftDialog::create();
    if (gift) scene->addChild(gift);
    return gift;
}

TEST_F(GiftBoxes, EachBuildReportsPasscount) {
    // The recorder has to exist before the dialogs are created, because the event is sent while
    // each one is built.
    analytics::RecordingAnalytics kit;
    eng::Scene* scene = bareScene();
    openGift(scene);
    openGift(scene);
    int passcount = 0;
    // An event that carries a label does not count: passcount is expected on its own, once for
    // each of the two builds.
    for (const auto& c : kit.calls) passcount += c.call == "event" && c.text == "passcount" && !c.label;
    EXPECT_EQ(passcount, 2);
}

TEST_F(GiftBoxes, ATouchBeforeAnyBoxHasLandedOnlyClicks) {
    GiftDialog* gift = openGift(bareScene());
    ASSERT_NE(gift, nullptr);
    stepper.step(16);  // open, the boxes on their way down
    ASSERT_FALSE(gift->isBoxesReady());
    eng::Node* box = eng::ui::Helper::seekWidgetByName(gift->layoutRoot(), "box1");
    // Counted just before the tap and compared by difference, so clicks played earlier do not
    // matter.
    const int clicks = audio.effectPlayCount("Sound/anjianshengyin.mp3");
    stepper.tap(box->convertToWorldSpaceAR(eng::Vec2()));
    stepper.step(2);
    EXPECT_EQ(audio.effectPlayCount("Sound/anjianshengyin.mp3"), clicks + 1);
    EXPECT_EQ(gift->getChosenBox(), 0);
    ASSERT_TRUE(stepper.stepUntil([gift] { return gift->isBoxesReady(); }, 120));
    tapWidget(gift->layoutRoot(), "box1");
    EXPECT_EQ(gift->getChosenBox(), 1);
}

TEST_F(GiftBoxes, OnlyTheFirstBoxChosenOpens) {
    GiftDialog* gift = openGift(bareScene());
    ASSERT_TRUE(stepper.stepUntil([gift] { return gift->isBoxesReady(); }, 120));
    // The boxes count as ready before the last of them has landed. Without these steps the
    // position noted for box3 below would be one on its way down, and the comparison at the end
    // would fail.
    stepper.step(30);  // all three down
    eng::Node* root = gift->layoutRoot();
    eng::Node* box3 = eng::ui::Helper::seekWidgetByName(root, "box3");
    const eng::Vec2 box3At = box3->getPosition();
    // The three taps follow each other with no wait for the opening, so the first has to lock the
    // choice at once.
    tapWidget(root, "box2");
    tapWidget(root, "box3");
    tapWidget(root, "box1");
    EXPECT_EQ(gift->getChosenBox(), 2);
    stepper.step(90);
    EXPECT_EQ(audio.effectPlayCount("Sound/giftopen.mp3"), 1);
    EXPECT_EQ(box3->getPosition(), box3At) << "an unchosen box stays put";
    EXPECT_EQ(box3->getOpacity(), 0) << "and fades";
    EXPECT_FALSE(eng::ui::Helper::seekWidgetByName(root, "box2")->isVisible()) << "the chosen box opened";
    EXPECT_TRUE(eng::ui::Helper::seekWidgetByName(root, "btn_get")->isVisible());
}

TEST_F(GiftBoxes, ALifeGiftGoesBeyondFiveLives) {
    // The profile must start with the usual five lives, or reaching six would not show that the
    // gift goes past them.
    ASSERT_EQ(player()->getLove(), 5);
    const uint32_t seed = seedFor(1);
    ASSERT_NE(seed, 0u);
    GiftDialog* gift = openGift(bareScene());
    ASSERT_TRUE(stepper.stepUntil([gift] { return gift->isBoxesReady(); }, 120));
    // The reward is drawn once a box is chosen. Reseeding here, after the build and the boxes'
    // fall, leaves the seed's first draw to that choice.
    orbela::testing::reseedRandomEngine(seed);
    tapWidget(gift->layoutRoot(), "box1");
    stepper.step(90);
    ASSERT_EQ(gift->getReward().type, 1);
    const int gold = player()->getMoney();
    tapWidget(gift->layoutRoot(), "btn_get");
    EXPECT_EQ(player()->getLove(), 6);
    EXPECT_EQ(player()->getMoney(), gold);
    tapWidget(gift->layoutRoot(), "btn_get");
    EXPECT_EQ(player()->getLove(), 6) << "collected once";
    stepper.step(60);
    EXPECT_EQ(child("GiftDialog"), nullptr);
}

TEST_F(GiftBoxes, GoldOverALevelRainsCoins) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    const uint32_t seed = seedFor(3);
    // The boxes go over the running level and not onto a bare scene, as the coin rain is looked
    // for in that same scene.
    GiftDialog* gift = openGift(running());
    ASSERT_TRUE(stepper.stepUntil([gift] { return gift->isBoxesReady(); }, 120));
    orbela::testing::reseedRandomEngine(seed);
    tapWidget(gift->layoutRoot(), "box1");
    stepper.step(90);
    // Also catches a seed search that found nothing, whose result of 0 is not checked above.
    ASSERT_EQ(gift->getReward().type, 3);
    const int gold = player()->getMoney();
    tapWidget(gift->layoutRoot(), "btn_get");
    EXPECT_EQ(player()->getMoney(), gold + gift->getReward().amount);
    EXPECT_EQ(audio.effectPlayCount("Sound/gold.mp3"), 1);
    EXPECT_NE(running()->getChildByName("jinbidiaoluo"), nullptr);
}

TEST_F(GiftBoxes, RewardTypesComeAboutAThirdEachAndGoldIsNeverAHundred) {
    std::map<int, int> types;
    int minSmall = 1000, maxSmall = 0, minLarge = 1000, maxLarge = 0;
    const int draws = 30000;
    // Thirty fixed seeds with 1000 draws each make 30,000 draws, and the counts come out the same
    // on every run. Several seeds keep the result from resting on one stretch of the generator.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        orbela::testing::reseedRandomEngine(seed);
        for (int i = 0; i < draws / 30; ++i) {
            const GiftDialog::Reward r = GiftDialog::drawReward();
            ++types[r.type];
            ASSERT_NE(r.amount, 100);
            if (r.type == 1) ASSERT_EQ(r.amount, 1);
            // The comma joins both updates under the one condition; as two statements without
            // braces, the second would run for other types too.
            if (r.type == 2) minSmall = std::min(minSmall, r.amount), maxSmall = std::max(maxSmall, r.amount);
            if (r.type == 3) minLarge = std::min(minLarge, r.amount), maxLarge = std::max(maxLarge, r.amount);
        }
    }
    ASSERT_EQ(types.size(), 3u);
    // A third of 30,000 is 10,000, and two percent of the draws allows 600 either way.
    for (const auto& [type, count] : types) EXPECT_NEAR(count, draws / 3.0, draws * 0.02) << "type " << type;
    // Type 2 spans 51 to 99 and type 3 spans 101 to 150, which leaves out 100. If the amounts are
    // spread evenly, each comes up about 200 times, so missing an end would point to a wrong range
    // and not to chance.
    EXPECT_EQ(minSmall, 51);
    EXPECT_EQ(maxSmall, 99);
    EXPECT_EQ(minLarge, 101);
    EXPECT_EQ(maxLarge, 150);
}

}  // namespace
}  // namespace rewardtest
