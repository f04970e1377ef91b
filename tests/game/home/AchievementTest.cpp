// The achievements list (order of its groups, each row's look, collecting), the notice that follows
// a level's result (one after another, collected at once, never for login days) and the number
// format they share.
#include "RewardFixture.h"

#include <vector>

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/chain/GameLine.h"
#include "game/home/AchCompleteDialog.h"
#include "game/home/AchievementDialog.h"
#include "game/home/RewardEffects.h"

namespace rewardtest {
namespace {

using Achievements = RewardTest;

// Checks the achievements list and the notice against a real profile, level and scene, and pins
// the shared comma format with a plain table of cases. The tests set up progress through the
// profile, then build the list or end a level, since both are expected to reflect what the profile
// holds by then. Rows and notices are read back through widget names, and a missing text reads as
// a marker rather than crashing. Collecting goes through real taps, with frames stepped before and
// after so that panels can move in and out. Gold is compared with the amount held just before the
// tap.
std::string textOf(eng::Node* row, const char* name) {
    eng::Node* node = row ? eng::ui::Helper::seekWidgetByName(row, name) : nullptr;
    auto* text = dynamic_cast<eng::ui::Text*>(node);
    return text ? text->getString() : "<none>";
}

// A null row or a missing child counts as not shown. An expected true therefore also proves that
// the name exists, while an expected false does not.
bool shown(eng::Node* row, const char* name) {
    eng::Node* node = row ? row->getChildByName(name) : nullptr;
    return node && node->isVisible();
}

// Ends a level without playing it. The lines get state 8 before the call, so the win handling
// already finds them finished.
void winNow(GameScene* level) {
    for (GameLine* line : level->lines) line->state = 8;
    level->notifyWinEndState();
}

// The counterpart of winNow for a lost level: state 7 on the lines first, then the fail handling.
void failNow(GameScene* level) {
    for (GameLine* line : level->lines) line->state = 7;
    level->notifyFailEndState();
}

TEST(FormatWithCommas, GroupsOfThreeFromTheRight) {
    // The pair 999 and 1000 marks where the first comma appears. The pair -999 and -1234 shows
    // that the minus sign does not count as a digit, so no comma may follow it directly.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1,000"},         {1500, "1,500"},
        {100000, "100,000"}, {1000000, "1,000,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
        {-999, "-999"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(formatWithCommas(n), text) << n;
}

TEST_F(Achievements, ListPutsCompleteRowsFirstThenInProgressThenCollected) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        // Only the two ends are compared, so a case need not spell out all 17 ids.
        std::vector<int> front, back;  // ids expected at the start and at the end of the list
    };
    // Within a group the ids rise. Once 15 is collected it leaves its place between 14 and 16 and
    // goes to the very end, which gives 14, 16, 17, 15.
    const Case cases[] = {
        {"nothing done", [] {}, {1, 2, 3, 4, 5}, {14, 15, 16, 17}},
        {"one collected, none waiting",
         [] {
             // A best combo of 5 completes 15, and the next call marks it as collected, so no row
             // is left waiting.
             player()->setMaxComboTimes(5);
             player()->setRewardReceive(15);
         },
         {1, 2, 3}, {14, 16, 17, 15}},
        {"one complete and one collected",
         [] {
             // 12,000 points pass the 10,000 that 11 asks for but not the 100,000 of 12, so
             // exactly one score goal moves to the front.
             player()->addTotalScore(12000);  // 11 complete
             player()->setMaxComboTimes(5);
             player()->setRewardReceive(15);
         },
         {11, 1, 2}, {14, 16, 17, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The services hold a bare pointer to the store, so the profile is taken out of use before
        // the store beneath it is replaced.
        PlayerInfo::setInstance(nullptr);
        // The file is named after the case, so progress saved by an earlier case cannot leak into
        // this one. Two cases must not share the same words.
        store = std::make_unique<eng::KeyValueStore>((std::filesystem::path(dir.path()) / (std::string(c.what) + ".db")).string());
        PlayerInfo::Services services;
        services.store = store.get();
        services.levels = swCsvMgr::getInstance()->GetCsvLevel();
        PlayerInfo::setInstance(new PlayerInfo(services));
        c.setup();
        eng::Scene* scene = bareScene();
        AchievementDialog* list = AchievementDialog::create();
        ASSERT_NE(list, nullptr);
        scene->addChild(list);
        const std::vector<int> ids = list->rowIds();
        // The size is asserted first because the iterator sums below would run outside a shorter
        // list.
        ASSERT_EQ(ids.size(), 17u);
        EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + c.front.size()), c.front);
        EXPECT_EQ(std::vector<int>(ids.end() - c.back.size(), ids.end()), c.back);
        // The list leaves the scene before the next turn swaps the profile and the store.
        list->removeFromParent();
    }
}

TEST_F(Achievements, EachRowShowsItsStateProgressAndReward) {
    // One total feeds both score goals, which gives a complete row and a partly filled one from a
    // single call.
    player()->addTotalScore(12345);   // 11 complete, 12 at 12,345 of 100,000
    player()->setMaxComboTimes(5);    // 15 complete
    player()->setRewardReceive(15);
    eng::Scene* scene = bareScene();
    AchievementDialog* list = AchievementDialog::create();
    scene->addChild(list);

    eng::ui::Widget* complete = list->rowOf(11);
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(shown(complete, "btn_oprate"));
    EXPECT_TRUE(shown(complete, "Image_4"));
    EXPECT_FALSE(shown(complete, "gou"));
    // The figure stops at the goal: the total is 12,345, yet the row reads 10,000 of 10,000.
    EXPECT_EQ(textOf(complete, "value"), "10,000/10,000");
    EXPECT_EQ(textOf(complete, "money"), "100");
    EXPECT_EQ(textOf(complete, "des"), "Score 10,000 points in total");

    eng::ui::Widget* going = list->rowOf(12);
    ASSERT_NE(going, nullptr);
    EXPECT_FALSE(shown(going, "btn_oprate"));
    EXPECT_TRUE(shown(going, "Image_4"));
    EXPECT_EQ(textOf(going, "value"), "12,345/100,000");
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(eng::ui::Helper::seekWidgetByName(going, "pro"));
    ASSERT_NE(bar, nullptr);
    // 12,345 of 100,000 is 12.345 percent. The tolerance leaves room for float rounding but would
    // catch a percentage cut to a whole 12.
    EXPECT_NEAR(bar->getPercent(), 12.345f, 0.01f);
    // With no button to share the space, the reward stands at half the row's height.
    EXPECT_FLOAT_EQ(going->getChildByName("Image_4")->getPositionY(), going->getContentSize().height / 2);

    eng::ui::Widget* collected = list->rowOf(15);
    ASSERT_NE(collected, nullptr);
    EXPECT_TRUE(shown(collected, "gou"));
    EXPECT_FALSE(shown(collected, "Image_10"));
    EXPECT_FALSE(shown(collected, "Image_4"));
    // The title of a collected row sits 25 points lower than in a row still in progress, which
    // serves here as the reference.
    EXPECT_FLOAT_EQ(collected->getChildByName("title")->getPositionY(), going->getChildByName("title")->getPositionY() - 25);
}

// The progress figures stand on the row's cream, in the row's ink, at a size that reads: right of
// the bar and clear of the reward, up to the widest figure a goal can show.
TEST_F(Achievements, EveryProgressFigureReadsBesideItsBar) {
    // One point short of the goal keeps 14 in progress and gives seven digits on both sides of the
    // slash.
    player()->addTotalScore(1999999);  // 11 to 13 complete, 14 at 1,999,999 of 2,000,000
    eng::Scene* scene = bareScene();
    AchievementDialog* list = AchievementDialog::create();
    ASSERT_NE(list, nullptr);
    scene->addChild(list);
    stepper.step(20);  // the panel has grown in
    frame("ach_list_figures");
    // Carries a node's own rectangle into world space, so that nodes with different parents and
    // scales can be compared edge by edge.
    const auto box = [](eng::Node* n) {
        return n->getNodeToWorldTransform().applyToRect(eng::Rect(eng::Vec2(), n->getContentSize()));
    };
    EXPECT_EQ(textOf(list->rowOf(14), "value"), "1,999,999/2,000,000");
    int checked = 0;
    for (int id : list->rowIds()) {
        SCOPED_TRACE(id);
        eng::ui::Widget* row = list->rowOf(id);
        ASSERT_NE(row, nullptr);
        // Rows without Image_10 have no bar to measure against. The count after the loop keeps
        // this skip from hiding a failure.
        if (!shown(row, "Image_10")) continue;
        auto* value = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(row, "value"));
        ASSERT_NE(value, nullptr);
        // The size that reaches the screen is the font size times the scale: a font of 32 at scale
        // 0.5 just meets the limit of 16.
        EXPECT_GE(value->getStyle().fontSize * value->getScaleX(), 16.0f);
        const eng::Color3B ink = value->getColor();
        // These are the usual weights for perceived brightness, with green counting most. Black
        // gives 0 and white 255, so a limit of 110 demands a clearly dark colour.
        EXPECT_LT(0.299f * ink.r + 0.587f * ink.g + 0.114f * ink.b, 110.0f) << "dark ink on the cream row";
        const eng::Rect figures = box(value);
        EXPECT_GE(figures.getMinX(), box(row->getChildByName("Image_10")).getMaxX()) << "right of the bar";
        EXPECT_LE(figures.getMaxX(), box(row->getChildByName("Image_4")).getMinX()) << "clear of the reward";
        EXPECT_LE(figures.getMaxX(), box(row).getMaxX());
        ++checked;
    }
    // Without this floor, renaming Image_10 would skip the rows and let the test pass with nothing
    // measured.
    EXPECT_GE(checked, 14) << "every goal not collected shows its figures";
}

TEST_F(Achievements, CollectingFromTheListPaysOnceAndTheRowKeepsItsPlace) {
    player()->setMaxComboTimes(5);
    eng::Scene* scene = bareScene();
    AchievementDialog* list = AchievementDialog::create();
    scene->addChild(list);
    // The panel grows in first, so the tap lands where the button comes to rest.
    stepper.step(20);
    // The order is kept from before the tap, with 15 in front as the one complete row, to compare
    // with the order after it.
    const std::vector<int> before = list->rowIds();
    ASSERT_EQ(before.front(), 15);
    const int gold = player()->getMoney();
    eng::ui::Widget* row = list->rowOf(15);
    tapWidget(row, "btn_oprate");
    EXPECT_EQ(player()->getMoney(), gold + 100);
    EXPECT_TRUE(player()->getRewardReceive(15));
    EXPECT_EQ(audio.effectPlayCount("Sound/collar_gold.mp3"), 1);
    EXPECT_FALSE(shown(row, "btn_oprate"));
    EXPECT_FALSE(shown(row, "Image_4"));
    EXPECT_TRUE(shown(row, "gou"));
    EXPECT_EQ(list->rowIds(), before) << "the list is not sorted again while open";
    stepper.step(30);
    EXPECT_FLOAT_EQ(row->getChildByName("gou")->getScaleX(), 1.0f);
    // The hidden button takes no touch, and a second release pays nothing either.
    list->btnReceiveTouch(row->getChildByName("btn_oprate"), eng::ui::Widget::TouchEventType::ENDED);
    // The handler was called directly, past the hidden button, so this shows that the handler
    // itself refuses to pay twice.
    EXPECT_EQ(player()->getMoney(), gold + 100);
}

TEST_F(Achievements, TheDimmedAreaClosesTheListAndThePanelDoesNot) {
    eng::Scene* scene = bareScene();
    AchievementDialog* list = AchievementDialog::create();
    scene->addChild(list);
    stepper.step(20);
    // This is the middle of the 1280 by 720 window. The 40 steps after it are as many as the
    // closing tap gets below, so a list that wrongly began to close would be gone by then.
    stepper.tap(eng::Vec2(640, 360));  // on the panel
    stepper.step(40);
    EXPECT_NE(child("AchievementDialog"), nullptr);
    stepper.tap(eng::Vec2(40, 40));  // beside it
    stepper.step(40);
    EXPECT_EQ(child("AchievementDialog"), nullptr);
}

TEST_F(Achievements, TwoGoalsOfOneLevelGiveTwoNoticesOneAfterTheOther) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // The combo goes straight into the profile, while the score is left on the level, so the win
    // has to carry it into the total.
    player()->setMaxComboTimes(5);  // a combo of 5 in this level
    level->score = 12000;           // and a total score past 10,000
    winNow(level);
    auto* first = dynamic_cast<AchCompleteDialog*>(child("AchCompleteDialog"));
    ASSERT_NE(first, nullptr);
    // The combo goal comes before the score goal although 11 is the lower id.
    EXPECT_EQ(first->getId(), 15);
    stepper.step(60);
    int notices = 0;
    // The comparison adds 1 for a match and 0 otherwise. The 60 steps before it give a second
    // notice time to appear if it did not wait its turn.
    for (eng::Node* n : running()->getChildren()) notices += n->getName() == "AchCompleteDialog";
    EXPECT_EQ(notices, 1) << "one notice at a time";

    const int gold = player()->getMoney();
    tapWidget(first->layoutRoot(), "btn_get");
    EXPECT_EQ(player()->getMoney(), gold + 100);
    EXPECT_TRUE(player()->getRewardReceive(15));
    // Both notices share a name, so the id is what tells the next one from the first while that
    // one is still leaving.
    ASSERT_TRUE(stepper.stepUntil([&] {
        auto* next = dynamic_cast<AchCompleteDialog*>(child("AchCompleteDialog"));
        return next && next->getId() == 11;
    }, 60));
    auto* second = dynamic_cast<AchCompleteDialog*>(child("AchCompleteDialog"));
    EXPECT_EQ(second->getLocalZOrder(), 101);
    stepper.step(60);
    tapWidget(second->layoutRoot(), "btn_get");
    tapWidget(second->layoutRoot(), "btn_get");  // a second tap while it fades pays nothing
    // 100 for goal 15 and 100 for goal 11. If the extra tap paid as well, the sum would be 300.
    EXPECT_EQ(player()->getMoney(), gold + 200);
    stepper.step(60);
    EXPECT_EQ(child("AchCompleteDialog"), nullptr);
    EXPECT_EQ(player()->getFirstNeedTip(), 0);
    EXPECT_NE(child("WinDialog"), nullptr) << "the win dialog stays beneath";
}

TEST_F(Achievements, TheNoticesWordsAreLaidOutWhileItIsStillAboveTheWindow) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    player()->setMaxComboTimes(5);  // the combo goal: "Make a combo of 5" and 100 gold, say
    winNow(level);
    auto* notice = dynamic_cast<AchCompleteDialog*>(child("AchCompleteDialog"));
    ASSERT_NE(notice, nullptr);
    eng::Node* back = eng::ui::Helper::seekWidgetByName(notice->layoutRoot(), "back");
    ASSERT_NE(back, nullptr);
    const float top = director->getWinSize().height;
    // The banner's lowest point in the window.
    auto bottom = [&] { return back->convertToWorldSpace(eng::Vec2(0, 0)).y; };
    // How much of the banner the window shows, frame by frame, until its words are laid out.
    std::vector<float> shown;
    // The limit of 10 frames ends the loop for a notice that never finishes, and the assertion
    // after the loop then reports it.
    while (!notice->areWordsLaidOut() && shown.size() < 10) {
        // Taken before the step, so it describes the frame in which the words were still missing.
        // With the window's top at 720 and the banner's bottom at 700 it is 20; a value of zero or
        // less means the banner is still wholly outside.
        shown.push_back(top - bottom());
        stepper.step(1);
    }
    EXPECT_LE(shown.size(), std::size_t(AchCompleteDialog::kWordSteps + 1)) << "one piece a frame";
    ASSERT_TRUE(notice->areWordsLaidOut());
    // Each word's lowest point above the banner's, as it stands now that they are drawn.
    for (const char* name : {"des", "money"}) {
        auto* word = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(notice->layoutRoot(), name));
        ASSERT_NE(word, nullptr) << name;
        // The word's height within the banner. If the window shows the lowest 20 points and the
        // word starts 30 up, the word is still 10 points outside.
        const float above = word->convertToWorldSpace(eng::Vec2(0, 0)).y - bottom();
        ASSERT_GT(above, 0) << name;
        for (std::size_t f = 0; f < shown.size(); ++f)
            EXPECT_LT(shown[f], above) << name << " was in the window, unwritten, in frame " << f;
    }
    // The expected texts come from the tables by the notice's own id, so changing a reward or a
    // title there does not break the test.
    const csvAchievement_s* record = swCsvMgr::getInstance()->GetCsvAchievement()->GetByID(notice->getId());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(textOf(notice->layoutRoot(), "money"), std::to_string(record->rewardMoney));
    const std::string line = textOf(notice->layoutRoot(), "des");
    // The title only has to occur somewhere in the line, which leaves room for other words around
    // it.
    EXPECT_NE(line.find(swCsvMgr::getInstance()->GetCsvLanguage()->getByID(record->titleTextId)), std::string::npos)
        << line;
    stepper.step(60);
    EXPECT_LT(bottom(), top) << "the banner came down";
}

TEST_F(Achievements, CollectedNoticeMovesTheRowToTheCollectedGroup) {
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    player()->setMaxComboTimes(5);
    // The combo goal is complete in the profile already, so a lost level is enough to bring its
    // notice.
    failNow(level);
    ASSERT_NE(child("GameOverLayer"), nullptr);
    auto* notice = dynamic_cast<AchCompleteDialog*>(child("AchCompleteDialog"));
    ASSERT_NE(notice, nullptr) << "a fail brings the notice too";
    stepper.step(60);
    tapWidget(notice->layoutRoot(), "btn_get");
    stepper.step(60);
    // The list is built after the collecting because it sorts its rows when it opens, not while it
    // is open.
    AchievementDialog* list = AchievementDialog::create();
    running()->addChild(list);
    EXPECT_EQ(list->rowIds().back(), 15);
    EXPECT_TRUE(shown(list->rowOf(15), "gou"));
}

TEST_F(Achievements, LoginDaysNeverGetANoticeAndWaitInTheList) {
    player()->addLoginDay(3);  // achievement 1 complete
    GameScene* level = open({});
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(rollIn(level));
    // 100 points stay far below the first score goal of 10,000, so no other achievement can bring
    // a notice and blur the result.
    level->score = 100;
    winNow(level);
    ASSERT_NE(child("WinDialog"), nullptr);
    EXPECT_EQ(child("AchCompleteDialog"), nullptr);
    // The tip mark of 1 stays unset after the win, so the silence does not come from the goal
    // being marked as already announced.
    EXPECT_FALSE(player()->getRewardTip(1));
    AchievementDialog* list = AchievementDialog::create();
    running()->addChild(list);
    EXPECT_EQ(list->rowIds().front(), 1);
    EXPECT_TRUE(shown(list->rowOf(1), "btn_oprate"));
}

}  // namespace
}  // namespace rewardtest
