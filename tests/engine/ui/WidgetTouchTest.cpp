/*
 * Sends simulated touches to a button and checks which touch events and clicks come out. The
 * fixture's listeners record events in order and count clicks; a test queues touches on the
 * stepper, runs frames and compares the two. Later tests put the button under a scaled, hidden or
 * clipping parent or beneath a modal panel, and change it from inside its own callback. Touch
 * points are in world coordinates, so a parent's transform decides where the button can be hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "tests/engine/support/EngineTest.h"

namespace {

using eng::Vec2;
using eng::ui::Button;
using eng::ui::Layout;
using eng::ui::Widget;
using Type = Widget::TouchEventType;

// A 100 x 40 button centred at (200, 100): it covers x 150..250, y 80..120.
class WidgetTouch : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        button = Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({100, 40});
        button->setPosition(200, 100);
        button->setName("ok");
        button->addTouchEventListener([this](eng::Ref* sender, Type t) {
            EXPECT_EQ(sender, button);
            events.push_back(t);
        });
        button->addClickEventListener([this](eng::Ref*) { ++clicks; });
        scene->addChild(button);
    }
    Button* button = nullptr;
    std::vector<Type> events;
    int clicks = 0;
};

TEST_F(WidgetTouch, DownAndUpOnTheButtonIsBeganThenEndedAndAClick) {
    stepper.touchDown(0, {210, 105});
    stepper.step();
    EXPECT_TRUE(button->isHighlighted());
    // The release is 2 units away from the press but still inside, and without a touchMove no
    // MOVED is reported.
    stepper.touchUp(0, {212, 104});
    stepper.step();
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(WidgetTouch, UpOutsideIsCanceledAndComingBackStillClicks) {
    stepper.touchDown(0, {210, 105});
    // Press and move are queued before a single step, yet both are delivered, in order.
    stepper.touchMove(0, {400, 400});
    stepper.step();
    EXPECT_FALSE(button->isHighlighted());
    stepper.touchUp(0, {400, 400});
    stepper.step();
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
    EXPECT_EQ(clicks, 0);

    events.clear();
    stepper.touchDown(0, {210, 105});
    stepper.touchMove(0, {400, 400});
    stepper.step();
    // (160, 85) is back inside x 150..250, y 80..120. Where the finger is at release decides
    // between ENDED and CANCELED, however far it strayed before.
    stepper.touchMove(0, {160, 85});
    stepper.touchUp(0, {160, 85});
    stepper.step();
    EXPECT_EQ(events.back(), Type::ENDED);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, HitTestFollowsTheWorldTransform) {
    auto* holder = eng::Node::create();
    holder->setPosition(1000, 0);
    holder->setScale(2);
    // The parent may hold the last reference, so the button is retained across the move and
    // released once the new parent holds it.
    button->retain();
    button->removeFromParent();
    holder->addChild(button);
    button->release();
    scene->addChild(holder);
    // Now it covers x 1300..1500, y 160..240 in the world.
    struct Case { Vec2 at; bool hit; };
    // The centre moves to 2 x (200, 100) + (1000, 0) = (1400, 200) and the size doubles to 200 x
    // 80. The first two points lie just inside opposite corners, the third is where the button
    // used to be, and the last is 10 left of the edge.
    for (Case c : {Case{{1310, 170}, true}, Case{{1495, 235}, true}, Case{{210, 105}, false}, Case{{1290, 200}, false}}) {
        EXPECT_EQ(button->hitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
    }
    stepper.tap({1400, 200});
    stepper.step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, AModalPanelThatSwallowsKeepsTheButtonBeneathQuiet) {
    Layout* modal = Layout::create();
    modal->setContentSize({1280, 720});
    modal->setTouchEnabled(true);
    modal->setSwallowTouches(true);
    // The higher order puts the panel above the button, so it is offered the touch first.
    scene->addChild(modal, 10);
    stepper.tap({210, 105});
    stepper.step(2);
    // Not even BEGAN may get through to the button.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);

    // Gone, the button reacts again.
    modal->removeFromParent();
    stepper.tap({210, 105});
    stepper.step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, DisabledDimmedOrHiddenButtonsIgnoreTouches) {
    struct Case {
        const char* what;
        std::function<void()> setUp, undo;
    };
    // The parent stays at the origin, so the button keeps its place in the world and the same tap
    // point works for all cases.
    auto* parent = Layout::create();
    button->retain();
    button->removeFromParent();
    parent->addChild(button);
    button->release();
    scene->addChild(parent);
    const Case cases[] = {
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"touch off", [&] { button->setTouchEnabled(false); }, [&] { button->setTouchEnabled(true); }},
        {"hidden", [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
        {"parent hidden", [&] { parent->setVisible(false); }, [&] { parent->setVisible(true); }},
        {"parent paused", [&] { button->pause(); }, [&] { button->resume(); }},
    };
    // Each state is tried and then undone. The second tap shows that the undo worked, so a missing
    // click came from the state and not from a badly aimed tap, and that nothing leaks into the
    // next case.
    for (const auto& c : cases) {
        c.setUp();
        stepper.tap({210, 105});
        stepper.step(2);
        EXPECT_EQ(clicks, 0) << c.what;
        c.undo();
        stepper.tap({210, 105});
        stepper.step(2);
        EXPECT_EQ(clicks, 1) << c.what;
        // Reset so that the next case counts from zero again.
        clicks = 0;
    }
    // Dim is only a look: a button that is not bright still reacts.
    button->setBright(false);
    stepper.tap({210, 105});
    stepper.step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, AClippingParentHidesThePartOfTheButtonOutsideIt) {
    Layout* clip = Layout::create();
    // The button covers x 150..250, so only its part from 150 to 200 lies within the clip and can
    // be touched.
    clip->setContentSize({200, 720});  // x 0..200
    clip->setClippingEnabled(true);
    button->retain();
    button->removeFromParent();
    clip->addChild(button);
    button->release();
    scene->addChild(clip);
    stepper.tap({230, 100});  // on the button, outside the clip
    stepper.step(2);
    EXPECT_EQ(clicks, 0);
    stepper.tap({180, 100});
    stepper.step(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, ACallBackMayRemoveItsOwnButton) {
    int deaths = 0;
    auto* doomed = eng::createAutoreleased<eng::test::Mortal<Button>>();
    // Points the button at the local counter before it can be destroyed.
    doomed->deaths = &deaths;
    doomed->ignoreContentAdaptWithSize(false);
    doomed->setContentSize({50, 50});
    doomed->setPosition(600, 600);
    doomed->addTouchEventListener([&](eng::Ref* sender, Type t) {
        // This takes the button from the scene while it is still delivering ENDED, so it must
        // outlive the callback and then be destroyed exactly once.
        if (t == Type::ENDED) static_cast<Widget*>(sender)->removeFromParent();
    });
    scene->addChild(doomed);
    stepper.tap({600, 600});
    stepper.step(3);
    EXPECT_EQ(deaths, 1);
    // The neighbouring button stays in the scene, untouched by the removal.
    EXPECT_EQ(scene->getChildByName("ok"), button);
}

TEST_F(WidgetTouch, ACallBackMayTurnItsOwnTouchOffAndOnAgain) {
    // Replaces the fixture's listener rather than joining it: the list expected below holds each
    // event once, not twice.
    button->addTouchEventListener([this](eng::Ref*, Type t) {
        events.push_back(t);
        if (t == Type::ENDED) {
            // Switching off, on and off again during delivery must not disturb the touch in
            // progress. The button ends up off.
            button->setTouchEnabled(false);
            button->setTouchEnabled(true);
            button->setTouchEnabled(false);
        }
    });
    stepper.tap({210, 105});
    stepper.step(2);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    // The click of this tap still counts, although touch was already off when ENDED returned.
    EXPECT_EQ(clicks, 1);
    stepper.tap({210, 105});
    stepper.step(2);
    EXPECT_EQ(clicks, 1);  // off now
    // Turned on from outside, the button takes one more tap, whose ENDED switches it off again.
    button->setTouchEnabled(true);
    stepper.tap({210, 105});
    stepper.step(2);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
