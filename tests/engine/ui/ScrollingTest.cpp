/*
 * Drives a list view and a page view through simulated touches and direct calls, then reads back
 * where the inner container ended up. The fixtures build the widget and add it to the scene; a
 * test queues touches on the stepper and runs frames so that they take effect. Offsets are zero or
 * negative: the list's y goes from view height minus content height at the top to 0 at the bottom,
 * and the pages' x is minus the page index times the page width. Motion continues after a release,
 * so tests step further before checking where it came to rest.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::Layout;
using eng::ui::ListView;
using eng::ui::PageView;
using eng::ui::ScrollView;
using eng::ui::Widget;

Layout* box(float w, float h, const std::string& name = "") {
    Layout* l = Layout::create();
    l->setContentSize({w, h});
    l->setName(name);
    return l;
}

// A 300 x 200 vertical list at (100, 100) with ten 50-high rows and a margin of 10: 590 tall inside.
class ListViewTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        list = ListView::create();
        list->setContentSize({300, 200});
        list->setPosition(100, 100);
        list->setItemsMargin(10);
        for (int i = 0; i < 10; ++i) list->pushBackCustomItem(box(200, 50, "row" + std::to_string(i)));
        scene->addChild(list);
    }
    ListView* list = nullptr;
};

TEST_F(ListViewTest, ItemsRunTopDownCentredWithTheMargin) {
    ASSERT_EQ(list->getItems().size(), 10u);
    // Ten rows of 50 and nine gaps of 10 make 590. Positions are lower left corners: row 0 is at
    // 590 - 50 = 540, row 1 is 60 lower at 480, and x is (300 - 200) / 2 = 50.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 590));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 540));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 480));
    EXPECT_EQ(list->getItem(9)->getPosition(), Vec2(50, 0));
    EXPECT_EQ(list->getIndex(list->getItem(3)), 3);
    // The top of the list shows first.
    EXPECT_EQ(list->getInnerContainerPosition().y, 200 - 590);
}

TEST_F(ListViewTest, JumpToPercentVerticalGoesFromTopToBottom) {
    struct Case { float percent, y; };
    // The travel is 590 - 200 = 390, so 50 percent gives -390 + 195 = -195. Percentages outside
    // 0..100 are clamped to the nearer end.
    for (Case c : {Case{0, -390}, Case{50, -195}, Case{100, 0}, Case{-20, -390}, Case{180, 0}}) {
        list->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, c.y) << c.percent;
    }
    // This list is never added to the scene, so jumping has to work without a parent. Four 50-wide
    // boxes with no margin make 200 in a view of 100: half of the 100 left over is -50.
    ListView* row = ListView::create();
    row->setDirection(ScrollView::Direction::HORIZONTAL);
    row->setContentSize({100, 50});
    for (int i = 0; i < 4; ++i) row->pushBackCustomItem(box(50, 50));
    row->jumpToPercentHorizontal(50);
    EXPECT_FLOAT_EQ(row->getInnerContainerPosition().x, -50);
    EXPECT_EQ(row->getItem(3)->getPosition(), Vec2(150, 0));
}

TEST_F(ListViewTest, DraggingOverAButtonScrollsAndCancelsTheButton) {
    Button* b = Button::create();
    // Turned off so that the size set next holds for a button that has no pictures.
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize({200, 50});
    std::vector<Widget::TouchEventType> events;
    b->addTouchEventListener([&](eng::Ref*, Widget::TouchEventType t) { events.push_back(t); });
    list->insertCustomItem(b, 0);
    // The button is the top row: world y 250..300 in a list showing 100..300.
    float y0 = list->getInnerContainerPosition().y;
    stepper.touchDown(0, {250, 260});
    stepper.step();
    // Six moves of 5 take the finger from 260 to 290, still within the button's original 250..300.
    // The cancel therefore comes from the list taking over the drag, not from the finger leaving
    // the button.
    for (int i = 1; i <= 6; ++i) {
        stepper.touchMove(0, {250, 260.0f + 5 * i});
        stepper.step();
    }
    stepper.touchUp(0, {250, 290});
    stepper.step();
    EXPECT_EQ(events.front(), Widget::TouchEventType::BEGAN);
    EXPECT_EQ(events.back(), Widget::TouchEventType::CANCELED);
    // The finger travels 30; asking for more than 20 leaves some slack.
    EXPECT_GT(list->getInnerContainerPosition().y, y0 + 20);
}

TEST_F(ListViewTest, AFlingCarriesOnAfterReleaseAndStopsAtTheEnd) {
    stepper.touchDown(0, {250, 150});
    stepper.step();
    // The finger moves 20 in each frame right up to the release, so the list is still moving fast
    // when it is let go.
    for (int i = 1; i <= 4; ++i) {
        stepper.touchMove(0, {250, 150.0f + 20 * i});
        stepper.step();
    }
    stepper.touchUp(0, {250, 230});
    stepper.step();
    float released = list->getInnerContainerPosition().y;
    stepper.step(5);
    EXPECT_GT(list->getInnerContainerPosition().y, released);
    // Long enough for the fling to die out. A y above 0 would mean the list rested beyond its
    // bottom end.
    stepper.step(600);
    EXPECT_FALSE(list->isScrolling());
    EXPECT_LE(list->getInnerContainerPosition().y, 0.0f);

    // A slow drag that rests before release does not fling.
    list->jumpToTop();
    stepper.touchDown(0, {250, 150});
    stepper.touchMove(0, {250, 170});
    stepper.step();
    // Twenty frames with the finger down but still, so the earlier move of 20 no longer counts as
    // speed at release.
    stepper.step(20);
    stepper.touchUp(0, {250, 170});
    stepper.step();
    float rested = list->getInnerContainerPosition().y;
    stepper.step(10);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, rested);
}

TEST_F(ListViewTest, RemovingItemsRelaysTheRest) {
    list->removeItem(0);
    EXPECT_EQ(list->getItems().size(), 9u);
    EXPECT_EQ(list->getItem(0)->getName(), "row1");
    // Nine rows are 9 x 50 + 8 x 10 = 530 tall, which puts the new first row at 530 - 50 = 480.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 480));
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    // With no items the inner container falls back to the size of the view rather than to zero.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 200));
}

// Three 400 x 300 pages at (0, 0).
class PageViewTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pages = PageView::create();
        pages->setContentSize({400, 300});
        for (int i = 0; i < 3; ++i) pages->addPage(box(400, 300, "page" + std::to_string(i)));
        // Added after the pages, so turns counts what happens from here on and nothing from
        // building the view.
        pages->addEventListener([this](eng::Ref*, PageView::EventType) { ++turns; });
        scene->addChild(pages);
    }
    // Moves the finger in five equal parts, one per frame: from 300 to 100 it passes 260, 220, 180
    // and 140. It returns one frame after the release, while the view may still be settling, so
    // the caller must step on before checking the position.
    void swipe(float fromX, float toX) {
        stepper.touchDown(0, {fromX, 150});
        stepper.step();
        for (int i = 1; i <= 5; ++i) {
            stepper.touchMove(0, {fromX + (toX - fromX) * float(i) / 5, 150});
            stepper.step();
        }
        stepper.touchUp(0, {toX, 150});
        stepper.step();
    }
    PageView* pages = nullptr;
    int turns = 0;
};

TEST_F(PageViewTest, ASwipeTurnsOnePageAndAShortOneSnapsBack) {
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(800, 0));
    // A drag of 200 to the left, half the page width, is enough to turn the page.
    swipe(300, 100);
    EXPECT_TRUE(stepper.stepUntil([&] { return !pages->isScrolling(); }, 60));
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);
    EXPECT_EQ(turns, 1);

    swipe(200, 170);  // under the turning distance
    EXPECT_TRUE(stepper.stepUntil([&] { return !pages->isScrolling(); }, 60));
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);

    swipe(100, 300);
    stepper.step(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    swipe(100, 300);  // nothing before the first page
    stepper.step(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
}

TEST_F(PageViewTest, ScrollToPageEasesOverItsTime) {
    pages->scrollToPage(2);
    stepper.step(1);
    // Negated to give the distance travelled, from 0 up to 800 for page 2.
    float early = -pages->getInnerContainerPosition().x;
    stepper.step(8);
    float mid = -pages->getInnerContainerPosition().x;
    EXPECT_GT(early, 0);
    EXPECT_GT(mid, early);
    EXPECT_LT(mid, 800);
    // Easing out: the first half covers more than half the way.
    EXPECT_GT(mid, 400);
    // Nineteen frames in all, by which time the scroll must have landed exactly on the page.
    stepper.step(10);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -800);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // Passing over page 1 on the way counts as no turn of its own.
    EXPECT_EQ(turns, 1);
    // An index past the last page leaves the current page as it was.
    pages->scrollToPage(7);
    stepper.step(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
}

}  // namespace
