// The score count-up, the combo window with its sounds and badge, and the supply of effect balls.
#include "PlayFixture.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "game/profile/PlayerInfo.h"

namespace playtest {
namespace {

using ScoreTest = PlayTest;

// Scores, bursts and effect-ball draws are fed straight into an open level, and the stepper then
// lets the scheduled work and animations run. The displayed score chases the real one in shrinking
// steps, bursts close together raise a combo count that picks the sound and badge, and a gate with
// a growing chance decides when an effect ball is given. The roll-in may already have used that
// gate, so tests that count specials first reset the given count and the pending flag.
TEST_F(ScoreTest, ALagOfAHundredClosesInSeventeenTicks) {
    GameScene* level = open(LevelSetup{});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    for (GameLine* line : level->lines) line->pauseroll();
    level->addScore(100);
    std::vector<int> steps;
    int shown = level->shownScore;
    // Only changes are recorded, because a frame may pass without a tick of the count-up; the
    // frame limit ends the loop if the display stalls.
    for (int frame = 0; frame < 120 && level->shownScore < 100; ++frame) {
        stepper.step(1);
        if (level->shownScore != shown) {
            steps.push_back(level->shownScore - shown);
            shown = level->shownScore;
            EXPECT_LE(level->shownScore, level->score) << "the display never passes the score";
        }
    }
    // The steps follow the tens in the remaining lag, times ten, divided by three and rounded
    // down: 100 gives 33, the remaining 67 gives 20, then 47 gives 13. Below ten the step is one,
    // so the last nine points take nine ticks.
    const std::vector<int> expected{33, 20, 13, 10, 6, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(level->scoreText->getString(), "100");
    // The schedule need not end on the tick that shows 100, so a few more frames are allowed
    // before it is checked.
    stepper.step(6);
    EXPECT_FALSE(level->isScheduled("scheduleScore")) << "the count-up stops once it caught up";
}

TEST_F(ScoreTest, ScoreArrivingDuringTheCountUpIsCountedToo) {
    GameScene* level = open(LevelSetup{});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    for (GameLine* line : level->lines) line->pauseroll();
    level->addScore(30);
    stepper.step(5);
    // Five frames cannot close a lag of 30, even with a tick in each: by the steps of the test
    // above 10 + 6 + 3 + 3 + 1 shows only 23. The second 30 therefore lands while the count-up is
    // running.
    level->addScore(30);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->shownScore == 60; }, 300));
    EXPECT_EQ(level->score, 60);
    stepper.step(10);
    EXPECT_EQ(level->shownScore, 60);
}

TEST_F(ScoreTest, BurstsWithinTheWindowComboAndPlayTheirSounds) {
    GameScene* level = open(LevelSetup{});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // Taken as a baseline, since the field already has other children; a single burst must leave
    // the number unchanged.
    const std::size_t before = level->playField->getChildrenCount();
    level->addCombo({});
    EXPECT_EQ(level->comboCount, 1);
    EXPECT_EQ(level->playField->getChildrenCount(), before) << "no badge for a single burst";
    // A gap of 1.1 s is still inside the combo window, so the next burst counts as the second.
    stepper.stepSeconds(1.1);
    level->addCombo({});
    EXPECT_EQ(level->comboCount, 2);
    EXPECT_EQ(audio.effectPlayCount("Sound/combox3.mp3"), 1);
    // The badge shows 1 on the play field, over everything in play.
    eng::Node* badge = nullptr;
    for (eng::Node* child : level->playField->getChildren())
        if (child->getLocalZOrder() == 999) badge = child;
    ASSERT_NE(badge, nullptr);
    auto* num = dynamic_cast<eng::ui::TextAtlas*>(badge->getChildByName("num"));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getString(), "1");
    // Under the HUD, a little left of the middle: (1280 / 2 - 20, 720 - 40 - 160 / 2 - 30).
    const eng::Vec2 at = level->playField->convertToWorldSpace(badge->getPosition());
    EXPECT_NEAR(at.x, 620, 1e-3);
    EXPECT_NEAR(at.y, 570, 1e-3);
    // The badge starts transparent and fades in as it pops, so its opacity is 0 until frames are
    // stepped.
    EXPECT_EQ(badge->getOpacity(), 0);
    EXPECT_FLOAT_EQ(badge->getScale(), GameScene::kComboBadgeScale);
    stepper.stepSeconds(0.3);
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_NEAR(badge->getScale(), GameScene::kComboBadgeScale, 0.02f) << "popped to its peak and back";
    // Readable at a glance: the badge stands 110 points high or more on the field (it was 72).
    EXPECT_GE(badge->getContentSize().height * badge->getScaleY(), 110.0f);
    {
        // A combo on top of it replaces the badge: one number on screen, never two over each other.
        const int count = level->comboCount;
        // The reference keeps the replaced badge alive, so that its missing parent can be checked
        // after the field lets go of it.
        eng::RefPtr<eng::Node> first(badge);
        level->addCombo({});
        int badges = 0;
        eng::Node* latest = nullptr;
        for (eng::Node* child : level->playField->getChildren())
            if (child->getLocalZOrder() == 999) ++badges, latest = child;
        EXPECT_EQ(badges, 1);
        EXPECT_EQ(first->getParent(), nullptr) << "the old badge left";
        ASSERT_NE(latest, nullptr);
        auto* shown = dynamic_cast<eng::ui::TextAtlas*>(latest->getChildByName("num"));
        ASSERT_NE(shown, nullptr);
        // The badge shows one less than the combo count: the third burst raises the count from 2
        // to 3 and the new badge reads 2.
        EXPECT_EQ(shown->getString(), std::to_string(count));
        badge = latest;
        stepper.stepSeconds(0.3);
    }
    EXPECT_GE(PlayerInfo::getInstance()->getMaxComboTimes(), 2) << "the profile keeps the best combo";
    // It pops, waits and leaves after 0.25 + 0.05 + 0.9 + 0.15 s.
    eng::RefPtr<eng::Node> held(badge);
    // With the 0.3 s stepped above this makes 1.4 s, just past the 1.35 s the badge lives.
    stepper.stepSeconds(1.1);
    EXPECT_EQ(held->getParent(), nullptr);

    // 1.3 s later the window has closed: the next burst starts over.
    stepper.stepSeconds(0.4);
    // By now 0.3 + 1.1 + 0.4 = 1.8 s have passed since the third burst, so the count falls from 3
    // to 1 and no combo sound plays.
    level->addCombo({});
    EXPECT_EQ(level->comboCount, 1);
    EXPECT_EQ(audio.effectPlayCount("Sound/combox3.mp3"), 1);
    EXPECT_EQ(audio.effectPlayCount("Sound/combox2.mp3"), 1) << "only the third burst's, before the window closed";
}

TEST_F(ScoreTest, EachComboLengthHasItsSound) {
    GameScene* level = open(LevelSetup{});
    ASSERT_NE(level, nullptr);
    // Entry n - 2 belongs to combo length n. The number in the file name is not the length: a
    // combo of 2 plays combox3 and one of 3 plays combox2. Lengths 6 and 7 share the last sound.
    const char* sounds[] = {"Sound/combox3.mp3", "Sound/combox2.mp3", "Sound/combox4.mp3",
                            "Sound/combox5.mp3", "Sound/combox6.mp3", "Sound/combox6.mp3"};
    level->addCombo({});
    for (int n = 2; n <= 7; ++n) {
        SCOPED_TRACE(n);
        stepper.step(1);  // combos come frames apart; one frame starts only a few sounds
        // The count is compared with its value just before the burst, because the last sound is
        // expected twice.
        const int before = audio.effectPlayCount(sounds[n - 2]);
        level->addCombo({});
        EXPECT_EQ(level->comboCount, n);
        EXPECT_EQ(audio.effectPlayCount(sounds[n - 2]), before + 1);
    }
}

TEST_F(ScoreTest, WithNoSpecialCountNoEffectBallIsEverPlaced) {
    LevelSetup setup;
    setup.specialCount = "0";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    level->specialGate->setpro(1000);  // a gate that always opens changes nothing
    for (int i = 0; i < 50; ++i) level->addEffectBall();
    EXPECT_EQ(level->specialsGiven, 0);
    for (GameLine* line : level->lines)
        for (const auto& ball : line->balls) EXPECT_EQ(ball->getEffect(), EFFECT_NONE);
}

TEST_F(ScoreTest, MoreSpecialsThanBallsPlaceAtMostOne) {
    LevelSetup setup;
    setup.ballCount = 20;
    setup.specialCount = "50";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // Integer division: 20 balls over 50 specials gives 0, a value that must neither be divided by
    // nor used as a step.
    EXPECT_EQ(level->ballsPerSpecial, 0);
    // Until the gate opens it never grows; once it opens the supply stays pending for good.
    level->specialsGiven = 0;
    level->specialPending = false;
    int draws = 0;
    // The chance stays at 10 in 1000 here, so a pass may take hundreds of draws; the high limit
    // makes a run without one practically impossible while still ending the loop.
    while (level->specialsGiven == 0 && draws < 100000) {
        EXPECT_EQ(level->specialGate->pro, 10u);
        level->addEffectBall();
        ++draws;
    }
    ASSERT_EQ(level->specialsGiven, 1);
    // Dealing more balls is what normally clears the pending flag. With 0 balls per special there
    // is no next multiple to reach, so the thousand draws that follow give nothing.
    for (int n = 0; n < 100; ++n) level->addBallNum(1);
    for (int i = 0; i < 1000; ++i) level->addEffectBall();
    EXPECT_EQ(level->specialsGiven, 1);
}

TEST_F(ScoreTest, AFailedDrawRaisesTheChanceByAThousandOverBallsPerSpecial) {
    LevelSetup setup;
    setup.ballCount = 100;
    setup.paths = {"play/low.dat", "play/high.dat"};
    setup.specialCount = "4";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    EXPECT_EQ(level->totalBalls, 200);
    // Two chains of 100 balls make 200, and 200 / 4 specials is 50. A failed draw therefore adds
    // 1000 / 50 = 20 to the chance.
    EXPECT_EQ(level->ballsPerSpecial, 50);

    level->specialsGiven = 0;
    level->specialPending = false;
    level->specialGate->setpro(10);
    int failed = 0;
    // From 10 the chance passes 1000 after 50 failures (10 + 50 * 20 = 1010), so 60 is enough room
    // for a certain success.
    while (level->specialsGiven == 0 && failed < 60) {
        const std::uint32_t before = level->specialGate->pro;
        level->addEffectBall();
        if (level->specialsGiven == 0) {
            EXPECT_EQ(level->specialGate->pro, before + 20);
            ++failed;
        }
    }
    ASSERT_EQ(level->specialsGiven, 1) << "the chance reaches the whole range within 50 draws";
    // A successful draw puts the chance back to its starting value, so the next special begins its
    // climb from there.
    EXPECT_EQ(level->specialGate->pro, 10u);
    EXPECT_TRUE(level->specialPending);
    int carrying = 0;
    for (GameLine* line : level->lines)
        for (const auto& ball : line->balls) carrying += ball->getEffect() != EFFECT_NONE;
    // At least one and not exactly one, because the roll-in may already have placed effects before
    // the counters were reset.
    EXPECT_GE(carrying, 1) << "the effect went onto a chain ball";

    // Pending until the dealt count reaches the next multiple of 50.
    level->addEffectBall();
    EXPECT_EQ(level->specialsGiven, 1);
    // Set one short of 100, so the single ball added next lands on a multiple of 50 and clears the
    // flag.
    level->ballsDealt = 99;
    level->addBallNum(1);
    EXPECT_FALSE(level->specialPending);
}

TEST_F(ScoreTest, PlacingGivesUpWhenEveryBallCarriesAnEffect) {
    LevelSetup setup;
    setup.specialCount = "5";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    for (GameLine* line : level->lines) {
        line->pauseroll();
        // With an effect on each chain ball, the search for a free one has no candidate left.
        for (const auto& ball : line->balls) ball->setEffectType(EFFECT_AIM, true);
    }
    level->specialsGiven = 0;
    level->specialPending = false;
    // At 1000 the very first draw opens the gate, so the call below certainly reaches the search.
    level->specialGate->setpro(1000);
    level->addEffectBall();  // returns rather than drawing for ever
    EXPECT_EQ(level->specialsGiven, 1) << "counted though not placed";
}

}  // namespace
}  // namespace playtest
