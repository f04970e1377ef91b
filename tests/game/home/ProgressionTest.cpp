// Progression, the player's setting for meeting the rewards in play: off, the start-up opens every
// level; on, levels open one by one as they are won, an unpassed level costs a life, and the first
// win of a slot level brings the slot machine. The settings popup keeps it with its close button.
#include "RewardFixture.h"

#include "game/chain/GameLine.h"
#include "game/home/SlotDialog.h"
#include "game/play/LevelTicket.h"
#include "game/popup/BackKey.h"
#include "game/screens/SettingLayer.h"

namespace rewardtest {
namespace {

using Progression = RewardTest;

// The lines are put into state 8 before the level is notified, so the win goes through within the
// call and the tests can look for its dialog without stepping.
void winNow(GameScene* level) {
    for (GameLine* line : level->lines) line->state = 8;
    level->notifyWinEndState();
}

// Runs the start-up twice on fresh profiles, with the switch off and then on, and compares which
// levels are open, free and passed.
TEST_F(Progression, TheStartUpOpensEveryLevelOnlyWhenItIsOffAndWinsNone) {
    struct Case {
        bool progression;
        bool level2Open, lastFree;
        int current;
    };
    for (const Case& c : {Case{false, true, true, PlayerInfo::kFirstLevelId},
                          Case{true, false, false, PlayerInfo::kFirstLevelId}}) {
        SCOPED_TRACE(c.progression ? "progression" : "every level open");
        // The old PlayerInfo works on a raw pointer to the store, so it is let go before the next
        // statement destroys that store.
        PlayerInfo::setInstance(nullptr);
        // Each case has a file of its own, so nothing saved by the first can reach the second and
        // the default is really read from an empty profile.
        store = std::make_unique<eng::KeyValueStore>(
            (std::filesystem::path(dir.path()) / (c.progression ? "on.db" : "off.db")).string());
        PlayerInfo::Services services;
        services.store = store.get();
        services.levels = swCsvMgr::getInstance()->GetCsvLevel();
        PlayerInfo::setInstance(new PlayerInfo(services));
        EXPECT_FALSE(player()->getProgression()) << "off by default";
        // Has to come after the check of the default and before init(), which applies the switch.
        if (c.progression) player()->setProgression(true);
        ASSERT_TRUE(player()->init());
        EXPECT_EQ(player()->isMapUnlock(1002), c.level2Open);
        // Opened is not won: no level counts as passed either way.
        EXPECT_FALSE(player()->getMapPass(1001));
        EXPECT_FALSE(player()->getMapPass(PlayerInfo::kLastOpenLevelId));
        EXPECT_EQ(player()->getPassNum(), 0);
        EXPECT_EQ(player()->isMapFree(PlayerInfo::kLastOpenLevelId), c.lastFree);
        EXPECT_EQ(player()->isMapUnlock(PlayerInfo::kLastOpenLevelId), c.lastFree);
        EXPECT_TRUE(player()->isMapUnlock(1001));
        EXPECT_EQ(player()->getCurSceneID(), c.current);
    }
}

// Follows the lives through one level: 5 at the start, 4 after the ticket, 5 again after the first
// win, and still 5 after a second ticket for the level now passed.
TEST_F(Progression, LevelsOpenOneByOneAndAFirstWinOfASlotLevelBringsTheMachine) {
    player()->setProgression(true);
    ASSERT_TRUE(player()->init());
    playtest::LevelSetup setup;
    setup.slot = 1;
    const int id = addLevel(setup);
    EXPECT_FALSE(player()->isMapUnlock(id + 1));

    ASSERT_EQ(player()->getLove(), 5);
    ASSERT_TRUE(takeLevelTicket(id, 0));
    EXPECT_EQ(player()->getLove(), 4) << "an unpassed level costs a life";
    GameScene* level = openId(id);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    level->score = 800;
    winNow(level);
    EXPECT_NE(dynamic_cast<SlotDialog*>(child("SlotDialog")), nullptr);
    EXPECT_EQ(child("WinDialog"), nullptr);
    EXPECT_EQ(player()->getLove(), 5) << "the first win gives the life back";
    EXPECT_TRUE(player()->isMapUnlock(id + 1));
    // One win opens one level: id + 1 is open now, while id + 2 stays shut.
    EXPECT_FALSE(player()->isMapUnlock(id + 2));
    EXPECT_TRUE(player()->getMapPass(id));

    ASSERT_TRUE(takeLevelTicket(id, 0));
    EXPECT_EQ(player()->getLove(), 5) << "a passed level is free";
}

TEST_F(Progression, TheSettingsSwitchIsKeptByTheCloseButtonOnly) {
    eng::Scene* scene = bareScene();
    // The order matters: closing with the button saves the switch as on, so if that case ran
    // first, the next layer would start on and fail the check before the tap.
    for (bool close : {false, true}) {
        SettingLayer* layer = SettingLayer::create();
        ASSERT_NE(layer, nullptr);
        scene->addChild(layer);
        stepper.step(20);
        EXPECT_FALSE(layer->progressionOn());
        tapWidget(layer->layoutRoot(), "progression");
        EXPECT_TRUE(layer->progressionOn());
        EXPECT_FALSE(player()->getProgression()) << "not before the close button";
        if (close) {
            tapWidget(layer->layoutRoot(), "close");
            EXPECT_TRUE(player()->getProgression());
            // Reads the store as well as the player, to show that the setting was written. The
            // default is false, so a missing key fails too.
            EXPECT_TRUE(store->getBoolForKey(PlayerInfo::kProgressionKey, false));
        } else {
            layer->animationClose();  // as the back key does
            // Gives the closing animation time to finish, so that a save made late in it would
            // still be caught by the next check.
            stepper.step(40);
            EXPECT_FALSE(player()->getProgression());
        }
        stepper.step(40);
    }
}

}  // namespace
}  // namespace rewardtest
