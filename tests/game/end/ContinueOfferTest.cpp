// The continue offer: once per level, paid with gold, a rewind that runs while the level stays
// paused, and a second arrival after a continue that fails at once.
#include "EndFixture.h"

#include "engine/ui/Text.h"
#include "game/play/Resurrection.h"

namespace endtest {
namespace {

// A long straight path, so that the rewind never runs the chain off its start.
const std::string& longPath() {
    // Built on the first call and shared by later ones; the object is never deleted, so the
    // returned path stays valid until the process ends.
    static test::TempDir* dir = [] {
        auto* d = new test::TempDir();
        std::vector<uint8_t> bytes = playtest::straightPathFile(1000, 400);
        d->write("end/long.dat", std::string(bytes.begin(), bytes.end()));
        return d;
    }();
    return dir->path();
}

class ContinueTest : public EndTest {
protected:
    // Opens the level on the long path and steps it until the offer is up. EXPECT is used because
    // a fatal ASSERT cannot stand in a function that returns a value; a failed arrival therefore
    // comes back as null, and each caller has to check for it.
    GameScene* arrive() {
        director->getFileUtils()->addSearchPath(longPath(), true);
        playtest::LevelSetup setup;
        setup.paths = {"end/long.dat"};
        setup.speed = 300;
        setup.ballCount = 12;
        GameScene* level = open(setup);
        EXPECT_NE(level, nullptr);
        if (!level) return nullptr;
        // 6000 steps at 60 a second allow 100 seconds of rolling before the wait gives up.
        const bool offered = stepper.stepUntil([&] { return level->playState == PlayState::ContinueOffer; }, 6000);
        EXPECT_TRUE(offered) << "state " << static_cast<int>(level->playState) << " front step " << level->lines[0]->headStep;
        if (!offered) return nullptr;
        stepper.step(15);  // the offer's opening
        return level;
    }
};

TEST_F(ContinueTest, TheGoldButtonNeedsFiveHundred) {
    struct Case {
        int gold;
        bool live;
    };
    // 499 and 500 lie on either side of the price, so a limit that is off by one in either
    // direction fails one of the cases.
    for (Case c : {Case{499, false}, Case{500, true}}) {
        SCOPED_TRACE(c.gold);
        // Both cases share one profile, so the purse is emptied first; the balance is then exactly
        // the case's gold.
        player()->useMoney(player()->getMoney());
        player()->addMoney(c.gold);
        GameScene* level = arrive();
        ASSERT_NE(level, nullptr);
        auto* offer = dynamic_cast<Resurrection*>(child("Resurrection"));
        ASSERT_NE(offer, nullptr);
        // The offer says what a continue gives, not only "Keep rolling?".
        auto* gives = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(offer->layoutRoot(), "gives"));
        ASSERT_NE(gives, nullptr);
        EXPECT_EQ(gives->getString(), "The balls roll far back and the level goes on");
        eng::ui::Widget* coin = eng::ui::Helper::seekWidgetByName(offer->layoutRoot(), "coinbtn");
        EXPECT_EQ(coin->isTouchEnabled(), c.live);
        EXPECT_EQ(coin->isBright(), c.live);
        EXPECT_FALSE(eng::ui::Helper::seekWidgetByName(offer->layoutRoot(), "videobtn")->isTouchEnabled())
            << "no video is loaded";
        // Taken before the tap, so that the refused case can show the chain has not moved by a
        // single step.
        const int last = level->lines[0]->balls.back()->getStep();
        // The tap lands on the button's centre even when it is disabled, so the 499 case also
        // proves that a dead button takes no gold.
        tapWidget(offer->layoutRoot(), "coinbtn");
        stepper.step(60);
        if (c.live) {
            EXPECT_EQ(player()->getMoney(), 0);
            EXPECT_EQ(audio.effectPlayCount("Sound/buylove.mp3"), 1);
        } else {
            EXPECT_EQ(player()->getMoney(), 499);
            EXPECT_EQ(level->lines[0]->balls.back()->getStep(), last) << "nothing moves while the offer waits";
            EXPECT_EQ(level->playState, PlayState::ContinueOffer);
        }
        // An empty scene replaces the level, so the next arrival starts without this case's offer.
        // The level and offer pointers must not be used after this.
        director->runWithScene(eng::Scene::create());
        stepper.step(1);
    }
}

// No gold is added here: the tap pays from the balance the fixture's profile starts with.
TEST_F(ContinueTest, TheRewindGoesBack610StepsWhileTheLevelStaysPaused) {
    GameScene* level = arrive();
    ASSERT_NE(level, nullptr);
    GameLine* line = level->lines[0];
    // Read before the tap, because tapWidget itself steps three frames and the rewind may have
    // begun by the time the loop starts.
    const int before = line->balls.back()->getStep();
    tapWidget(dynamic_cast<Resurrection*>(child("Resurrection"))->layoutRoot(), "coinbtn");

    // Every tick takes exactly ten steps off while the level stays paused; the 61st resumes it.
    int frames = 0;
    // The frame limit ends the loop if the level never resumes; the assertion after it then
    // reports that.
    while (level->paused && frames < 600) {
        EXPECT_TRUE(level->isPaused()) << "the level's own jobs stay suspended through the rewind";
        EXPECT_EQ(level->playState, PlayState::ContinueOffer);
        // The distance is compared with the level's own tick count, not with the frames stepped
        // here: at tick 7 the last ball must stand 70 steps behind where it was.
        EXPECT_EQ(before - line->balls.back()->getStep(), 10 * level->rewindTicks) << "tick " << level->rewindTicks;
        stepper.step(1);
        ++frames;
    }
    ASSERT_FALSE(level->paused);
    // 61 ticks of ten steps make the 610 in the test's name.
    EXPECT_EQ(level->rewindTicks, 61);
    EXPECT_EQ(level->playState, PlayState::Rolling);
    EXPECT_FALSE(level->canResurrect);
    // The rewind's action has to be gone from its clock, or it would go on pulling the chain back
    // during play.
    EXPECT_EQ(level->getRewindClock()->getActionByTag(GameScene::kRewindTag), nullptr);
    stepper.step(40);
    EXPECT_EQ(child("Resurrection"), nullptr) << "the offer dropped out and removed itself";
}

TEST_F(ContinueTest, OneOfferPerLevel) {
    player()->useMoney(player()->getMoney());
    // Enough for two continues: when no second offer comes, a lack of gold cannot be the reason.
    player()->addMoney(1000);
    GameScene* level = arrive();
    ASSERT_NE(level, nullptr);
    // A second chain at its end while the offer is up opens no second offer.
    level->notifyResurrection();
    // child() gives a single node for a name, so a duplicate would go unnoticed; the children are
    // counted instead.
    int offers = 0;
    for (eng::Node* n : running()->getChildren()) offers += n->getName() == "Resurrection";
    EXPECT_EQ(offers, 1);

    tapWidget(dynamic_cast<Resurrection*>(child("Resurrection"))->layoutRoot(), "coinbtn");
    EXPECT_EQ(player()->getMoney(), 500) << "one continue paid";
    ASSERT_TRUE(stepper.stepUntil([&] { return !level->paused; }, 600));
    // Lets the first offer remove itself, so that the null check at the end speaks only of a
    // second one.
    stepper.step(40);
    // The chain comes back to the end: this time the level fails without an offer.
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::Failing; }, 6000));
    EXPECT_EQ(child("Resurrection"), nullptr);
    EXPECT_EQ(player()->getMoney(), 500) << "one continue paid";
}

TEST_F(ContinueTest, ClosingTheOfferLosesTheLevel) {
    GameScene* level = arrive();
    ASSERT_NE(level, nullptr);
    tapWidget(dynamic_cast<Resurrection*>(child("Resurrection"))->layoutRoot(), "close");
    // Unlike a paid continue, closing lifts the pause within the tap's own three steps, with no
    // rewind to wait for.
    EXPECT_FALSE(level->paused);
    EXPECT_FALSE(level->canResurrect);
    ASSERT_TRUE(stepper.stepUntil([&] { return level->playState == PlayState::FailEnd; }, 6000));
    stepper.step(30);
    EXPECT_NE(child("GameOverLayer"), nullptr);
    EXPECT_EQ(child("Resurrection"), nullptr);
}

TEST_F(ContinueTest, AWatchedVideoPaysForTheContinue) {
    // Set before the level opens, so the video is already loaded when the offer appears; without
    // it the button is disabled, as the gold test checks.
    host.videoLoaded = true;
    GameScene* level = arrive();
    ASSERT_NE(level, nullptr);
    auto* offer = dynamic_cast<Resurrection*>(child("Resurrection"));
    ASSERT_NE(offer, nullptr);
    eng::ui::Widget* video = eng::ui::Helper::seekWidgetByName(offer->layoutRoot(), "videobtn");
    EXPECT_TRUE(video->isTouchEnabled());
    tapWidget(offer->layoutRoot(), "videobtn");
    EXPECT_EQ(hostCalls("showVideoAdv"), 1);
    EXPECT_FALSE(video->isTouchEnabled()) << "one request per tap";
    EXPECT_TRUE(level->paused) << "nothing moves until the video is watched";
    LoginScene::RewardedVideoComplete();
    LoginScene::RewardedVideoComplete();  // a late second notice buys nothing more
    ASSERT_TRUE(stepper.stepUntil([&] { return !level->paused; }, 600));
    // Both notices arrive before the next step; 61 ticks show that the second neither restarted
    // nor lengthened the rewind.
    EXPECT_EQ(level->rewindTicks, 61);
    EXPECT_FALSE(level->canResurrect);
}

}  // namespace
}  // namespace endtest
