// The way out of a level to the level select: back down to the one it was opened from, else
// through the home screen, never another screen stacked over a level.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/home/HomeFixture.h"
#include "game/play/GameScene.h"

namespace {

// Posts finished-advert answers into the host's entries, runs the frames that deliver them, and
// checks which scene runs, how deep the stack is and what lies beneath. Tests build their starting
// stack with home(), playFromLevelSelect() or pushLevel(), and the last two return null when a
// step fails, so callers assert on them first. The answer's first number picks the target: 2
// leaves for the level select, 3 replays. The select field stays null until playFromLevelSelect()
// has run.
class LevelsButton : public hometest::HomeTest {
protected:
    // home, a level select, a level: the stack a player builds.
    GameScene* playFromLevelSelect() {
        if (!home()) return nullptr;
        select = eng::Scene::create();
        // A plain scene passes for a level select because of this child's name alone; without it
        // the level would find none beneath and go down to the home screen.
        auto* marker = eng::Node::create();
        marker->setName("MainScene");
        select->addChild(marker);
        director->pushScene(select);
        stepper.step(1);
        return pushLevel();
    }
    GameScene* pushLevel() {
        eng::Scene* scene = GameScene::createScene(addLevel({}));
        if (!scene) return nullptr;
        director->pushScene(scene);
        stepper.step(2);
        // The level is a named child of the pushed scene, not the scene itself.
        return dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
    }
    void answerLevels() {
        host.entries().postAdvShowCompelete(2, 1, false);
        deliver(5);
    }
    eng::Scene* select = nullptr;
};

TEST_F(LevelsButton, GoesBackDownToTheLevelSelectBeneath) {
    ASSERT_NE(playFromLevelSelect(), nullptr);
    ASSERT_EQ(director->getSceneStackSize(), 3u);
    // Opening the level faded the level select out, as every asking for an advert does.
    select->setCascadeOpacityEnabled(true);
    select->setOpacity(0);
    answerLevels();
    EXPECT_EQ(running(), select);
    EXPECT_EQ(select->getOpacity(), 255) << "it shows again, not a black screen";
    EXPECT_EQ(director->getSceneStackSize(), 2u) << "the level is gone, not covered";
    EXPECT_EQ(audio.currentMusic(), "Sound/mainscene.mp3");
}

TEST_F(LevelsButton, ReplayedLevelsStillLeadBackToTheSameLevelSelect) {
    ASSERT_NE(playFromLevelSelect(), nullptr);
    // Replay replaces the level's scene; the stack does not grow.
    host.entries().postAdvShowCompelete(3, addLevel({}), false);
    deliver(10);
    ASSERT_NE(child("GameScene"), nullptr);
    ASSERT_EQ(director->getSceneStackSize(), 3u);
    answerLevels();
    EXPECT_EQ(running(), select);
}

TEST_F(LevelsButton, WithoutALevelSelectBeneathItGoesDownToTheHomeScreenAndOpensOne) {
    ASSERT_NE(home(), nullptr);
    eng::Scene* root = running();
    ASSERT_NE(pushLevel(), nullptr);
    answerLevels();
    ASSERT_NE(running(), nullptr);
    EXPECT_NE(running()->getChildByName("MainScene"), nullptr);
    // The depth was 2 before the answer as well, home plus level, so the MainScene check is what
    // proves the swap.
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(director->getSceneAt(0), root) << "the same home screen beneath";
}

TEST_F(LevelsButton, FromTheHomeScreenTheLevelSelectIsPushedAHundredthOfASecondLater) {
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    tapWidget(h, "start");
    ASSERT_NE(running(), nullptr);
    EXPECT_NE(running()->getChildByName("MainScene"), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(director->getSceneAt(0)->getChildByName("LoginScene"), h);
}

TEST_F(LevelsButton, OtherTargetsChangeNothing) {
    ASSERT_NE(playFromLevelSelect(), nullptr);
    for (int target : {0, 4}) {
        host.entries().postAdvShowCompelete(target, 1, false);
        deliver(10);
        EXPECT_NE(child("GameScene"), nullptr) << target;
        EXPECT_EQ(director->getSceneStackSize(), 3u) << target;
    }
}

}  // namespace

namespace {

TEST_F(LevelsButton, TheLevelSelectDrivesTheHomeScreensLivesClockWhileItCoversIt) {
    player()->init();
    player()->useLove(2);
    LoginScene* h = home();
    ASSERT_NE(h, nullptr);
    tapWidget(h, "start");
    ASSERT_NE(child("MainScene"), nullptr);
    // Read once the level select is up, so that only the three seconds below are counted.
    const int before = h->getRefreshAccumulator();
    for (int s = 0; s < 3; ++s) {
        // The clock and the frames must advance together: 60 frames to each second. One screen
        // counting gives before + 3; two counting at once would give before + 6.
        now += 1;
        stepper.step(60);
    }
    EXPECT_EQ(key(LoginScene::kAccumulatorKey), before + 3) << "one count a second, not two";
    eng::ui::Widget* head = widget(child("MainScene"), "head");
    ASSERT_NE(head, nullptr);
    auto* time = dynamic_cast<eng::ui::Text*>(widget(widget(head, "love"), "time"));
    ASSERT_NE(time, nullptr);
    // With a starting count of 5 the text must be the one for 720 - 8 = 712.
    EXPECT_EQ(time->getString(), LoginScene::loveTimeText(720 - (before + 3)));
}

}  // namespace
