// The first level teaches: reached through the screens on a profile's first level 1 the chains wait
// for the first shot under a hand and its captions, then a tap on the shooter swaps; once per
// profile, and a tap on "Tap to skip" ends it. With ORBELA_SAVE_FRAMES set the steps are kept as
// teach_<step>_<en|zh>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/HeadlessSurface.h"
#include "engine/events/EventListener.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/chain/Ball.h"
#include "game/chain/GameLine.h"
#include "game/home/HomeFixture.h"
#include "game/play/Emitter.h"
#include "game/play/Teaching.h"
#include "game/support/DrawnFrame.h"

namespace hometest {
namespace {

// Opens levels headless and checks when a lesson comes up, whether it holds the chains back, how
// it ends and that a flag in the profile's store keeps it from coming twice. A test sets the flags
// first, opens a level, mostly through openThroughScreens, which returns once the level takes aim,
// and then steps time and asks level->teaching() what is showing. That pointer turns null or
// changes when a lesson ends, so it is fetched again after such a step. Chain movement is judged
// by comparing two readings of front().
class TeachingTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so this check
        // keeps the rest from running on a half-built fixture.
        if (HasFatalFailure()) return;
        player()->init();
        // Shipped level 1 gets a ball with an icon in its roll-in; its line has tests of its own.
        store->setBoolForKey(Teaching::kSpecialBallKey, true);
        // Left empty without the variable, and keepFrame then returns before it creates a surface
        // or draws.
        if (const char* folder = std::getenv("ORBELA_SAVE_FRAMES")) saveTo = folder;
    }
    void TearDown() override {
        // The language table belongs to a singleton that outlives the test, so the locale
        // functions set by the language test are replaced with empty ones here.
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        HomeTest::TearDown();
    }
    // Level 1 as the screens open it, rolled in until it takes aim.
    GameScene* openThroughScreens(int id = 1001) {
        // Null comes back when the factory gives no scene, when the scene has no GameScene child
        // by that name, or when the roll-in fails; callers assert on it before touching the level.
        eng::Scene* scene = screens.createLevelScene(id);
        if (!scene) return nullptr;
        director->runWithScene(scene);
        auto* level = dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
        if (!level || !rollIn(level)) return nullptr;
        // Two more frames after the roll-in before anyone asks for the lesson. The test that opens
        // the level directly takes the same two, so its null is compared on equal terms.
        stepper.step(2);
        return level;
    }
    // World position of the first ball of the first chain, or the zero point when that chain is
    // empty. Two equal readings mean the chain stood still, so callers take one reading, step time
    // and compare.
    static eng::Vec2 front(GameScene* level) {
        const GameLine* line = level->lines.front();
        return line->balls.empty() ? eng::Vec2() : worldOf(line->balls.front().get());
    }
    static std::string caption(Teaching* lesson) { return lesson->caption()->getString(); }
    // Looks the expected text up by id in the language set at that moment, so a check follows the
    // current locale instead of spelling out the words.
    static std::string words(int id) { return swCsvMgr::getInstance()->GetCsvLanguage()->getByID(id); }
    void keepFrame(const std::string& name) {
        if (saveTo.empty()) return;
        // Made on the first kept frame and reused for the later ones of the same test.
        if (!surface) surface = eng::HeadlessSurface::create(1280, 720);
        shipped::drawFrame(director, stepper, *surface, saveTo, name);
    }
    // A shot fired at the middle of the first chain.
    void shoot(GameScene* level) {
        const GameLine* line = level->lines.front();
        // The index is half the size, so a chain of 7 balls is aimed at through ball 3. The chain
        // must not be empty, as index 0 would then be out of range.
        const eng::Vec2 at = worldOf(line->balls[line->balls.size() / 2].get());
        stepper.touchDown(0, at);
        // The press is held for three frames before it is let go at the same point, so the level
        // sees a held aim and not a press and release within one frame.
        stepper.step(3);
        stepper.touchUp(0, at);
        stepper.step(2);
    }
    std::string saveTo;
    std::unique_ptr<eng::HeadlessSurface> surface;
};

TEST_F(TeachingTest, TheChainsWaitForTheFirstShotThenTheShooterTapSwapsAndTheLessonEnds) {
    GameScene* level = openThroughScreens();
    ASSERT_NE(level, nullptr);
    Teaching* lesson = level->teaching();
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->step(), Teaching::Step::Aim);
    ASSERT_EQ(static_cast<int>(lesson->kind()), 0) << level->emitters.size();
    ASSERT_NE(lesson->hand(), nullptr);
    // Taken before any time is stepped and used twice: the chain must still be here during the
    // wait, and must have left it after the shot.
    const eng::Vec2 waiting = front(level);
    stepper.stepSeconds(0.5);
    EXPECT_EQ(caption(lesson), words(Teaching::kAimText));
    // The waits add up: the aim caption is read at 0.5 seconds, the release caption at 1.6, and
    // the chain's position at 5.6.
    stepper.stepSeconds(1.1);
    EXPECT_EQ(caption(lesson), words(Teaching::kReleaseText)) << "the hand lets go";
    stepper.stepSeconds(4.0);
    EXPECT_EQ(front(level), waiting) << "six seconds later the chain has not moved";
    EXPECT_EQ(level->playState, PlayState::Rolling);

    shoot(level);
    // The shot moves the same lesson on to its next step and does not replace it, so the pointer
    // taken above stays good for the checks that follow.
    ASSERT_EQ(level->teaching(), lesson);
    EXPECT_EQ(lesson->step(), Teaching::Step::Swap);
    EXPECT_EQ(caption(lesson), words(Teaching::kSwapText));
    EXPECT_TRUE(store->getBoolForKey(Teaching::kFirstLevelKey, false)) << "seen from the first shot on";
    stepper.stepSeconds(1.0);
    EXPECT_NE(front(level), waiting) << "the shot lets the chain roll";

    Emitter* shooter = level->emitters.front();
    {
        // The hand taps the shooter without hiding either ball the swap trades.
        eng::Node* hand = lesson->hand();
        ASSERT_TRUE(hand->isVisible());
        // The node's origin and its far corner, both taken to world space, give the box the hand
        // covers. Two corners are enough only while the hand is not rotated.
        const eng::Vec2 low = hand->convertToWorldSpace(eng::Vec2());
        const eng::Vec2 high = hand->convertToWorldSpace(eng::Vec2(hand->getContentSize().width, hand->getContentSize().height));
        const eng::Rect body(low.x, low.y, high.x - low.x, high.y - low.y);
        EXPECT_LT(body.getMinY(), shooter->getEmitterWorldPos().y) << "on the shooter";
        // The loaded ball and the next one are both tested by their centres, as these are the two
        // whose places the tap exchanges.
        for (Ball* ball : {shooter->curBall.get(), shooter->nextBall.get()}) {
            ASSERT_NE(ball, nullptr);
            EXPECT_FALSE(body.containsPoint(worldOf(ball))) << "covers the ball of colour " << ball->getType();
        }
    }
    // The colour is noted before the tap; -1 stands for an empty shooter, so that any ball loaded
    // later counts as different.
    const int before = shooter->curBall ? shooter->curBall->getType() : -1;
    stepper.tap(shooter->getEmitterWorldPos());
    stepper.step(3);
    EXPECT_EQ(lesson->step(), Teaching::Step::Done);
    EXPECT_EQ(caption(lesson), words(Teaching::kGoText));
    // The lesson is already at its last step three frames after the tap, but the colour is read
    // only after this wait, which gives the swap time to finish.
    stepper.stepSeconds(0.6);
    if (shooter->curBall) EXPECT_NE(shooter->curBall->getType(), before) << "the tap swapped";
    stepper.stepSeconds(2.0);
    // The last caption is gone 2.6 seconds after those three frames, so lesson must not be used
    // from here on.
    EXPECT_EQ(level->teaching(), nullptr) << "the lesson is over";
}

TEST_F(TeachingTest, IsShownOncePerProfile) {
    // Set before the level is opened, because the lesson is already up when openThroughScreens
    // returns.
    store->setBoolForKey(Teaching::kFirstLevelKey, true);
    GameScene* level = openThroughScreens();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->teaching(), nullptr);
    const eng::Vec2 at = front(level);
    stepper.stepSeconds(1.0);
    EXPECT_NE(front(level), at) << "the chain rolls at once";
}

TEST_F(TeachingTest, ATapOnSkipEndsItAtOnceWithoutAShot) {
    GameScene* level = openThroughScreens();
    ASSERT_NE(level, nullptr);
    Teaching* lesson = level->teaching();
    ASSERT_NE(lesson, nullptr);
    Emitter* shooter = level->emitters.front();
    // The ball itself is remembered, not its colour: a swap or a reload would put another object
    // here even if the colour were the same.
    Ball* loaded = shooter->curBall.get();
    // The zero point in anchor-relative space is the word's own anchor point, so the tap follows
    // the word wherever the layout puts it.
    const eng::Vec2 skip = lesson->skipWord()->convertToWorldSpaceAR(eng::Vec2());
    stepper.tap(skip);
    stepper.step(3);
    EXPECT_EQ(level->teaching(), nullptr);
    EXPECT_TRUE(store->getBoolForKey(Teaching::kFirstLevelKey, false));
    EXPECT_TRUE(level->shotBalls.empty()) << "the skip fired nothing";
    EXPECT_EQ(shooter->curBall.get(), loaded);
    const eng::Vec2 at = front(level);
    stepper.stepSeconds(1.0);
    EXPECT_NE(front(level), at) << "the chain rolls";
}

TEST_F(TeachingTest, ALevelOpenedDirectlyTeachesNothing) {
    // The same level id as in the tests above, with the first-level flag equally unset, so only
    // the way of opening can account for the missing lesson.
    GameScene* level = openId(1001);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    stepper.step(2);
    EXPECT_EQ(level->teaching(), nullptr);
    // A direct opening must not use the lesson up either: the flag stays unset, and a later visit
    // through the screens can still teach.
    EXPECT_FALSE(store->getBoolForKey(Teaching::kFirstLevelKey, false));
}

TEST_F(TeachingTest, TheFirstTwoShooterLevelGetsOneLineOnceAndTheChainsRollOn) {
    playtest::LevelSetup setup;
    // Two x and y pairs, 300,100 and 980,100, give the level two shooters, which the size check
    // below confirms.
    setup.emitterPos = "300|100|980|100";
    setup.paths = {"play/low.dat", "play/low.dat"};
    const int id = addLevel(setup);
    // Each visit builds the level anew over the same store, so the flag written on the first is
    // what silences the second.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "first visit" : "second visit");
        GameScene* level = openThroughScreens(id);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->emitters.size(), 2u);
        Teaching* lesson = level->teaching();
        if (visit == 1) {
            EXPECT_EQ(lesson, nullptr) << "once per profile";
            continue;
        }
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->kind(), Teaching::Kind::TwoShooters);
        EXPECT_EQ(caption(lesson), words(Teaching::kTwoText));
        EXPECT_EQ(lesson->hand(), nullptr) << "one line, no hand";
        EXPECT_FALSE(lesson->holdsChains());
        const eng::Vec2 at = front(level);
        stepper.stepSeconds(1.0);
        EXPECT_NE(front(level), at) << "the chains do not wait";
        // One second has already passed, so the line gets its full time plus that second before it
        // has to be gone.
        stepper.stepSeconds(Teaching::kLineSeconds);
        EXPECT_EQ(level->teaching(), nullptr) << "the line goes by itself";
        EXPECT_TRUE(store->getBoolForKey(Teaching::kTwoShootersKey, false));
    }
}

// A ball with an icon as the level places it: the gate always opens and one special is due.
void placeIconBall(GameScene* level) {
    // Counted from the specials already given, so the helper also works on a level that has handed
    // some out: with 2 given the count becomes 3 and one is due. The pending mark is cleared and
    // the gate raised to its full range before addEffectBall is asked, which takes chance out of
    // the placement.
    level->specialCount = level->specialsGiven + 1;
    level->specialPending = false;
    level->specialGate->setpro(level->specialGate->range);
    level->addEffectBall();
}

TEST_F(TeachingTest, TheFirstBallWithAnIconGetsOneLineOnce) {
    store->setBoolForKey(Teaching::kFirstLevelKey, true);
    // SetUp marks this lesson as seen, so it has to be cleared here, while the first-level flag
    // above is set to keep that lesson from taking its place.
    store->setBoolForKey(Teaching::kSpecialBallKey, false);
    const int id = addLevel({});
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "first visit" : "second visit");
        GameScene* level = openThroughScreens(id);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->teaching(), nullptr) << "no ball with an icon yet";
        // Asked for with no icon ball on the chains, it must show nothing and also leave the flag
        // alone, since the first visit still expects the lesson just below.
        level->lessonSpecialBall();
        EXPECT_EQ(level->teaching(), nullptr) << "nothing to teach without the ball";
        placeIconBall(level);
        // Checked on both visits, so that the second visit's null comes from the flag and not from
        // a ball that was never placed.
        ASSERT_TRUE(level->hasIconBallOnChains());
        Teaching* lesson = level->teaching();
        if (visit == 1) {
            EXPECT_EQ(lesson, nullptr) << "once per profile";
            continue;
        }
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->kind(), Teaching::Kind::SpecialBall);
        EXPECT_EQ(caption(lesson), words(Teaching::kSpecialText));
        stepper.stepSeconds(Teaching::kLineSeconds + 0.5);
        EXPECT_EQ(level->teaching(), nullptr);
    }
}

// A ball given its icon before the level takes aim, or under another lesson, is taught when the
// level takes aim or that lesson ends.
TEST_F(TeachingTest, ABallWithAnIconPlacedBeforeTheLineCanShowIsTaughtLater) {
    struct Case {
        const char* name;
        bool firstLevel;  // level 1 with its own lesson, ended by a skip
    };
    for (const Case& c : {Case{"during the roll-in", false}, Case{"under the first level's lesson", true}}) {
        SCOPED_TRACE(c.name);
        // The roll-in case marks the first lesson as seen to keep it away; the other case leaves
        // it unseen so that it is showing when the ball arrives.
        store->setBoolForKey(Teaching::kFirstLevelKey, !c.firstLevel);
        store->setBoolForKey(Teaching::kSpecialBallKey, false);
        // Opened by hand because openThroughScreens returns only after the roll-in, too late to
        // place a ball during it.
        eng::Scene* scene = screens.createLevelScene(c.firstLevel ? 1001 : addLevel({}));
        ASSERT_NE(scene, nullptr);
        director->runWithScene(scene);
        auto* level = dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
        ASSERT_NE(level, nullptr);
        if (!c.firstLevel) {
            // Stops at the first frame with a ball on the chains, giving up after 600; the two
            // assertions that follow make sure that a ball came and that the level is not yet
            // taking aim.
            for (int i = 0; i < 600 && level->getBallSize() == 0; ++i) stepper.step(1);
            ASSERT_GT(level->getBallSize(), 0);
            ASSERT_NE(level->playState, PlayState::Rolling) << "still rolling in";
            placeIconBall(level);
            ASSERT_TRUE(level->hasIconBallOnChains());
            EXPECT_EQ(level->teaching(), nullptr) << "not while the chains roll in";
        }
        ASSERT_TRUE(rollIn(level));
        stepper.step(2);
        if (c.firstLevel) {
            ASSERT_NE(level->teaching(), nullptr);
            ASSERT_EQ(level->teaching()->kind(), Teaching::Kind::FirstLevel);
            placeIconBall(level);
            ASSERT_TRUE(level->hasIconBallOnChains());
            EXPECT_EQ(level->teaching()->kind(), Teaching::Kind::FirstLevel) << "never over the first lesson";
            stepper.tap(level->teaching()->skipWord()->convertToWorldSpaceAR(eng::Vec2()));
            stepper.step(3);
        }
        // Fetched anew, since in the second case the skip has just ended the first lesson and the
        // ball's own line has followed within three frames.
        Teaching* lesson = level->teaching();
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->kind(), Teaching::Kind::SpecialBall);
        EXPECT_EQ(caption(lesson), words(Teaching::kSpecialText));
        EXPECT_TRUE(store->getBoolForKey(Teaching::kSpecialBallKey, false));
    }
}

TEST_F(TeachingTest, TheStepsInBothLanguages) {
    for (bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "zh" : "en");
        // The flag is captured by value because the table keeps the function after this statement.
        // Both passes name the same country, so only the language differs. It is set before the
        // level opens, as the lesson's words are checked right after.
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([chinese] { return chinese; },
                                                                    [] { return std::string("CN"); });
        // The shot in the first pass marks the lesson as seen, so without this the second language
        // would open with no lesson.
        store->setBoolForKey(Teaching::kFirstLevelKey, false);
        const std::string tag = chinese ? "_zh" : "_en";
        GameScene* level = openThroughScreens();
        ASSERT_NE(level, nullptr);
        Teaching* lesson = level->teaching();
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->skipWord()->getString(), words(Teaching::kSkipText));
        stepper.stepSeconds(1.0);
        keepFrame("teach_aim" + tag);
        // Brings the time to 1.7 seconds, past the 1.6 at which the first test already finds the
        // release caption; the aim picture at 1.0 comes before the change.
        stepper.stepSeconds(0.7);
        keepFrame("teach_release" + tag);
        shoot(level);
        stepper.stepSeconds(0.3);
        EXPECT_EQ(caption(lesson), words(Teaching::kSwapText));
        keepFrame("teach_swap" + tag);
        // Each caption fits the window.
        const float w = lesson->caption()->getContentSize().width * lesson->caption()->getScaleX();
        // The drawn width, scale included, may reach 1180 of the window's 1280 points.
        EXPECT_LE(w, 1280 - 100);
    }
}

// Under the pause overlay the lesson is dimmed by its veil like the rest of the level, and its hand,
// ring and caption stand still until the level goes on.
TEST_F(TeachingTest, UnderThePauseOverlayTheLessonIsVeiledAndStandsStillUntilTheLevelGoesOn) {
    GameScene* level = openThroughScreens();
    ASSERT_NE(level, nullptr);
    Teaching* lesson = level->teaching();
    ASSERT_NE(lesson, nullptr);
    eng::Node* hand = lesson->hand();
    ASSERT_NE(hand, nullptr);
    // The pixel lookups below use 1280 and 720 as fixed numbers, so another window size has to
    // stop the test here.
    ASSERT_EQ(director->getWinSize().width, 1280);
    ASSERT_EQ(director->getWinSize().height, 720);
    // The hand pressed beside the shooter, below the pause panel, about to drag.
    stepper.stepSeconds(0.3);
    const auto handAt = [hand] { return hand->convertToWorldSpace(eng::Vec2()); };

    stepper.keyDown(static_cast<int>(eng::KeyCode::P));
    stepper.step(1);
    stepper.keyUp(static_cast<int>(eng::KeyCode::P));
    stepper.step(1);
    ASSERT_TRUE(level->paused);
    eng::Node* overlay = level->getChildByName("pause");
    ASSERT_NE(overlay, nullptr);
    stepper.stepSeconds(0.3);  // the veil has faded in

    // Read only once the veil is in; from here each of the 180 paused frames must match exactly,
    // and the first that differs ends the test with its number.
    const eng::Vec2 still = handAt();
    const float scale = hand->getScale();
    const std::string said = caption(lesson);
    for (int frame = 0; frame < 180; ++frame) {
        stepper.step(1);
        ASSERT_EQ(handAt(), still) << "paused frame " << frame;
        ASSERT_EQ(hand->getScale(), scale) << "paused frame " << frame;
        ASSERT_EQ(caption(lesson), said) << "paused frame " << frame;
    }
    EXPECT_EQ(lesson->step(), Teaching::Step::Aim);

    // The same paused frame with the overlay, without it, and without the lesson: wherever the hand
    // or the skip word is drawn and no panel covers it, the pixel is the veil's dimming of it.
    if (!surface) surface = eng::HeadlessSurface::create(1280, 720);
    const eng::Image veiled = shipped::drawFrame(director, stepper, *surface, saveTo, "teach_paused");
    overlay->setVisible(false);
    const eng::Image bare = shipped::drawFrame(director, stepper, *surface, "", "");
    lesson->setVisible(false);
    const eng::Image none = shipped::drawFrame(director, stepper, *surface, "", "");
    lesson->setVisible(true);
    overlay->setVisible(true);
    // The three pictures can be compared pixel by pixel only if the hand stayed put while they
    // were drawn, so this is confirmed before any pixel is read.
    ASSERT_EQ(handAt(), still);
    eng::Rect panel;
    if (eng::ui::Widget* back = eng::ui::Helper::seekWidgetByName(overlay, "back")) {
        const eng::Vec2 low = back->convertToWorldSpace(eng::Vec2());
        const eng::Vec2 high = back->convertToWorldSpace(eng::Vec2(back->getContentSize().width, back->getContentSize().height));
        panel = eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    // The rectangle keeps zero width when the panel is not found; stopping here avoids judging
    // pixels that the panel hides.
    ASSERT_GT(panel.size.width, 0);
    // About 0.41, so a channel of 200 in the bare picture should read about 82 under the veil; the
    // comparison below allows 4 either way for rounding.
    const float keep = 1 - 150 / 255.0f;  // what the pause veil lets through
    const auto same = [](eng::Color4B a, eng::Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    int checked = 0;
    for (eng::Node* part : {hand, static_cast<eng::Node*>(lesson->skipWord())}) {
        const eng::Size size = part->getContentSize();
        // Seven by seven inner points, at eighths of the width and height, leave out the edges: 49
        // for each part and 98 in all.
        for (int i = 1; i < 8; ++i)
            for (int j = 1; j < 8; ++j) {
                const eng::Vec2 at = part->convertToWorldSpace(eng::Vec2(size.width * i / 8, size.height * j / 8));
                if (panel.containsPoint(at)) continue;
                // World y grows upwards and image rows grow downwards, so a point at y 100 is read
                // from row 619.
                const int x = static_cast<int>(at.x), y = 719 - static_cast<int>(at.y);
                ASSERT_TRUE(x >= 0 && x < 1280 && y >= 0 && y < 720) << at.x << "," << at.y;
                const eng::Color4B a = veiled.at(x, y), b = bare.at(x, y);
                // Equal pixels with and without the lesson mean that the part is transparent at
                // this point, so there is nothing of it to compare with the veil.
                if (same(b, none.at(x, y))) continue;  // the lesson draws nothing here
                ++checked;
                for (auto [got, under] : {std::pair{a.r, b.r}, std::pair{a.g, b.g}, std::pair{a.b, b.b}})
                    EXPECT_NEAR(got, under * keep, 4) << "at " << x << "," << y << ": drawn over the veil";
            }
    }
    // Points under the panel or on transparent parts are skipped, so this floor keeps the test
    // from passing with next to nothing compared.
    EXPECT_GE(checked, 20) << "too little of the lesson outside the pause panel to judge";

    // Continue: the hand takes up its drag again.
    eng::ui::Widget* go = eng::ui::Helper::seekWidgetByName(overlay, "continue");
    ASSERT_NE(go, nullptr);
    stepper.tap(go->convertToWorldSpaceAR(eng::Vec2()));
    stepper.step(3);
    ASSERT_FALSE(level->paused);
    stepper.stepSeconds(0.2);
    EXPECT_NE(handAt(), still) << "the hand moves again";
    // Going on resumes the same lesson object; it is not started again as a new one.
    EXPECT_EQ(level->teaching(), lesson);
}

}  // namespace
}  // namespace hometest
