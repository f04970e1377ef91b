// The reward popups drawn headless, stage by stage: the achievements list with its three groups,
// a notice over the win dialog, the gift boxes dropping, chosen and open on each reward, and the
// slot machine idle, turning, stopped and collected. ORBELA_SAVE_FRAMES keeps the PNGs.
#include "RewardFixture.h"

#include "engine/ui/ListView.h"
#include "game/chain/GameLine.h"
#include "game/chain/RandomEngine.h"
#include "game/home/AchCompleteDialog.h"
#include "game/home/AchievementDialog.h"
#include "game/home/GiftDialog.h"
#include "game/home/SlotDialog.h"

namespace rewardtest {
namespace {

using RewardFrames = RewardTest;

// How many pixels of the window differ between two frames.
int changed(const eng::Image& a, const eng::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2) {
            const eng::Color4B p = a.at(x, y), q = b.at(x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return n;
}

// Wins the level with every chain done sweeping.
void winNow(GameScene* level) {
    for (GameLine* line : level->lines) line->state = 8;
    level->notifyWinEndState();
}

TEST_F(RewardFrames, AchievementListShowsCompleteInProgressAndCollectedRows) {
    player()->addLoginDay(30);        // 1..4 complete
    player()->setMaxComboTimes(20);   // 15..17 complete
    for (int id : {1, 2, 3, 15, 16}) player()->setRewardReceive(id);
    eng::Scene* scene = bareScene();
    AchievementDialog* list = AchievementDialog::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    stepper.step(20);
    const eng::Image top = frame("ach_list_top");
    list->getList()->jumpToBottom();
    const eng::Image bottom = frame("ach_list_bottom");
    EXPECT_GT(changed(top, bottom), 10000) << "the list scrolled to its collected rows";
    const std::vector<int> ids = list->rowIds();
    ASSERT_EQ(ids.size(), 17u);
    EXPECT_EQ(ids.front(), 4);
    EXPECT_EQ(ids.back(), 16);
}

TEST_F(RewardFrames, NoticeHangsFromTheTopOverTheWinDialog) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    level->score = 12000;  // total score 10,000 is a goal
    winNow(level);
    ASSERT_NE(child("WinDialog"), nullptr);
    auto* notice = dynamic_cast<AchCompleteDialog*>(child("AchCompleteDialog"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getId(), 11);
    EXPECT_EQ(notice->getLocalZOrder(), 101);
    stepper.step(40);
    frame("notice_over_win");
    const eng::Size win = director->getWinSize();
    EXPECT_GT(notice->layoutRoot()->getPositionY(), win.height / 2) << "it hangs from the top edge";
    EXPECT_LT(notice->layoutRoot()->getPositionY(), win.height);
}

TEST_F(RewardFrames, GiftBoxesDropGetChosenAndOpenOnEachReward) {
    // Seeds whose first draw gives each reward type.
    int seedOf[4] = {0, -1, -1, -1};
    for (int seed = 1; seed < 200; ++seed) {
        orbela::testing::reseedRandomEngine(static_cast<uint32_t>(seed));
        const int type = GiftDialog::drawReward().type;
        if (seedOf[type] < 0) seedOf[type] = seed;
    }
    eng::Scene* scene = bareScene();
    for (int type = 1; type <= 3; ++type) {
        ASSERT_GE(seedOf[type], 0);
        GiftDialog* gift = GiftDialog::create();
        ASSERT_NE(gift, nullptr);
        scene->addChild(gift);
        stepper.step(24);  // scaled in, the first box on its way down
        const std::string name = "gift_" + std::to_string(type);
        if (type == 1) frame("gift_dropping");
        stepper.step(60);
        ASSERT_TRUE(gift->isBoxesReady());
        if (type == 1) frame("gift_landed");
        tapWidget(gift->layoutRoot(), ("box" + std::to_string(type)).c_str());
        stepper.step(30);
        frame(name + "_chosen");
        orbela::testing::reseedRandomEngine(static_cast<uint32_t>(seedOf[type]));
        stepper.step(60);
        EXPECT_EQ(gift->getReward().type, type);
        frame(name + "_open");
        gift->removeFromParent();
    }
}

TEST_F(RewardFrames, SlotMachineIdleTurningStoppedCollected) {
    playtest::LevelSetup setup;
    setup.slot = 1;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    player()->setSlotLess100(4);  // the bonus is 100 or more
    level->score = 3000;
    winNow(level);
    auto* slot = dynamic_cast<SlotDialog*>(child("SlotDialog"));
    ASSERT_NE(slot, nullptr);
    stepper.step(20);
    const eng::Image idle = frame("slot_idle");
    tapWidget(slot->layoutRoot(), "btn_spin");
    ASSERT_TRUE(slot->isSpinning());
    stepper.step(90);
    const eng::Image turning = frame("slot_turning");
    EXPECT_GT(changed(idle, turning), 1000);
    ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
    stepper.step(20);
    frame("slot_stopped");
    const int prize = slot->getPrize();
    EXPECT_EQ(slot->shownValue(1), slot->getNum(1));
    EXPECT_EQ(slot->shownValue(2), prize / 10 % 10);
    EXPECT_EQ(slot->shownValue(3), prize % 10);
    tapWidget(slot->layoutRoot(), "btn_spin");
    stepper.step(20);
    frame("slot_collected");
    ASSERT_TRUE(stepper.stepUntil([this] { return child("WinDialog") != nullptr; }, 60 * 5));
    stepper.step(30);
    frame("slot_then_win");
    EXPECT_EQ(child("SlotDialog"), nullptr);
}

// The spin button's word keeps its white outline around the pink letters: the layout's colour
// tints the letters only, so the word does not melt into one pink shape on the pink button.
TEST_F(RewardFrames, SlotSpinWordKeepsItsWhiteOutline) {
    playtest::LevelSetup setup;
    setup.slot = 1;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    level->score = 3000;
    winNow(level);
    auto* slot = dynamic_cast<SlotDialog*>(child("SlotDialog"));
    ASSERT_NE(slot, nullptr);
    stepper.step(40);
    eng::ui::Widget* button = eng::ui::Helper::seekWidgetByName(slot->layoutRoot(), "btn_spin");
    ASSERT_NE(button, nullptr);
    eng::Node* label = button->getChildByName("label");
    ASSERT_NE(label, nullptr);
    const eng::Image image = frame("slot_spin_word");
    const eng::Size size = label->getContentSize();
    const eng::Vec2 low = label->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 high = label->convertToWorldSpace(eng::Vec2(size.width, size.height));
    int white = 0, pink = 0;
    for (int y = int(720 - high.y); y < int(720 - low.y); ++y)
        for (int x = int(low.x); x < int(high.x); ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const eng::Color4B p = image.at(x, y);
            white += p.r > 235 && p.g > 235 && p.b > 235;
            pink += p.r > 200 && p.g < 110 && p.b > 80 && p.b < 150;
        }
    EXPECT_GT(white, 150) << "white outline pixels around the word";
    EXPECT_GT(pink, 150) << "pink letters and button";
}

}  // namespace
}  // namespace rewardtest
