// The counting dialogs: the win dialog's gold and experience, its level-up hand-over, the level-up
// plate's counts and the lives shop's offers and flying hearts.
#include "engine/ui/Button.h"
#include "EndFixture.h"

#include <cstdio>

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/play/WinDialog.h"
#include "game/screens/BuyDialog.h"
#include "game/screens/LevelUpDialog.h"

namespace endtest {
namespace {

using RewardTest = EndTest;

// Steps one frame at a time until the atlas shows something new, collecting what it showed.
std::vector<std::string> countUp(eng::Stepper& stepper, eng::ui::TextAtlas* atlas, int frames) {
    // Keeps a value only when it differs from the one before, so hundreds of frames shrink to the
    // order of figures shown. A figure that came back later would be listed again, which exposes a
    // count that runs backwards.
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        stepper.step(1);
        if (seen.empty() || seen.back() != atlas->getString()) seen.push_back(atlas->getString());
    }
    return seen;
}

TEST_F(RewardTest, AGoldGainOf45CountsInStepsOfThree) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    const int gold = player()->getMoney();
    WinDialog* dialog = WinDialog::create(level->levelId, 900, 0, 45);
    ASSERT_NE(dialog, nullptr);
    // create() has paid before the dialog enters the scene; the count that follows is display
    // only.
    EXPECT_EQ(player()->getMoney(), gold + 45) << "paid at opening";
    running()->addChild(dialog);
    ASSERT_NE(dialog->goldNumber, nullptr);
    EXPECT_EQ(dialog->goldNumber->getString(), "/0");
    std::vector<std::string> seen = countUp(stepper, dialog->goldNumber, 300);
    std::vector<std::string> want{"/0"};
    for (int g = 3; g <= 45; g += 3) want.push_back("/" + std::to_string(g));
    EXPECT_EQ(seen, want);
    EXPECT_EQ(dialog->shownGold, 45);
    eng::Node* goldImage = eng::ui::Helper::seekWidgetByName(dialog->layoutRoot(), "gold_image");
    // The count runs as an action on gold_image, so an action left there would mean it went on
    // after 45.
    EXPECT_EQ(goldImage->getNumberOfRunningActions(), 0u) << "the count stopped itself";
}

TEST_F(RewardTest, ALevelUpKeepsTheButtonsInertThenHandsOverTheGoldOfEveryLevelPassed) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    swCsvLevel* table = swCsvMgr::getInstance()->GetCsvLevel();
    // Two player levels and a little more in one win.
    ASSERT_EQ(player()->getLevel(), 1);
    // Enough to fill the bars of levels 1 and 2 and leave three points in level 3, so the profile
    // starts at 1 and ends at 3.
    const int gain = table->GetNeedExp(1) + table->GetNeedExp(2) + 3;
    WinDialog* dialog = WinDialog::create(level->levelId, 900, gain, 0);
    ASSERT_NE(dialog, nullptr);
    // The profile reaches level 3 inside create(), while the bar has yet to play it. Until the bar
    // has caught up the dialog keeps its buttons off, so a tap can't leave before the plate hands
    // over the gold.
    EXPECT_EQ(player()->getLevel(), 3);
    EXPECT_FALSE(dialog->buttonsEnabled);
    running()->addChild(dialog);
    stepper.step(30);
    tapWidget(dialog->layoutRoot(), "appwall");
    tapWidget(dialog->layoutRoot(), "restart");
    EXPECT_EQ(hostCalls("showCountfullAdv"), 0) << "inert while the bar runs";
    EXPECT_NE(child("WinDialog"), nullptr);
    EXPECT_EQ(audio.effectPlayCount("Sound/progress.mp3"), 1);

    // The bar's figure never reads past its mark, and each full bar is shown before it rolls over.
    auto* figure = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(dialog->layoutRoot(), "exp"));
    ASSERT_NE(figure, nullptr);
    std::vector<std::string> fullBars;
    // The condition doubles as a probe: it reads the figure each time it is asked, and the wait
    // ends when the buttons come alive or after 600 frames.
    ASSERT_TRUE(stepper.stepUntil(
        [&] {
            int have = 0, need = 0;
            if (std::sscanf(figure->getString().c_str(), "%d/%d", &have, &need) == 2) {
                EXPECT_LE(have, need) << figure->getString();
                // A full bar can stay for several frames, so it is stored once per text. Two
                // entries therefore need levels 1 and 2 to ask for different amounts.
                if (have == need && (fullBars.empty() || fullBars.back() != figure->getString()))
                    fullBars.push_back(figure->getString());
            }
            return dialog->buttonsEnabled;
        },
        60 * 10));
    EXPECT_EQ(fullBars.size(), 2u) << "both levels passed show a full bar";
    EXPECT_EQ(dialog->barLevel, 3);
    EXPECT_EQ(dialog->shownExp, gain);
    auto* plate = dynamic_cast<LevelUpDialog*>(child("LevelUpDialog"));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getLocalZOrder(), 999);
    EXPECT_EQ(plate->goldTotal, table->GetRewardMoney(1) + table->GetRewardMoney(2));
    EXPECT_EQ(plate->targetLevel, 3);
    EXPECT_TRUE(dialog->isVisible()) << "the win dialog stays under the plate's mask";

    // A tap on the plate's mask closes it at once and leaves the win dialog.
    stepper.tap({20, 20});
    stepper.step(3);
    EXPECT_EQ(child("LevelUpDialog"), nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The host stays silent, so the tap shows only in the count of calls; it was 0 while the
    // buttons were inert, and 1 now proves that they work again.
    host.answerAdverts = false;
    tapWidget(dialog->layoutRoot(), "appwall");
    EXPECT_EQ(hostCalls("showCountfullAdv"), 1);
}

TEST_F(RewardTest, TheLevelUpPlateShowsItsFiguresFromItsFirstFrameAndGoesOnByItsButton) {
    struct Case {
        int from, to, gold;
    };
    const Case cases[] = {{3, 5, 250}, {3, 5, 0}, {1, 2, 7}};
    director->runWithScene(eng::Scene::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " with " + std::to_string(c.gold));
        eng::Node* owner = eng::Node::create();
        running()->addChild(owner);
        LevelUpDialog* plate = LevelUpDialog::create(c.to, c.from, c.gold, owner);
        ASSERT_NE(plate, nullptr);
        running()->addChild(plate, 999);
        EXPECT_EQ(plate->mask()->getName(), "lay");
        std::vector<std::string> levels;
        std::vector<std::string> golds;
        for (int i = 0; i < 240; ++i) {
            // Read before the step, so the first entry is what the plate holds before the loop has
            // run a frame. A figure that counted up from 1 or from +0 would leave more than the
            // single entry expected below.
            if (levels.empty() || levels.back() != plate->levelLabel->getString()) levels.push_back(plate->levelLabel->getString());
            if (golds.empty() || golds.back() != plate->goldFigure->getString()) golds.push_back(plate->goldFigure->getString());
            stepper.step(1);
            EXPECT_EQ(plate->mask()->getOpacity(), 210) << "dark from the first frame, at frame " << i;
            if (HasFailure()) break;
        }
        EXPECT_EQ(levels, std::vector<std::string>{std::to_string(c.to)}) << "never 1 before it counts";
        EXPECT_EQ(golds, std::vector<std::string>{"/" + std::to_string(c.gold)}) << "never +0";
        EXPECT_TRUE(owner->isVisible());
        auto* go = eng::ui::Helper::seekWidgetByName(plate, "btn_go");
        ASSERT_NE(go, nullptr);
        auto* words = dynamic_cast<eng::ui::Button*>(go);
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->getTitleText(), "Go on");
        tapWidget(plate, "btn_go");
        EXPECT_EQ(child("LevelUpDialog"), nullptr) << "the button closes the plate";
        EXPECT_TRUE(owner->isVisible());
    }
}

class ShopTest : public EndTest {
protected:
    // Spends whatever gold and lives the profile holds before adding the wanted amounts, so each
    // call starts from exact figures whatever an earlier one left. An empty scene is made only
    // when none runs, and older shops are removed so that child() finds the new one. Returns null
    // if the shop could not be made; the caller must check.
    BuyDialog* openShop(int gold, int love) {
        player()->useMoney(player()->getMoney());
        player()->addMoney(gold);
        player()->useLove(player()->getLove());
        player()->addLoveWithOutLimit(love);
        if (!running()) {
            director->runWithScene(eng::Scene::create());
            stepper.step(1);
        }
        while (eng::Node* old = child("BuyDialog")) old->removeFromParent();
        BuyDialog* shop = BuyDialog::create(0);
        if (shop) running()->addChild(shop);
        stepper.step(20);
        return shop;
    }
    static eng::ui::Widget* buyButton(BuyDialog* shop, int offer) {
        return eng::ui::Helper::seekWidgetByName(shop->list()->getItem(offer), "btn_buy");
    }
    // An offer counts as live only if its button both takes touches and is drawn bright; having
    // one without the other reads as false.
    static std::vector<bool> live(BuyDialog* shop) {
        std::vector<bool> out;
        for (int i = 0; i < 3; ++i) out.push_back(buyButton(shop, i)->isTouchEnabled() && buyButton(shop, i)->isBright());
        return out;
    }
};

TEST_F(ShopTest, OffersAreLiveExactlyWhenTheGoldCoversThem) {
    struct Case {
        int gold;
        std::vector<bool> live;
    };
    // 99 is one short of the first offer's 100; at 290 the second is live as well, at 470 the
    // third.
    const Case cases[] = {{99, {false, false, false}}, {100, {true, false, false}}, {290, {true, true, false}},
                          {470, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        BuyDialog* shop = openShop(c.gold, 0);
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->list()->getItems().size(), 3u);
        EXPECT_EQ(live(shop), c.live);
    }
    // 390 gold: the first offer leaves exactly 290, and the second stays available.
    BuyDialog* shop = openShop(390, 0);
    tapWidget(shop->list()->getItem(0), "btn_buy");
    EXPECT_EQ(player()->getMoney(), 290);
    EXPECT_EQ(player()->getLove(), 1);
    EXPECT_EQ(live(shop), (std::vector<bool>{true, true, false}));
    // A touch that still reaches a dim offer buys nothing.
    shop->buyTouch(buyButton(shop, 2), eng::ui::Widget::TouchEventType::ENDED);
    // buyTouch was called directly, past the button's disabled state, so it must refuse by itself:
    // the third offer costs 470 and 290 is left.
    EXPECT_EQ(player()->getMoney(), 290);
}

TEST_F(ShopTest, FiveLivesFlyAsFiveHeartsAFifthOfASecondApart) {
    BuyDialog* shop = openShop(470, 4);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->counter()->getString(), "4");
    tapWidget(shop->list()->getItem(2), "btn_buy");
    // The profile gets all five lives at the tap, 4 + 5 = 9; the counter lags behind and catches
    // up heart by heart.
    EXPECT_EQ(player()->getLove(), 9) << "past the usual five";
    EXPECT_EQ(player()->getMoney(), 0);
    EXPECT_EQ(audio.effectPlayCount("Sound/buylove.mp3"), 1);
    auto hearts = [&] {
        int shown = 0, all = 0;
        for (eng::Node* n : shop->getChildren())
            if (n->getName() == "flyingHeart") {
                ++all;
                shown += n->isVisible();
            }
        return std::pair<int, int>(shown, all);
    };
    EXPECT_EQ(hearts().second, 5);
    // The counter follows the hearts, one per arrival, and ends at the profile's count.
    std::vector<std::string> counts{shop->counter()->getString()};
    std::vector<int> arrivals;
    for (int i = 0; i < 120; ++i) {
        stepper.step(1);
        // An arrival is the frame in which the counter's text changes. Five changes lead from 4 to
        // 9, and the gaps between them are measured from these frame numbers.
        if (counts.back() != shop->counter()->getString()) {
            counts.push_back(shop->counter()->getString());
            arrivals.push_back(i);
        }
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"4", "5", "6", "7", "8", "9"}));
    ASSERT_EQ(arrivals.size(), 5u);
    // 0.2 s at 60 frames a second is 12 frames; one frame either way is allowed.
    for (std::size_t k = 1; k < arrivals.size(); ++k) EXPECT_NEAR(arrivals[k] - arrivals[k - 1], 12, 1) << "0.2 s apart";
    EXPECT_EQ(hearts().second, 0);
}

TEST_F(ShopTest, TheCloseButtonDropsTheShopAndRemovesItOnce) {
    BuyDialog* shop = openShop(0, 0);
    ASSERT_NE(shop, nullptr);
    tapWidget(shop->layoutRoot(), "btn_close");
    shop->animationClose();  // a second close while it drops
    // From here on only the scene is asked, since the shop is removed during these frames and its
    // pointer must not be used.
    stepper.step(40);
    EXPECT_EQ(child("BuyDialog"), nullptr);
}

}  // namespace
}  // namespace endtest
