// The level's build, its refusals and the state machine that waits for every chain.
#include "PlayFixture.h"

#include "engine/base/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"

namespace playtest {
namespace {

using StateTest = PlayTest;

// Level records are turned into scenes and checked in two respects: what gets built, with its
// layout or its refusal, and how the level's state follows its chains. Each chain carries a
// numeric state, and the level's notify methods move the play state on only once the chains agree.
// Several tests write those numbers by hand and call the notify method directly, which separates
// the agreement rule from the timing of a real roll-in. Others step frames and let the chains
// report by themselves.
TEST_F(StateTest, BuildsChainsShootersAndHudFromTheRecord) {
    LevelSetup setup;
    setup.paths = {"play/low.dat", "play/high.dat"};
    setup.emitterPos = "300|100|980|100";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getName(), "GameScene");
    ASSERT_EQ(level->lines.size(), 2u);
    ASSERT_EQ(level->emitters.size(), 2u);
    EXPECT_EQ(level->playState, PlayState::Preparing);
    // The path frame is the window: a shooter at (300, 100) of the design frame stands there on screen.
    EXPECT_NEAR(level->emitters[0]->getEmitterWorldPos().x, 300, 1e-3);
    EXPECT_NEAR(level->emitters[0]->getEmitterWorldPos().y, 100, 1e-3);
    EXPECT_NEAR(level->emitters[1]->getEmitterWorldPos().x, 980, 1e-3);
    ASSERT_NE(level->levelText, nullptr);
    // The number shown is the level id less 1000, so id 1001 would read 1.
    EXPECT_EQ(level->levelText->getString(), std::to_string(level->levelId - 1000));
    ASSERT_NE(level->scoreText, nullptr);
    EXPECT_EQ(level->scoreText->getString(), "0");
    ASSERT_NE(level->progressBar, nullptr);
    EXPECT_EQ(level->progressBar->getPercent(), 0);
    // The HUD hangs from the top edge of the window.
    eng::Node* hud = level->playField->getChildByName("panel2");
    // A node's position is relative to its parent, so the parent has to convert it to window
    // coordinates.
    EXPECT_NEAR(hud->getParent()->convertToWorldSpace(hud->getPosition()).y, 720, 1e-3);
    EXPECT_EQ(hud->getLocalZOrder(), 100);
}

// Two numbers make one x|y pair and so one shooter, where four numbers make two.
TEST_F(StateTest, OneShooterFromTwoNumbers) {
    LevelSetup setup;
    setup.emitterPos = "640|100";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->emitters.size(), 1u);
    EXPECT_NEAR(level->emitters[0]->getEmitterWorldPos().x, 640, 1e-3);
    EXPECT_NEAR(level->emitters[0]->getEmitterWorldPos().y, 100, 1e-3);
}

TEST_F(StateTest, AWideScreenGetsAStretchedBackgroundCopy) {
    struct Case {
        float pixelsWide, pixelsHigh;
        float designWide;
        bool copy;
    };
    // Both frames are 1080 pixels high and map to 720 points, a factor of 1.5: 2340 pixels become
    // 1560 points and 1920 become 1280. Only the first is wider than the 1280-point design. Its
    // 280 extra points are split evenly, so x 640 moves by 140 to 780.
    const Case cases[] = {{2340, 1080, 1560, true}, {1920, 1080, 1280, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsWide);
        director->setFrameSize(c.pixelsWide, c.pixelsHigh);
        // The window size has to be set before the level is created, since the build reads it to
        // decide on the copy and to place the design frame.
        director->setDesignResolutionSize(c.designWide, 720, eng::ResolutionPolicy::FIXED_HEIGHT);
        ASSERT_FLOAT_EQ(director->getWinSize().width, c.designWide);
        LevelSetup setup;
        setup.background = "play/back.png";
        GameScene* level = GameScene::create(addLevel(setup));
        ASSERT_NE(level, nullptr);
        eng::Node* copy = nullptr;
        // The copy has no name to look up; it is recognised by its order of -1, which draws it
        // behind the field's other children.
        for (eng::Node* child : level->playField->getChildren())
            if (child->getLocalZOrder() == -1) copy = child;
        if (!c.copy) {
            EXPECT_EQ(copy, nullptr);
            EXPECT_EQ(level->playField->getOpacity(), 255);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        // Only the width is stretched, by 1560 / 1280 = 1.21875; the height already fills the
        // window.
        EXPECT_FLOAT_EQ(copy->getScaleX(), 1560.0f / 1280.0f);
        EXPECT_FLOAT_EQ(copy->getScaleY(), 1.0f);
        // An opacity of 0 on the field must not pass down to its children, or the copy and the
        // shooters would vanish with it. The displayed opacities below check that.
        EXPECT_EQ(level->playField->getOpacity(), 0);
        // The field's own picture is hidden, not what stands on it.
        EXPECT_EQ(copy->getDisplayedOpacity(), 255);
        EXPECT_EQ(level->emitters[0]->root->getDisplayedOpacity(), 255);
        // The design frame sits in the middle: a shooter at x 640 stands at the window's centre.
        EXPECT_NEAR(level->emitters[0]->getEmitterWorldPos().x, 780, 1e-3);
    }
}

TEST_F(StateTest, ALevelThatCannotBeBuiltDoesNotOpen) {
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::string emitterPos;
        int colorCount;
    };
    // A shooter list of two or four numbers is accepted; lists of one, three and six are refused
    // here. One bad path is enough to refuse the whole level, even when the path before it loads,
    // so a level never opens with part of its chains.
    const Case cases[] = {
        {"three shooter numbers", {"play/low.dat"}, "640|100|20", 4},
        {"one shooter number", {"play/low.dat"}, "640", 4},
        {"six shooter numbers", {"play/low.dat"}, "1|2|3|4|5|6", 4},
        {"a missing path file", {"play/low.dat", "play/none.dat"}, "640|100", 4},
        {"a damaged path file", {"play/broken.dat"}, "640|100", 4},
        {"a path of one step", {"play/one-step.dat"}, "640|100", 4},
        {"a path nested too deep", {"play/low.dat", "play/deep.xml"}, "640|100", 4},
        {"no path file at all", {}, "640|100", 4},
        {"level data the chain refuses", {"play/low.dat"}, "640|100", 1},
    };
    std::vector<std::string> lines;
    // The sink writes into the local list through a reference, so it must be removed before that
    // list goes out of scope.
    eng::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSetup setup;
        setup.paths = c.paths;
        setup.emitterPos = c.emitterPos;
        setup.colorCount = c.colorCount;
        // Emptied for each case, so that a message from the case before cannot satisfy the count.
        lines.clear();
        const int id = addLevel(setup);
        EXPECT_EQ(GameScene::create(id), nullptr);
        // One line of the level's own says which level and why (the readers below may add detail).
        int own = 0;
        // Searching backwards from position 0 matches only at the start of the line, so this is a
        // prefix test that skips messages from other sources.
        for (const std::string& line : lines)
            if (line.rfind("GameScene:", 0) == 0) {
                ++own;
                EXPECT_NE(line.find("level " + std::to_string(id) + " cannot be built"), std::string::npos) << line;
            }
        EXPECT_EQ(own, 1);
    }
    // The loop above uses only non-fatal checks, so this line is reached even after a failed case
    // and the sink does not outlive the list.
    eng::setLogSink(nullptr);
    EXPECT_EQ(GameScene::create(999999), nullptr) << "an id with no record";
    EXPECT_EQ(GameScene::createScene(999999), nullptr);
}

TEST_F(StateTest, WaitsForEveryChainBeforeEachStateChange) {
    LevelSetup setup;
    setup.paths = {"play/low.dat", "play/high.dat"};
    setup.emitterPos = "300|100|980|100";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    GameLine* a = level->lines[0];
    GameLine* b = level->lines[1];

    // The lead-in: nothing starts for a second.
    stepper.step(59);
    // After 59 of the 60 frames in a second the chain must still be idle; the next frame completes
    // the lead-in and takes its state from 0 to 1.
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(level->playState, PlayState::Preparing);
    stepper.step(1);
    EXPECT_EQ(a->state, 1);

    // One chain reporting is not enough.
    b->state = 1;
    // The states are written by hand and no frame is stepped from here on, so the chains cannot
    // change them between a notify call and its check.
    a->state = 2;
    level->notifyPrepareEndState();
    EXPECT_EQ(level->playState, PlayState::Preparing);
    b->state = 2;
    level->notifyPrepareEndState();
    EXPECT_EQ(level->playState, PlayState::Prepared);

    a->state = 3;
    level->notifyRollingState();
    // The same rule holds for the next stage: one chain at 3 and the other still at 2 leaves the
    // level prepared.
    EXPECT_EQ(level->playState, PlayState::Prepared);
    b->state = 3;
    level->notifyRollingState();
    EXPECT_EQ(level->playState, PlayState::Rolling);
}

TEST_F(StateTest, RollsInOnItsOwnAndStopsTheSpinPointingUp) {
    LevelSetup setup;
    setup.paths = {"play/low.dat", "play/high.dat"};
    setup.emitterPos = "300|100|980|100";
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    // Two frames past the one-second lead-in, so the entry has begun and the shooters have had
    // time to turn.
    stepper.step(62);
    ASSERT_EQ(level->playState, PlayState::Preparing);
    EXPECT_NE(level->emitters[0]->getEmitterRotation(), 0) << "the shooters spin during the entry";
    EXPECT_FALSE(level->emitters[0]->canSwap);
    EXPECT_EQ(audio.effectPlayCount("Sound/rolling.mp3"), 1);

    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Prepared; }, 600));
    // One more frame is given after the change of state, so that the shooters have stopped before
    // their rotation is read.
    stepper.step(1);
    for (Emitter* e : level->emitters) {
        // Exact zero is expected, because the spin is reset to upright and does not just stop near
        // it.
        EXPECT_EQ(e->getEmitterRotation(), 0);
        EXPECT_TRUE(e->canSwap);
    }
    ASSERT_TRUE(rollIn(level));
    EXPECT_TRUE(level->lines[0]->isPushingState());
    EXPECT_TRUE(level->lines[1]->isPushingState());
    // Both chains deal, and the bar counts them against the sum of their balls.
    EXPECT_EQ(level->totalBalls, 60);
    // The level keeps its own running total, which must match what the chains have dealt, or the
    // progress bar would drift.
    EXPECT_EQ(level->ballsDealt, level->lines[0]->dealt + level->lines[1]->dealt);
    EXPECT_GT(level->lines[0]->dealt, 0);
    EXPECT_GT(level->lines[1]->dealt, 0);
    // The bar works in percent: 15 balls dealt out of 60 would show 25.
    EXPECT_FLOAT_EQ(level->progressBar->getPercent(), level->ballsDealt / 60.0f * 100.0f);
    EXPECT_EQ(audio.currentMusic(), "Sound/gamescene.mp3");
}

TEST_F(StateTest, ChainEndsAreRecordedOnceEveryChainAgrees) {
    LevelSetup setup;
    setup.paths = {"play/low.dat", "play/high.dat"};
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    GameLine* a = level->lines[0];
    GameLine* b = level->lines[1];

    // State 7 stands for a chain that has run out. The other chain is still rolling, so the notify
    // call must change nothing.
    a->state = 7;
    level->notifyFailEndState();
    EXPECT_EQ(level->playState, PlayState::Rolling) << "one chain has run out, the other has not";
    b->state = 7;
    level->notifyFailEndState();
    // The level goes from rolling straight to its end state here; the notify method does not
    // require the failing state in between.
    EXPECT_EQ(level->playState, PlayState::FailEnd);
}

TEST_F(StateTest, WinIsRecordedOnlyWhenEverySweepEnded) {
    LevelSetup setup;
    setup.paths = {"play/low.dat", "play/high.dat"};
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // State 8 marks a finished winning sweep, and it follows the same agreement rule as the
    // run-out above.
    level->lines[0]->state = 8;
    level->notifyWinEndState();
    EXPECT_EQ(level->playState, PlayState::Rolling);
    level->lines[1]->state = 8;
    level->notifyWinEndState();
    EXPECT_EQ(level->playState, PlayState::Won);
}

TEST_F(StateTest, AFailStopsTheStrikeClearsShotsAndRunsTheChainsOut) {
    LevelSetup setup;
    GameScene* level = open(setup);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // Without this the first failure would offer a continue and pause the level instead of losing
    // it.
    level->setCanResurrect(false);
    level->strikeEffect();
    // The strike launches its balls over time, so some frames must pass before there are shots for
    // the failure to clear.
    stepper.step(13);
    EXPECT_FALSE(level->shotBalls.empty());
    // Called by hand while the chain is still far from its end, which shows that the level itself
    // puts its chains into the fail state.
    level->notifyFailState();
    EXPECT_EQ(level->playState, PlayState::Failing);
    EXPECT_FALSE(level->strikeActive);
    EXPECT_TRUE(level->shotBalls.empty());
    EXPECT_TRUE(level->lines[0]->isFailState());
    // The run-out takes real frames, since the chain has to empty first; 3000 frames, or 50 s at
    // 60 a second, is only an upper limit.
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::FailEnd; }, 3000));
    EXPECT_TRUE(level->lines[0]->balls.empty());
}

}  // namespace
}  // namespace playtest
