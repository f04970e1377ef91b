// The slot machine: the reels stop on the prize's digits in the order 3, 2, 1, a spin tap while
// they turn does nothing, collecting pays once (twice the prize after a completed video), the win
// dialog follows, and only a level's first win brings the machine; the prize draw and its counter.
#include "RewardFixture.h"

#include "game/chain/GameLine.h"
#include "game/chain/RandomEngine.h"
#include "engine/ui/Text.h"
#include "game/home/AchCompleteDialog.h"
#include "game/home/GiftDialog.h"
#include "game/home/SlotDialog.h"
#include "game/host/RecordingAnalytics.h"
#include "game/play/Resurrection.h"
#include "game/play/WinDialog.h"

namespace rewardtest {
namespace {

using SlotMachine = RewardTest;

// Drives the slot machine from the spin to the payout by tapping its widgets and stepping frames,
// first on a bare scene and later through a won level. A run taps btn_spin, steps until
// isCollectReady(), and then collects with the same button or asks for a video with videobtn. A
// completed video is posted as a host entry and takes effect once it is delivered. winNow skips
// the play: it puts the level's lines into state 8 and reports the win, which leads to the machine
// or straight to the win dialog. The remaining tests cover the prize draw with its counter, and
// which screen a completed video goes to.
void winNow(GameScene* level) {
    for (GameLine* line : level->lines) line->state = 8;
    level->notifyWinEndState();
}

// A slot machine on a bare scene; a score below 0 opens no win dialog after it.
SlotDialog* openSlot(eng::Scene* scene, int prize, int score = -1) {
    // The scene holds the machine once it is added, so the returned pointer must not be used after
    // the dialog is removed. A failed create comes back as null for the caller to check.
    SlotDialog* slot = SlotDialog::create(prize, 5000, score, 3, 4);
    if (slot) scene->addChild(slot);
    return slot;
}

TEST_F(SlotMachine, ReelsStopOnThePrizeDigits) {
    struct Case {
        int prize, reel1, reel2, reel3;
    };
    // A short prize is padded with zeros, so 45 shows 0 4 5. Above 999 the first reel stays at 9
    // while the others keep their digits: 1234 has 12 hundreds, shown as 9, then 3 and 4.
    const Case cases[] = {{137, 1, 3, 7}, {45, 0, 4, 5}, {1234, 9, 3, 4}, {100, 1, 0, 0}, {999, 9, 9, 9}};
    eng::Scene* scene = bareScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize);
        SlotDialog* slot = openSlot(scene, c.prize);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getNum(1), c.reel1);
        EXPECT_EQ(slot->getNum(2), c.reel2);
        EXPECT_EQ(slot->getNum(3), c.reel3);
        stepper.step(15);
        tapWidget(slot->layoutRoot(), "btn_spin");
        // The limit is 720 frames, 12 s at 60 a second. A spin needs at least 5.8 s to its first
        // stop and two more gaps of about 0.8 s, so this leaves room and still ends a spin that
        // hangs.
        ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
        EXPECT_EQ(slot->shownValue(1), c.reel1);
        EXPECT_EQ(slot->shownValue(2), c.reel2);
        EXPECT_EQ(slot->shownValue(3), c.reel3);
        // Centred in its window, to the point.
        eng::Node* reel = slot->getReel(3);
        // Faces are tagged by their place on the reel and not by their digit, so the digit is
        // turned into a tag first. A face's position is relative to its reel, so the two heights
        // are added to find it in the window.
        eng::Node* face = reel->getChildByTag(SlotDialog::getItemTagBuyNum(c.reel3));
        EXPECT_NEAR(reel->getPositionY() + face->getPositionY(), reel->getParent()->getContentSize().height / 2, 0.5f);
        const int gold = player()->getMoney();
        // Once the reels stand, the spin button collects. For 1234 the reels read 934, yet 1234
        // must be paid.
        tapWidget(slot->layoutRoot(), "btn_spin");
        EXPECT_EQ(player()->getMoney(), gold + c.prize) << "the prize, not the digits shown";
        slot->removeFromParent();
    }
}

TEST_F(SlotMachine, FacesCarryTheirValuesAndWrapWithoutEnd) {
    // Going from tag to value and back for all ten tags also shows that no digit is used twice: a
    // repeated value could lead back to only one of its tags.
    for (int tag = 0; tag < 10; ++tag) EXPECT_EQ(SlotDialog::getItemTagBuyNum(SlotDialog::kFaceValues[tag]), tag);
    SlotDialog* slot = openSlot(bareScene(), 321);
    stepper.step(15);
    tapWidget(slot->layoutRoot(), "btn_spin");
    stepper.step(100);  // turning fast
    for (int i = 1; i <= 3; ++i) {
        eng::Node* reel = slot->getReel(i);
        const float H = reel->getParent()->getContentSize().height;
        // The reel travels downwards, so its height turns ever more negative while it spins.
        EXPECT_LT(reel->getPositionY(), -3 * H) << "reel " << i << " has travelled several faces";
        for (int tag = 0; tag < 10; ++tag) {
            const float y = reel->getPositionY() + reel->getChildByTag(tag)->getPositionY();
            // Each face must stay in a band of ten window heights, from H below the window to 9 H
            // above, give or take a point. A face not moved back to the top would sink out of the
            // band with its reel and leave a gap.
            EXPECT_GE(y, -H - 1) << "reel " << i << " face " << tag;
            EXPECT_LT(y, 9 * H + 1) << "reel " << i << " face " << tag;
        }
    }
}

TEST_F(SlotMachine, ReelsStopInTheOrderThreeTwoOneWithTheirGaps) {
    SlotDialog* slot = openSlot(bareScene(), 137);
    stepper.step(15);
    tapWidget(slot->layoutRoot(), "btn_spin");
    const int spunAt = stepper.frame();
    std::vector<int> order, stops;  // reels in the order they were told to stop; frames of the stop sounds
    int left = 3;
    ASSERT_TRUE(stepper.stepUntil([&] {
        // left still holds the old count when it is pushed, so a drop from 3 to 2 records reel 3.
        // Two reels told to stop within one frame would record only one entry, and the order check
        // would fail.
        if (slot->getReelsToStop() < left) order.push_back(left), left = slot->getReelsToStop();
        // Only the next sound in line is looked for, at most one a frame, so stops fills up with
        // the frames of slotstop1, 2 and 3 in turn.
        if (audio.effectPlayCount("Sound/slotstop" + std::to_string(stops.size() + 1) + ".mp3") > 0)
            stops.push_back(stepper.frame());
        return slot->isCollectReady();
    }, 60 * 12));
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    ASSERT_EQ(stops.size(), 3u) << "slotstop1, 2 and 3 in turn";
    // The first stop is decided after 1.5 s + 0.8 s and then runs 3.5 s; the others follow 0.8 s or more apart.
    EXPECT_GE(stops[0] - spunAt, (1.5 + 0.8 + 3.5) * 60 - 2);
    // In frames, 5.8 s is 348, so the first stop sound must come from 346 to 408 frames after the
    // tap.
    EXPECT_LE(stops[0] - spunAt, (1.5 + 0.8 + 3.5 + 1.0) * 60);
    // 0.8 s is 48 frames; one frame less is let through because stops are seen only at whole
    // frames.
    EXPECT_GE(stops[1] - stops[0], 0.8 * 60 - 1);
    EXPECT_GE(stops[2] - stops[1], 0.8 * 60 - 1);
    EXPECT_EQ(audio.effectPlayCount("Sound/slotgold.mp3"), 1);
    EXPECT_NE(slot->layoutRoot()->getChildByName("back"), nullptr);
    EXPECT_FLOAT_EQ(eng::ui::Helper::seekWidgetByName(slot->layoutRoot(), "btn_spin")->getPositionX(), 183);
}

TEST_F(SlotMachine, ASpinTapWhileTheReelsTurnDoesNothing) {
    SlotDialog* slot = openSlot(bareScene(), 137);
    stepper.step(15);
    tapWidget(slot->layoutRoot(), "btn_spin");
    stepper.step(60);
    const float y = slot->getReel(1)->getPositionY();
    const int gold = player()->getMoney();
    tapWidget(slot->layoutRoot(), "btn_spin");
    tapWidget(slot->layoutRoot(), "btn_spin");
    // One rotation sound in all shows that neither extra tap started another spin.
    EXPECT_EQ(audio.effectPlayCount("Sound/slotrotation.mp3"), 1);
    EXPECT_EQ(player()->getMoney(), gold);
    EXPECT_TRUE(slot->layoutRoot()->isVisible());
    EXPECT_FALSE(slot->isCollected());
    EXPECT_LT(slot->getReel(1)->getPositionY(), y) << "still turning";
}

TEST_F(SlotMachine, ACompletedVideoPaysTwiceAndLeavesNothingToCollect) {
    // Without a loaded video the button would be shown but take no touch, as
    // NoVideoReadyLeavesTheVideoButtonDim checks.
    host.videoLoaded = true;
    SlotDialog* slot = openSlot(bareScene(), 120);
    stepper.step(15);
    tapWidget(slot->layoutRoot(), "btn_spin");
    ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
    eng::ui::Widget* video = eng::ui::Helper::seekWidgetByName(slot->layoutRoot(), "videobtn");
    ASSERT_TRUE(video->isVisible());
    ASSERT_TRUE(video->isTouchEnabled());
    tapWidget(slot->layoutRoot(), "videobtn");
    EXPECT_EQ(hostCalls("showVideoAdv"), 1);
    EXPECT_FALSE(video->isTouchEnabled());
    const int gold = player()->getMoney();
    // The tap only asks the host for the video; the payment comes with this entry, once deliver
    // has passed it on. gold is read just before, so the rise is the doubled prize alone, 2 x 120
    // = 240.
    host.entries().post({HostEntry::RewardedVideoComplete});
    deliver(2);
    EXPECT_EQ(player()->getMoney(), gold + 240);
    // The prize in words counts up from 120 to 240, then the machine gives way to the coins.
    ASSERT_NE(slot->prizeWords(), nullptr);
    std::vector<std::string> seen;
    // A text is kept only when it differs from the last one, so three or more entries mean the
    // words passed through values between 120 and 240. The loop ends when the machine hides, or
    // after 180 frames if it never does.
    for (int i = 0; i < 180 && slot->layoutRoot()->isVisible(); ++i) {
        if (seen.empty() || seen.back() != slot->prizeWords()->getString()) seen.push_back(slot->prizeWords()->getString());
        stepper.step(1);
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "Doubled! 120 gold");
    EXPECT_EQ(seen.back(), "Doubled! 240 gold");
    EXPECT_FALSE(slot->layoutRoot()->isVisible());
    // The handlers are called directly, past the hidden buttons, so the dialog has to know by
    // itself that the prize is already paid.
    slot->spinTouch(slot, eng::ui::Widget::TouchEventType::ENDED);
    slot->videofinish();
    EXPECT_EQ(player()->getMoney(), gold + 240) << "no further collect";
    EXPECT_EQ(audio.effectPlayCount("Sound/slotcollect.mp3"), 1);
}

TEST_F(SlotMachine, TheStoppedReelsShowThePrizeInWords) {
    SlotDialog* slot = openSlot(bareScene(), 80);
    stepper.step(15);
    EXPECT_EQ(slot->prizeWords(), nullptr) << "no words before the reels stop";
    tapWidget(slot->layoutRoot(), "btn_spin");
    ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
    ASSERT_NE(slot->prizeWords(), nullptr);
    EXPECT_EQ(slot->prizeWords()->getString(), "80 gold") << "not only the reels' 0 8 0";
    EXPECT_TRUE(slot->prizeWords()->isVisible());
    if (!saveTo.empty()) frame("slot_words_en");
}

// A notice that comes while the slot machine or the gift boxes are up waits above the window and
// drops in once they are gone.
TEST_F(SlotMachine, ANoticeWaitsWhileTheSlotMachineOrTheGiftBoxesAreUp) {
    for (const char* reward : {"SlotDialog", "GiftDialog"}) {
        SCOPED_TRACE(reward);
        eng::Scene* scene = bareScene();
        // The casts give both branches the one type the conditional needs. openSlot has already
        // put its dialog on the scene, which is why the parent is checked before addChild below.
        eng::Node* up = std::string(reward) == "SlotDialog" ? static_cast<eng::Node*>(openSlot(scene, 80))
                                                            : static_cast<eng::Node*>(GiftDialog::create());
        ASSERT_NE(up, nullptr);
        if (!up->getParent()) scene->addChild(up);
        AchCompleteDialog* notice = AchCompleteDialog::create(5);
        ASSERT_NE(notice, nullptr);
        scene->addChild(notice, AchCompleteDialog::kNoticeZ);
        const float start = notice->layoutRoot()->getPositionY();
        stepper.stepSeconds(2.0);
        EXPECT_TRUE(notice->isWaiting());
        EXPECT_FALSE(notice->layoutRoot()->isVisible()) << "nothing covers the top of " << reward;
        // An unchanged height shows that the drop has not begun out of sight, so the player still
        // sees all of it later.
        EXPECT_FLOAT_EQ(notice->layoutRoot()->getPositionY(), start);
        up->removeFromParent();
        stepper.stepSeconds(1.0);
        EXPECT_FALSE(notice->isWaiting());
        EXPECT_TRUE(notice->layoutRoot()->isVisible());
        EXPECT_LT(notice->layoutRoot()->getPositionY(), start) << "it dropped in";
    }
}

TEST_F(SlotMachine, ASkippedVideoLeavesTheNormalCollect) {
    host.videoLoaded = true;
    SlotDialog* slot = openSlot(bareScene(), 120);
    stepper.step(15);
    tapWidget(slot->layoutRoot(), "btn_spin");
    ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
    tapWidget(slot->layoutRoot(), "videobtn");
    deliver(30);  // the video closed early: no notice comes
    const int gold = player()->getMoney();
    // No entry was posted, so the prize is still open and pays its plain 120, not 240. The tap
    // after it must add nothing.
    tapWidget(slot->layoutRoot(), "btn_spin");
    EXPECT_EQ(player()->getMoney(), gold + 120);
    tapWidget(slot->layoutRoot(), "btn_spin");
    EXPECT_EQ(player()->getMoney(), gold + 120);
}

TEST_F(SlotMachine, NoVideoReadyLeavesTheVideoButtonDim) {
    SlotDialog* slot = openSlot(bareScene(), 120);
    stepper.step(15);
    tapWidget(slot->layoutRoot(), "btn_spin");
    ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
    eng::ui::Widget* video = eng::ui::Helper::seekWidgetByName(slot->layoutRoot(), "videobtn");
    EXPECT_TRUE(video->isVisible());
    EXPECT_FALSE(video->isTouchEnabled());
    EXPECT_FALSE(video->isBright());
}

TEST_F(SlotMachine, FirstWinOfASlotLevelSpinsCollectsThenTheWinDialog) {
    playtest::LevelSetup setup;
    setup.slot = 1;
    const int id = addLevel(setup);
    GameScene* level = openId(id);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // The score is set before winNow, since the reward gold and the win dialog are both worked out
    // from it.
    level->score = 500;
    winNow(level);
    auto* slot = dynamic_cast<SlotDialog*>(child("SlotDialog"));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(child("WinDialog"), nullptr);
    const int gold = level->getRewardGold(500);
    // The prize is the drawn bonus of 10 to 150 with the level's own gold on top. With a reward of
    // 40 it would lie between 50 and 190.
    EXPECT_GE(slot->getPrize(), 10 + gold);
    EXPECT_LE(slot->getPrize(), 150 + gold);
    // The back key in play leaves the machine alone.
    stepper.keyUp(static_cast<int>(eng::KeyCode::Back));
    // The 40 frames give a wrong reaction to the key time to show. Finding the same pointer
    // afterwards also means slot may still be used below.
    stepper.step(40);
    ASSERT_EQ(child("SlotDialog"), slot);
    const int before = player()->getMoney();
    // Copied now, as the machine is gone by the time the win dialog has opened.
    const int prize = slot->getPrize();
    tapWidget(slot->layoutRoot(), "btn_spin");
    ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
    tapWidget(slot->layoutRoot(), "btn_spin");
    EXPECT_EQ(player()->getMoney(), before + prize);
    ASSERT_TRUE(stepper.stepUntil([this] { return child("WinDialog") != nullptr; }, 60 * 5));
    stepper.step(2);
    EXPECT_EQ(child("SlotDialog"), nullptr);
    auto* win = dynamic_cast<WinDialog*>(child("WinDialog"));
    EXPECT_EQ(win->levelId, id);
    EXPECT_EQ(win->score, 500);
    // The win dialog names only the level's gold, without the bonus, although the machine has
    // already paid both together.
    EXPECT_EQ(win->goldGain, gold);
}

TEST_F(SlotMachine, ASecondWinOfTheSameLevelOpensTheWinDialogWithoutTheMachine) {
    playtest::LevelSetup setup;
    setup.slot = 1;
    const int id = addLevel(setup);
    for (int round = 0; round < 2; ++round) {
        GameScene* level = openId(id);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        // The second win scores 501 against 500, so a better result does not bring the machine
        // back either.
        level->score = 500 + round;
        const int counter = player()->getSlotLess100();
        winNow(level);
        if (round == 0) {
            EXPECT_NE(child("SlotDialog"), nullptr);
            EXPECT_EQ(child("WinDialog"), nullptr);
        } else {
            EXPECT_EQ(child("SlotDialog"), nullptr);
            EXPECT_NE(child("WinDialog"), nullptr);
            EXPECT_EQ(player()->getSlotLess100(), counter) << "no prize drawn";
        }
        // Clears the screen, so the dialogs found in the second round can only come from the
        // second win. The profile stays, and with it the first win.
        director->reset();
    }
}

TEST_F(SlotMachine, FourBonusesBelowAHundredForceTheNextToAHundredOrMore) {
    // Many writes: a profile in memory keeps this quick.
    eng::KeyValueStore memory(":memory:");
    PlayerInfo::Services services;
    services.store = &memory;
    PlayerInfo::setInstance(new PlayerInfo(services));
    // From a counter of 3 a draw may still fall below 100; from 4 it never does, and resets it.
    int below = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        // A fixed seed for each round makes the draws repeatable, while 400 different seeds still
        // spread them over the range.
        orbela::testing::reseedRandomEngine(seed);
        player()->setSlotLess100(4);
        const int forced = GameScene::drawSlotBonus();
        ASSERT_GE(forced, 100);
        ASSERT_LE(forced, 150);
        ASSERT_EQ(player()->getSlotLess100(), 0);
        player()->setSlotLess100(3);
        const int free = GameScene::drawSlotBonus();
        ASSERT_GE(free, 10);
        ASSERT_LE(free, 150);
        if (free < 100) {
            ++below;
            ASSERT_EQ(player()->getSlotLess100(), 4);
        } else {
            ASSERT_EQ(player()->getSlotLess100(), 0);
        }
    }
    // About 64 in 100 free draws should fall below 100, some 255 of the 400, so more than 200
    // leaves a wide margin.
    EXPECT_GT(below, 400 / 2) << "90 of the 141 values lie below 100";
    // A run of draws: never five below 100 in a row.
    player()->setSlotLess100(0);
    orbela::testing::reseedRandomEngine(99);
    int run = 0, longest = 0;
    for (int i = 0; i < 5000; ++i) {
        // A draw of 100 or more sets the run back to 0. The longest run must be exactly 4: a 5
        // would break the rule, and less would mean the limit was never reached.
        run = GameScene::drawSlotBonus() < 100 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_EQ(longest, 4);
    // This profile keeps a pointer to the local store, so it is replaced before memory goes out of
    // scope.
    PlayerInfo::setInstance(nullptr);
}

TEST_F(SlotMachine, ACompletedVideoGoesToWhatIsOnScreen) {
    // Nothing is handed kit, yet it receives the events, so it has to stay alive through all three
    // cases. Each case reads only the last call.
    analytics::RecordingAnalytics kit;
    host.videoLoaded = true;
    // The continue offer: the video buys the continue.
    {
        GameScene* level = open({});
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        level->_pause();
        level->notifyResurrection();
        ASSERT_NE(child("Resurrection"), nullptr);
        host.entries().post({HostEntry::RewardedVideoComplete});
        deliver(5);
        EXPECT_NE(level->getRewindClock()->getNumberOfRunningActions(), 0u) << "the rewind runs";
        EXPECT_EQ(child("GiftDialog"), nullptr);
        EXPECT_EQ(kit.calls.back(), analytics::AnalyticsCall("event", "videofinish"));
        // The receiver depends on what is up, so each case clears the screen before the next one
        // begins.
        director->reset();
    }
    // The slot machine: the prize is doubled.
    {
        // The machine has not been spun here: a completed video pays 2 x 50 = 100 and marks it
        // collected even before the reels have turned.
        SlotDialog* slot = openSlot(bareScene(), 50);
        const int gold = player()->getMoney();
        host.entries().post({HostEntry::RewardedVideoComplete});
        deliver(5);
        EXPECT_EQ(player()->getMoney(), gold + 100);
        EXPECT_TRUE(slot->isCollected());
        EXPECT_EQ(child("GiftDialog"), nullptr);
        EXPECT_EQ(kit.calls.back(), analytics::AnalyticsCall("event", "lottery"));
        director->reset();
    }
    // Anything else, the fail overlay too: the gift boxes, a hundredth of a second later.
    {
        GameScene* level = open({});
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(rollIn(level));
        // State 7 on every line is the lost counterpart of the 8 that winNow sets.
        for (GameLine* line : level->lines) line->state = 7;
        level->notifyFailEndState();
        ASSERT_NE(child("GameOverLayer"), nullptr);
        host.entries().post({HostEntry::RewardedVideoComplete});
        // Delivered by hand and without stepping a frame, so that the short delay can be seen: no
        // boxes yet. The two frames after it last about 0.033 s, longer than the hundredth of a
        // second.
        LoginScene::deliverHostEntries(1.0f / 60);
        EXPECT_EQ(child("GiftDialog"), nullptr);
        stepper.step(2);
        EXPECT_NE(dynamic_cast<GiftDialog*>(child("GiftDialog")), nullptr);
        EXPECT_EQ(kit.calls.back(), analytics::AnalyticsCall("event", "passcount"));
    }
}

}  // namespace
}  // namespace rewardtest
