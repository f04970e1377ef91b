/*
 * Covers the incoming direction: what the host reports back changes scenes or notifies a named
 * child of the running scene. Tests either call a LoginScene entry directly or post a HostEntry to
 * the host's queue, which frames() drains before stepping the engine. Scene changes show up in the
 * running scene's name and the stack depth, notices in a Receiver's list. Delays are checked from
 * both sides, with one frame count that falls short and one that is past.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/testing/Stepper.h"
#include "game/host/LoginScene.h"
#include "game/host/RecordingAnalytics.h"
#include "game/host/ScreenNavigation.h"
#include "game/host/ScriptedHost.h"

namespace {

// Scenes made by the factory carry what they are in their name: "home", "select", "level 1005".
class TestScreens : public ScreenFactory {
public:
    eng::Scene* createHomeScene() override { return named("home"); }
    eng::Scene* createLevelSelectScene() override { return named("select"); }
    eng::Scene* createLevelScene(int levelId) override { return named("level " + std::to_string(levelId)); }
    eng::Node* createGiftDialog() override {
        eng::Node* gift = eng::Node::create();
        gift->setName("GiftDialog");
        return gift;
    }
    // Names in order of creation; an empty list proves that no scene was even built, not just that
    // none was shown.
    std::vector<std::string> made;

private:
    eng::Scene* named(const std::string& name) {
        made.push_back(name);
        eng::Scene* s = eng::Scene::create();
        s->setName(name);
        return s;
    }
};

// A child of the running scene that takes the host's notices.
struct Receiver : eng::Node, VideoStatusView, VideoContinueOffer, VideoSlotReward, ResumableLevel {
    // The name picks the role: notices are addressed to a child by name, and this one class
    // implements all four interfaces so that it can stand in for any of them.
    static Receiver* create(const std::string& name) {
        auto* r = eng::createAutoreleased<Receiver>();
        r->setName(name);
        return r;
    }
    void updataVideoStatu() override { heard.push_back("updataVideoStatu"); }
    void resurrection() override { heard.push_back("resurrection"); }
    void videofinish() override { heard.push_back("videofinish"); }
    void _resume() override { heard.push_back("_resume"); }
    // Keeps order and repeats, so equality with a one-element list means exactly one notice and no
    // other kind.
    std::vector<std::string> heard;
};

class HostEntries : public ::testing::Test {
protected:
    void SetUp() override {
        // Director, host and factory outlive a single test, so each test starts from a reset
        // director with one scene, "home", on the stack.
        director().reset();
        LoginScene::setHost(&host);
        LoginScene::setScreenFactory(&screens);
        eng::Scene* root = eng::Scene::create();
        root->setName("home");
        director().runWithScene(root);
        // Installed last, so that tests counting log lines don't see any from the set-up.
        eng::setLogSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        eng::setLogSink(nullptr);
        // The host and the factory are members of this fixture, so LoginScene must let go of them
        // before they are destroyed.
        LoginScene::setHost(nullptr);
        LoginScene::setScreenFactory(nullptr);
        director().reset();
    }
    static eng::Director& director() { return *eng::Director::getInstance(); }
    static std::string running() {
        eng::Scene* s = director().getRunningScene();
        // With no scene running, the empty name makes a comparison fail instead of dereferencing
        // null.
        return s ? s->getName() : "";
    }
    // One frame the way the game's loop runs it: host entries first, then the engine's frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Delivering before the step lets a posted entry take effect within frames(1).
            LoginScene::deliverHostEntries(eng::Stepper::kFrame);
            stepper.step(1);
        }
    }
    // Puts the level select over home, then a level over it, as a player gets there.
    void openLevel(int id) {
        LoginScene::AdvShowCompelete(2, 0, false);
        frames(2);
        // Passing true takes the path without a fade, so eight frames cover the tenth of a second
        // and leave no transition running.
        LoginScene::AdvShowCompelete(3, id, true);
        frames(8);
        // Scenes from TestScreens hold nothing but a name, so this child stands for the level that
        // is being played.
        director().getRunningScene()->addChild(Receiver::create("GameScene"));
        ASSERT_EQ(running(), "level " + std::to_string(id));
    }

    ScriptedHost host;
    TestScreens screens;
    eng::Stepper stepper;
    std::vector<std::string> logLines;
};

TEST_F(HostEntries, StartButtonPushesTheLevelSelectAHundredthOfASecondLater) {
    LoginScene::AdvShowCompelete(2, 0, false);
    EXPECT_EQ(running(), "home");
    frames(1);
    EXPECT_EQ(running(), "select");
    // Two entries mean the select was pushed and home is still underneath; a replace would have
    // left one.
    EXPECT_EQ(director().getSceneStackSize(), 2u);
}

TEST_F(HostEntries, ReplayWithALevelRunningReplacesItAfterATenthOfASecond) {
    openLevel(1005);
    // Three here: home, select and level. A replay must keep that number, or every retry would
    // leave a finished level on the stack.
    std::size_t depth = director().getSceneStackSize();
    LoginScene::AdvShowCompelete(3, 1006, false);
    // Five frames fall short of the tenth of a second and two more pass it, so the test doesn't
    // depend on how the frame at the boundary rounds.
    frames(5);
    EXPECT_EQ(running(), "level 1005");
    frames(2);
    EXPECT_EQ(running(), "level 1006");
    EXPECT_EQ(director().getSceneStackSize(), depth);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(HostEntries, LevelFromTheSelectIsFadedInWithoutAnAdvertAndDelayedAfterOne) {
    LoginScene::AdvShowCompelete(2, 0, false);
    frames(1);
    // No advert shown: pushed at once under a 0.4 s fade.
    LoginScene::AdvShowCompelete(3, 1001, false);
    frames(1);
    EXPECT_TRUE(director().isInTransition());
    // The new level already counts as the running scene while the fade is still in progress.
    EXPECT_EQ(running(), "level 1001");
    frames(30);
    EXPECT_FALSE(director().isInTransition());
    // Home, select and level: the finished fade leaves no entry of its own on the stack.
    EXPECT_EQ(director().getSceneStackSize(), 3u);
}

TEST_F(HostEntries, LevelAfterAnAdvertIsPushedATenthLaterWithoutAFade) {
    LoginScene::AdvShowCompelete(2, 0, false);
    frames(1);
    LoginScene::AdvShowCompelete(3, 1002, true);
    frames(5);
    EXPECT_EQ(running(), "select");
    frames(2);
    EXPECT_EQ(running(), "level 1002");
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getSceneStackSize(), 3u);
}

TEST_F(HostEntries, HomeTargetReplacesTheRunningScene) {
    // Renamed so that "home" further down can only be the scene newly made by the factory.
    director().getRunningScene()->setName("loading");
    LoginScene::AdvShowCompelete(1, 0, true);
    frames(5);
    EXPECT_EQ(running(), "loading");
    frames(2);
    EXPECT_EQ(running(), "home");
    EXPECT_EQ(director().getSceneStackSize(), 1u);
}

TEST_F(HostEntries, OtherTargetsChangeNothing) {
    // 0 and 4 lie just outside the handled targets 1 to 3. Thirty frames then outlast the longest
    // delay used for the others.
    for (int target : {0, 4, -1, 99}) LoginScene::AdvShowCompelete(target, 1001, true);
    frames(30);
    EXPECT_EQ(running(), "home");
    EXPECT_EQ(director().getSceneStackSize(), 1u);
    EXPECT_TRUE(screens.made.empty());
}

TEST_F(HostEntries, WithoutScreensTheEntryLogsAndStays) {
    // The missing factory is reported once and the running scene stays, even after the frames in
    // which the push would have happened.
    LoginScene::setScreenFactory(nullptr);
    LoginScene::AdvShowCompelete(2, 0, false);
    frames(3);
    EXPECT_EQ(running(), "home");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "LoginScene::AdvShowCompelete: no screens to open the level select with yet");
}

TEST_F(HostEntries, HostAnswersArriveThroughTheQueueOnTheMainLoop) {
    // Makes the scripted host answer the advert request itself. The answer waits in the queue, so
    // home is still running until the next frame delivers it and target 2 opens the select.
    host.answerAdverts = true;
    LoginScene::showCountfullAdv(2, 1);
    // The running scene fades out over 0.1 s while the host answers.
    EXPECT_TRUE(director().getRunningScene()->isCascadeOpacityEnabled());
    EXPECT_EQ(running(), "home");
    frames(1);
    EXPECT_EQ(running(), "select");
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(host.calls, (std::vector<HostCall>{{"showCountfullAdv", 2, 1}}));
}

TEST_F(HostEntries, CountfullAdvertFadesTheWholeTreeOut) {
    eng::Node* child = eng::Node::create();
    eng::Node* grandchild = eng::Node::create();
    child->addChild(grandchild);
    director().getRunningScene()->addChild(child);
    LoginScene::showCountfullAdv(3, 1001);
    // Checked two levels down, because a fade on the scene reaches a grandchild only if every node
    // in between passes its opacity on.
    EXPECT_TRUE(grandchild->isCascadeOpacityEnabled());
    frames(7);
    EXPECT_EQ(director().getRunningScene()->getOpacity(), 0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
}

TEST_F(HostEntries, CompletedVideoRewardsTheDialogThatAskedForIt) {
    analytics::RecordingAnalytics analytics;
    struct Case {
        const char* child;
        const char* heard;
        const char* event;
    };
    // "videofinish" appears in two roles: for Resurrection it is the analytics event, for
    // SlotDialog it is the method called on the dialog, whose event is "lottery".
    for (const Case c : {Case{"Resurrection", "resurrection", "videofinish"}, Case{"SlotDialog", "videofinish", "lottery"}}) {
        analytics.calls.clear();
        eng::Scene* scene = director().getRunningScene();
        Receiver* r = Receiver::create(c.child);
        scene->addChild(r);
        host.entries().post({HostEntry::RewardedVideoComplete});
        frames(1);
        EXPECT_EQ(r->heard, std::vector<std::string>{c.heard}) << c.child;
        EXPECT_EQ(analytics.calls, (std::vector<analytics::AnalyticsCall>{{"event", c.event}})) << c.child;
        // The gift dialog is the fallback for a video that neither dialog asked for, so it must
        // not open here.
        EXPECT_EQ(scene->getChildByName("GiftDialog"), nullptr);
        // Taken out so that the next case meets only its own dialog.
        r->removeFromParent();
    }
}

TEST_F(HostEntries, CompletedVideoElsewhereOpensTheGiftBoxes) {
    analytics::RecordingAnalytics analytics;
    LoginScene::RewardedVideoComplete();
    // The call itself opens nothing; the dialog appears with the next frame.
    EXPECT_EQ(director().getRunningScene()->getChildByName("GiftDialog"), nullptr);
    frames(1);
    EXPECT_NE(director().getRunningScene()->getChildByName("GiftDialog"), nullptr);
    EXPECT_TRUE(analytics.calls.empty());
}

TEST_F(HostEntries, LoadedVideoRefreshesTheVideoButtonATenthLater) {
    for (const char* name : {"LoginScene", "GameOverLayer"}) {
        Receiver* r = Receiver::create(name);
        director().getRunningScene()->addChild(r);
        LoginScene::RewardedVideoAdvLoaded();
        frames(5);
        EXPECT_TRUE(r->heard.empty()) << name;
        frames(2);
        EXPECT_EQ(r->heard, std::vector<std::string>{"updataVideoStatu"}) << name;
        r->removeFromParent();
    }
    LoginScene::RewardedVideoAdvLoaded();  // nobody to tell: nothing happens
    frames(10);
    // Having no receiver is a normal case and stays silent, unlike a receiver of the wrong type,
    // which is logged.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(HostEntries, GameBridgeContinueResumesTheLevel) {
    Receiver* level = Receiver::create("GameScene");
    director().getRunningScene()->addChild(level);
    // All five are delivered in one frame with continueGame last, so the single "_resume" also
    // shows that the four before it neither notify the level nor stop the queue.
    for (HostEntry e : {HostEntry::nextGame, HostEntry::reStartGame, HostEntry::backHomePage,
                        HostEntry::dialogdismiss, HostEntry::continueGame})
        host.entries().post({e});
    frames(1);
    EXPECT_EQ(level->heard, std::vector<std::string>{"_resume"});
    EXPECT_EQ(running(), "home");
}

TEST_F(HostEntries, ANoticeToANodeThatCannotTakeItIsLogged) {
    eng::Node* plain = eng::Node::create();
    // The name matches but a bare node implements none of the notice interfaces, so the lookup
    // succeeds and the delivery is refused.
    plain->setName("Resurrection");
    director().getRunningScene()->addChild(plain);
    analytics::RecordingAnalytics analytics;
    LoginScene::RewardedVideoComplete();
    // Checked without running a frame: the direct call looks for its receiver at once.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "LoginScene::RewardedVideoComplete: \"Resurrection\" cannot take this notice");
}

}  // namespace
