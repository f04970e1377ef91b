// The level's end as the profile sees it: both chains must agree, the reward table, the fail
// overlay's lose counter and gauge, and the ways out of the result screens.
#include "EndFixture.h"

#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "game/play/GameOverLayer.h"
#include "game/play/WinDialog.h"
#include "game/screens/BuyDialog.h"

namespace endtest {
namespace {

using ResultTest = EndTest;

// The chains' states are written by hand and the notify methods called directly, so no ball has to
// roll to the end. Both halves ask twice: with one of the two chains finished nothing may happen,
// with both finished the result must show.
TEST_F(ResultTest, BothChainsRunOutBeforeTheFailOverlayAndBothSweepBeforeTheWin) {
    playtest::LevelSetup setup;
    setup.paths = {"play/low.dat", "play/high.dat"};
    {
        GameScene* level = open(setup);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        // notifyFailEndState acts once both chains stand at 7. Until then it neither opens the
        // overlay nor counts a defeat, so a call that comes early changes nothing.
        level->lines[0]->state = 7;
        level->notifyFailEndState();
        EXPECT_EQ(child("GameOverLayer"), nullptr);
        EXPECT_EQ(player()->getLoseTimes(), 0);
        level->lines[1]->state = 7;
        level->notifyFailEndState();
        EXPECT_NE(child("GameOverLayer"), nullptr);
        EXPECT_EQ(player()->getLoseTimes(), 1);
    }
    {
        GameScene* level = open(setup);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        const int love = player()->getLove();
        level->score = 1200;
        // 8 is the swept state, the counterpart of 7 above. The total score is read after the
        // first call too, because a win booked with one chain still out would already show there.
        level->lines[0]->state = 8;
        level->notifyWinEndState();
        EXPECT_EQ(child("WinDialog"), nullptr);
        EXPECT_EQ(player()->getTotalScore(), 0);
        level->lines[1]->state = 8;
        level->notifyWinEndState();
        ASSERT_NE(child("WinDialog"), nullptr);
        // First win of a level not passed: the life comes back, the next level opens, the best is kept.
        EXPECT_EQ(player()->getLove(), love + 1);
        EXPECT_TRUE(player()->isMapUnlock(level->levelId + 1));
        EXPECT_EQ(player()->getCurSceneID(), level->levelId + 1);
        EXPECT_EQ(player()->getTotalScore(), 1200);
        EXPECT_EQ(player()->getMapScore(level->levelId), 1200);
        auto* dialog = dynamic_cast<WinDialog*>(child("WinDialog"));
        // The function takes the gain over the best, not the score. The best was 0, so both are
        // 1200 here, and it can still be asked now although the win has already stored 1200 as the
        // new best.
        EXPECT_EQ(dialog->goldGain, level->getRewardGold(1200)) << "the gain over a best of 0";
        EXPECT_EQ(dialog->expGain, level->getRewardExp(1200));
    }
}

TEST_F(ResultTest, RewardsGrowWithTheLevelNumberAndOnlyForBeatingTheBest) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    struct Case {
        int levelId, gain, reward;
    };
    // In these rows the reward is the gain's whole fifties times 1 + (levelId - 1000) / 100, plus
    // 0.5, cut to a whole number. A gain of 49 holds no fifty and gives 0.5, so 0, while a gain of
    // 0 or less skips the formula and pays 1.
    const Case cases[] = {
        {1001, 1000, 20},  // 20 x 1.01 + 0.5 = 20.7
        {1100, 1000, 40},  // 20 x 2 + 0.5 = 40.5
        {1001, 49, 0},     // no whole fifty
        {1001, 0, 1},      // the best matched: one of each
        {1001, -300, 1},   // below the best
        {1050, 2525, 75},  // 50 x 1.5 + 0.5 = 75.5
    };
    for (const Case& c : cases) {
        // One open level serves all the rows: both reward methods read the number from the level
        // object, so overwriting it is enough.
        level->levelId = c.levelId;
        EXPECT_EQ(level->getRewardExp(c.gain), c.reward) << c.levelId << " gain " << c.gain;
        EXPECT_EQ(level->getRewardGold(c.gain), c.reward) << c.levelId << " gain " << c.gain;
    }
}

TEST_F(ResultTest, AWinBelowTheBestPaysOneAndKeepsTheBest) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // Must come before the win, which compares the score with the stored best: 100 - 5000 is a
    // gain of -4900, so the flat reward of one applies and 5000 stays.
    player()->setMapScore(level->levelId, 5000);
    level->score = 100;
    level->lines[0]->state = 8;
    level->notifyWinEndState();
    auto* dialog = dynamic_cast<WinDialog*>(child("WinDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->expGain, 1);
    EXPECT_EQ(dialog->goldGain, 1);
    EXPECT_EQ(player()->getMapScore(level->levelId), 5000);
    stepper.step(30);
    auto* best = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(dialog->layoutRoot(), "bestscore"));
    EXPECT_EQ(best->getString(), "5000");
}

// Each overlay made here counts one more failure, and the count outlives the overlay, so the five
// rows form one sequence and can't be reordered. The gauge gains 12.5 per failure; the fourth ends
// it at 0 instead of 50, and the fifth starts again at 12.5.
TEST_F(ResultTest, TheLoseGaugeOverFiveFailures) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    // Percent after the gauge's run, whether a heart comes, lives gained.
    struct Failure {
        float gauge;
        bool heart;
        int lifeGain;
        const char* ring;  // what the ring's label says
    };
    const Failure failures[] = {{12.5f, false, 0, "1/4 lost in a row: the 4th gives a heart"},
                                {25, false, 0, "2/4 lost in a row: the 4th gives a heart"},
                                {37.5f, false, 0, "3/4 lost in a row: the 4th gives a heart"},
                                {0, true, 1, "4/4 lost in a row: the 4th gives a heart"},
                                {12.5f, false, 0, "1/4 lost in a row: the 4th gives a heart"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("failure " + std::to_string(i + 1));
        const int love = player()->getLove();
        GameOverLayer* overlay = GameOverLayer::create(true);
        ASSERT_NE(overlay, nullptr);
        running()->addChild(overlay);
        // The life is in the profile before a frame has run; the gauge and the heart only show it
        // afterwards.
        EXPECT_EQ(player()->getLove(), love + failures[i].lifeGain);
        stepper.step(120);
        ASSERT_NE(overlay->gauge, nullptr);
        EXPECT_FLOAT_EQ(overlay->gauge->getPercentage(), failures[i].gauge);
        eng::Node* heart = overlay->layoutRoot()->findDescendantByName("heart");
        EXPECT_EQ(heart != nullptr, failures[i].heart);
        auto* ring = dynamic_cast<eng::ui::Text*>(overlay->layoutRoot()->findDescendantByName("ringLabel"));
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->getString(), failures[i].ring);
        eng::Node* guli = overlay->layoutRoot()->findDescendantByName("guli");
        EXPECT_EQ(guli->isVisible(), failures[i].heart);
        if (heart) {
            EXPECT_NE(heart->getChildByName("plus"), nullptr);
            EXPECT_EQ(heart->getOpacity(), 255);
        }
        // No video loaded: two buttons, 96 points either side of the panel's centre.
        eng::Node* back = overlay->layoutRoot()->getChildByName("back");
        const float mid = back->getContentSize().width / 2;
        EXPECT_FLOAT_EQ(eng::ui::Helper::seekWidgetByName(back, "restart")->getPositionX(), mid - 96);
        EXPECT_FLOAT_EQ(eng::ui::Helper::seekWidgetByName(back, "appwall")->getPositionX(), mid + 96);
        EXPECT_FALSE(eng::ui::Helper::seekWidgetByName(back, "video")->isVisible());
        overlay->removeFromParent();
    }
}

TEST_F(ResultTest, RestartWithoutLivesOpensTheShopAndStays) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    player()->useLove(player()->getLove());
    ASSERT_FALSE(player()->hasLove(1));
    GameOverLayer* overlay = GameOverLayer::create(true);
    running()->addChild(overlay);
    stepper.step(60);
    tapWidget(overlay->layoutRoot(), "restart");
    EXPECT_NE(child("BuyDialog"), nullptr);
    EXPECT_NE(child("GameOverLayer"), nullptr);
    // A replay leaves through this host call, as the next test shows, so no call means the level
    // wasn't restarted behind the shop.
    EXPECT_EQ(hostCalls("showCountfullAdv"), 0);
    EXPECT_EQ(dynamic_cast<BuyDialog*>(child("BuyDialog"))->opener(), 0);
}

TEST_F(ResultTest, ReplayFromTheFailOverlayReplacesTheLevelWithoutGrowingTheStack) {
    // An empty scene lies under the level, so a replay that pushed instead of replacing would show
    // as a deeper stack.
    director->runWithScene(eng::Scene::create());
    eng::Scene* levelScene = GameScene::createScene(addLevel({}));
    ASSERT_NE(levelScene, nullptr);
    director->pushScene(levelScene);
    stepper.step(2);
    const std::size_t depth = director->getSceneStackSize();
    auto* level = dynamic_cast<GameScene*>(running()->getChildByName("GameScene"));
    ASSERT_NE(level, nullptr);
    const int id = level->levelId;
    const int love = player()->getLove();
    GameOverLayer* overlay = GameOverLayer::create(true);
    running()->addChild(overlay);
    stepper.step(60);
    // Lets the host answer the advert request. The answer arrives in deliver(20), so the life is
    // already spent at the tap, before the new level opens.
    host.answerAdverts = true;
    tapWidget(overlay->layoutRoot(), "restart");
    EXPECT_EQ(player()->getLove(), love - 1) << "the level is not passed: the replay costs a life";
    ASSERT_EQ(hostCalls("showCountfullAdv"), 1);
    deliver(20);
    EXPECT_EQ(director->getSceneStackSize(), depth);
    // The same depth alone would also fit a tap that did nothing; a different running scene with
    // the same level number proves the replacement.
    ASSERT_NE(running(), levelScene);
    auto* fresh = dynamic_cast<GameScene*>(running()->getChildByName("GameScene"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->levelId, id);
    EXPECT_EQ(running()->getChildByName("GameOverLayer"), nullptr);
}

// Next has nowhere to go here, so the dialog returns to the scene below by popping, without asking
// the host for an advert. The empty scene is there to be returned to, and the stack loses exactly
// one scene.
TEST_F(ResultTest, NextOnTheLastLevelPopsTheScene) {
    director->runWithScene(eng::Scene::create());
    const int id = addLevel({});  // the newest record: no level after it
    director->pushScene(GameScene::createScene(id));
    stepper.step(2);
    const std::size_t depth = director->getSceneStackSize();
    // Gains of zero keep a level-up out of the test, which would hold the buttons inert until its
    // bar had run.
    WinDialog* dialog = WinDialog::create(id, 100, 0, 0);
    running()->addChild(dialog);
    stepper.step(40);
    tapWidget(dialog->layoutRoot(), "nextgame");
    EXPECT_EQ(director->getSceneStackSize(), depth - 1);
    EXPECT_EQ(hostCalls("showCountfullAdv"), 0);
}

TEST_F(ResultTest, NextOnAnOpenLevelGoesThroughTheHost) {
    const int id = addLevel({});
    const int next = addLevel({});
    ASSERT_EQ(next, id + 1);
    player()->setMapUnlock(next);
    director->runWithScene(GameScene::createScene(id));
    stepper.step(2);
    WinDialog* dialog = WinDialog::create(id, 100, 0, 0);
    running()->addChild(dialog);
    stepper.step(40);
    host.answerAdverts = true;
    tapWidget(dialog->layoutRoot(), "nextgame");
    ASSERT_EQ(host.calls.back(), HostCall("showCountfullAdv", 3, next));
    // The dialog goes at the tap; the new scene comes only with the host's answer below.
    EXPECT_EQ(child("WinDialog"), nullptr);
    deliver(20);
    auto* fresh = dynamic_cast<GameScene*>(running()->getChildByName("GameScene"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->levelId, next);
}

}  // namespace
}  // namespace endtest
