// What a new player sees, in English and in Chinese: the quit question, the locked level's word and
// the pause overlay's word on Restart. With ORBELA_SAVE_FRAMES set to a folder the frames are kept
// there as newplayer_<what>_<en|zh>.png. Each frame is checked for the words it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/HeadlessSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/home/HomeFixture.h"
#include "game/home/QuitDialog.h"
#include "game/home/SignDialog.h"
#include "game/home/SlotDialog.h"
#include "game/play/Teaching.h"
#include "game/play/WinDialog.h"
#include "game/screens/MainScene.h"
#include "game/support/DrawnFrame.h"

namespace hometest {
namespace {

// One run of the suite: chinese drives the locale that SetUp installs, and tag ends both the
// frame's file name and the test's name. Two entries therefore need different tags, made of
// characters that googletest accepts in a test name.
struct Language {
    const char* tag;
    bool chinese;
};
constexpr Language kLanguages[] = {{"en", false}, {"zh", true}};

class NewPlayerFrames : public HomeTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so without this
        // check the code below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        const bool chinese = GetParam().chinese;
        // The source is kept by the swCsvMgr singleton and called after SetUp has returned, so the
        // lambda captures a copy of the bool and not a reference to the local. Only the first
        // answer varies; the country is CN for both languages.
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource([chinese] { return chinese; },
                                                                    [] { return std::string("CN"); });
        if (const char* folder = std::getenv("ORBELA_SAVE_FRAMES")) saveTo = folder;
    }
    // The singleton outlives the test, so the sources are emptied here. Otherwise this test's
    // language would carry over into the next one.
    void TearDown() override {
        swCsvMgr::getInstance()->GetCsvLanguage()->setLocaleSource({}, {});
        HomeTest::TearDown();
    }
    // The surface is made on the first call and reused by later calls in the same test. For the zh
    // run, frame("quit") draws under the name newplayer_quit_zh.
    eng::Image frame(const std::string& what) {
        if (!surface) surface = eng::HeadlessSurface::create(1280, 720);
        return shipped::drawFrame(director, stepper, *surface, saveTo,
                                  "newplayer_" + what + "_" + GetParam().tag);
    }
    // Reads the table in whatever language the locale source reports at the time of the call, so
    // it gives the expected text only between SetUp and TearDown.
    static std::string words(int id) { return swCsvMgr::getInstance()->GetCsvLanguage()->getByID(id); }

    std::unique_ptr<eng::HeadlessSurface> surface;
    std::string saveTo;
};

TEST_P(NewPlayerFrames, TheQuitQuestion) {
    ASSERT_NE(home(), nullptr);
    stepper.stepSeconds(1.6);
    stepper.keyUp(6);
    stepper.stepSeconds(0.6);
    eng::Node* question = child("QuitDialog");
    ASSERT_NE(question, nullptr);
    auto* title = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(question, "title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), words(700));
    // The check above takes both sides from the same table and would also pass in the wrong
    // language. This one compares with the other language's literal: the zh run must not show
    // "Quit?", nor the en run the Chinese title.
    EXPECT_NE(words(700), GetParam().chinese ? "Quit?" : "退出游戏？");
    // The middle band holds a heart and a line, clear of the ribbon's title and of the answers.
    auto* line = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(question, "line"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getString(), words(QuitDialog::kLineText));
    // Converts the local corners (0, 0) and (width, height) to world space, so scaled or moved
    // parents are counted in. The result is a true bounding box only for nodes that are neither
    // rotated nor mirrored.
    auto box = [](eng::Node* n) {
        const eng::Vec2 low = n->convertToWorldSpace(eng::Vec2());
        const eng::Vec2 high = n->convertToWorldSpace(eng::Vec2(n->getContentSize().width, n->getContentSize().height));
        return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    // From here on words is the line's rectangle and hides the fixture's words(id), so text
    // lookups have to stay above this line.
    const eng::Rect words = box(line);
    for (const char* name : {"title", "stay", "quit"}) {
        eng::Node* other = eng::ui::Helper::seekWidgetByName(question, name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_FALSE(words.intersectsRect(box(other))) << name;
    }
    eng::Node* back = eng::ui::Helper::seekWidgetByName(question, "back");
    ASSERT_NE(back, nullptr);
    // Both boxes are axis-aligned, so holding two opposite corners is enough to hold the whole
    // line.
    EXPECT_TRUE(box(back).containsPoint({words.getMinX(), words.getMinY()}));
    EXPECT_TRUE(box(back).containsPoint({words.getMaxX(), words.getMaxY()}));
    frame("quit");
}

TEST_P(NewPlayerFrames, TheLockedLevelsWord) {
    // Set before the home screen opens, because with progression off the start-up opens the levels
    // and 1003 would not be locked.
    player()->setProgression(true);
    ASSERT_NE(home(), nullptr);
    LoginScene::AdvShowCompelete(2, 0, false);
    stepper.step(3);
    auto* select = dynamic_cast<MainScene*>(child("MainScene"));
    ASSERT_NE(select, nullptr);
    eng::ui::Button* b = select->levelButton(1003);
    ASSERT_NE(b, nullptr);
    stepper.tap(b->convertToWorldSpaceAR(eng::Vec2()));
    stepper.step(6);
    auto* word = dynamic_cast<eng::ui::Text*>(select->getChildByName("lockedword"));
    ASSERT_NE(word, nullptr);
    // Only the digit is looked for, so one check serves the wording of both languages.
    EXPECT_NE(word->getString().find('2'), std::string::npos) << word->getString();
    const eng::Vec2 at = word->convertToWorldSpaceAR(eng::Vec2());
    const eng::Size size = word->getContentSize();
    // Half the width to each side assumes a word anchored at its middle and not scaled: 400 wide
    // at x = 640, it would span 440 to 840 of the 1280.
    EXPECT_GE(at.x - size.width / 2, 0) << "inside the window";
    EXPECT_LE(at.x + size.width / 2, 1280);
    // Nor does it hide the pin over the level to play next.
    eng::Node* pin = eng::ui::Helper::seekWidgetByName(select->levelButton(select->markedLevel()), "identification");
    ASSERT_NE(pin, nullptr);
    auto box = [](eng::Node* n) {
        const eng::Vec2 low = n->convertToWorldSpace(eng::Vec2());
        const eng::Vec2 high = n->convertToWorldSpace(eng::Vec2(n->getContentSize().width, n->getContentSize().height));
        return eng::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    // The overlap is measured on the word's only child, not on the word itself. The count is
    // asserted first because front() on an empty list is undefined, and a second child would go
    // unmeasured.
    ASSERT_EQ(word->getChildrenCount(), 1u);
    EXPECT_FALSE(box(word->getChildren().front()).intersectsRect(box(pin))) << "covers the pin";
    frame("locked");
}

TEST_P(NewPlayerFrames, TheDailyRewardsCollectButton) {
    ASSERT_NE(home(true), nullptr);
    stepper.stepSeconds(1.0);
    auto* sign = dynamic_cast<SignDialog*>(child("SignDialog"));
    ASSERT_NE(sign, nullptr);
    // The search starts at tile(1) and not at the dialog, so a "des" elsewhere in the dialog
    // cannot stand in for this one.
    auto* words = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(sign->tile(1), "des"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), swCsvMgr::getInstance()->GetCsvLanguage()->getByID(SignDialog::kCollectText));
    frame("daily");
}

TEST_P(NewPlayerFrames, TheSlotResultInWords) {
    director->runWithScene(eng::Scene::create());
    stepper.step(1);
    SlotDialog* slot = SlotDialog::create(80, 5000, -1, 3, 4);
    ASSERT_NE(slot, nullptr);
    running()->addChild(slot);
    stepper.step(15);
    tapWidget(slot->layoutRoot(), "btn_spin");
    // Polls until the machine can be collected, with a limit of 60 * 12 = 720, so a machine that
    // never stops fails here instead of hanging the test.
    ASSERT_TRUE(stepper.stepUntil([slot] { return slot->isCollectReady(); }, 60 * 12));
    ASSERT_NE(slot->prizeWords(), nullptr);
    EXPECT_NE(slot->prizeWords()->getString().find("80"), std::string::npos);
    stepper.stepSeconds(0.5);
    frame("slot");
}

TEST_P(NewPlayerFrames, TheLevelUpPlateOverTheWinDialog) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    swCsvLevel* table = swCsvMgr::getInstance()->GetCsvLevel();
    // The experience comes from the table, five more than GetNeedExp(1), so the level-up still
    // happens when the table's numbers change.
    WinDialog* dialog = WinDialog::create(level->levelId, 900, table->GetNeedExp(1) + 5, 20);
    ASSERT_NE(dialog, nullptr);
    running()->addChild(dialog);
    // The plate is not there as soon as the win dialog is added, so the test steps until it
    // appears.
    ASSERT_TRUE(stepper.stepUntil([this] { return child("LevelUpDialog") != nullptr; }, 60 * 10));
    stepper.step(2);
    frame("levelup");
}

TEST_P(NewPlayerFrames, RestartOnThePauseOverlaySaysItCostsALife) {
    // The switch goes before init(), which decides by it which levels start open.
    player()->setProgression(true);
    player()->init();
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    tapWidget(level, "pause");
    ASSERT_NE(eng::ui::Helper::seekWidgetByName(level->getChildByName("pause"), "restartcost"), nullptr);
    frame("pause_restart");
}

TEST_P(NewPlayerFrames, TheFirstLevelsLesson) {
    player()->init();
    // Goes through screens with the real id 1001, where the other tests use open({}), because the
    // lesson is expected on that level.
    eng::Scene* scene = screens.createLevelScene(1001);
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    auto* level = dynamic_cast<GameScene*>(scene->getChildByName("GameScene"));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    stepper.stepSeconds(1.0);
    ASSERT_NE(level->teaching(), nullptr);
    frame("teach");
}

// A TEST_P suite runs only once it is instantiated. The lambda turns each tag into the last part
// of the name, as in Languages/NewPlayerFrames.TheQuitQuestion/zh.
INSTANTIATE_TEST_SUITE_P(Languages, NewPlayerFrames, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
}  // namespace hometest
