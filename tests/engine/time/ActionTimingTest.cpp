/*
 * Checks how many frames actions take, what they leave on a node and how they behave when nested,
 * eased, reversed, paused or stopped. Time moves through the stepper alone, at 60 frames to the
 * second, so a duration becomes a frame count: 0.2 s is 12 frames. A test puts an action on a node
 * in the running scene, steps, and then reads the node. Tests that need the length itself go
 * through framesUntilDone(), which steps until the node has no action left.
 */
#include <functional>
#include <vector>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/time/ProgressTarget.h"
#include "engine/time/Actions.h"
#include "tests/engine/support/EngineTest.h"

namespace eng::test {
namespace {

class ActionTiming : public EngineTest {
protected:
    // Made on first use and the same node from then on, so position, opacity and scale carry over
    // between the cases of one test.
    Node* node() {
        if (!node_) {
            node_ = Node::create();
            scene->addChild(node_);
        }
        return node_;
    }
    // Runs the action and returns the frame on which it finished (the node had no actions left).
    int framesUntilDone(Action* action, int limit = 600) {
        // The count covers all actions on the node, so one left over from before would hide the
        // end of this one.
        node()->runAction(action);
        for (int f = 1; f <= limit; ++f) {
            stepper.step();
            if (node()->getNumberOfRunningActions() == 0) return f;
        }
        // Still running after the limit: 600 frames are 10 s, longer than any action timed here.
        // No real frame count is negative, so a comparison with one fails.
        return -1;
    }
    // A plain pointer: the scene keeps the node alive as its child.
    Node* node_ = nullptr;
};

struct TimingCase {
    std::string name;
    // A factory rather than a ready action, so each action is created just before it runs and not
    // before the frames of earlier cases.
    std::function<FiniteTimeAction*()> make;
    int frames;
};

TEST_F(ActionTiming, DurationsHoldToTheFrame) {
    // Expected frames are seconds times 60. Parts of a sequence add up (0.1 + 0.2 s is 18 frames,
    // the call takes none), a spawn takes its longest part, and five rounds of 0.1 s make 30.
    // Actions shorter than a frame still count 1, since the first look comes after the first step.
    const TimingCase cases[] = {
        {"fade 0.2 s", [] { return FadeOut::create(0.2f); }, 12},
        {"move 0.15 s", [] { return MoveBy::create(0.15f, {10, 0}); }, 9},
        {"delay 1 s", [] { return DelayTime::create(1.0f); }, 60},
        {"zero-length move", [] { return MoveTo::create(0.f, {1, 1}); }, 1},
        {"instant alone", [] { return CallFunc::create([] {}); }, 1},
        {"move shorter than a frame", [] { return MoveBy::create(0.01f, {5, 5}); }, 1},
        {"sequence 0.1 + 0.2 + call",
         [] { return Sequence::create(DelayTime::create(0.1f), FadeIn::create(0.2f), CallFunc::create([] {})); }, 18},
        {"spawn lasts as its longest", [] { return Spawn::create(DelayTime::create(0.5f), FadeIn::create(0.1f)); }, 30},
        {"repeat 5 x (0.05 + 0.05)",
         [] { return Repeat::create(Sequence::create(FadeIn::create(0.05f), FadeOut::create(0.05f)), 5); }, 30},
        {"eased move keeps its length", [] { return EaseBackInOut::create(MoveBy::create(0.5f, {0, 50})); }, 30},
        {"scale 0.2 s", [] { return ScaleTo::create(0.2f, 2.f); }, 12},
        {"rotate 0.3 s", [] { return RotateBy::create(0.3f, 90.f); }, 18},
        {"bezier 1 s", [] { return BezierBy::create(1.f, {{10, 10}, {20, 20}, {30, 0}}); }, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what a case that ran into the limit may have left, so one failure does not spoil
        // the counts after it.
        node()->stopAllActions();
        EXPECT_EQ(framesUntilDone(c.make()), c.frames);
    }
}

TEST_F(ActionTiming, InstantAfterIntervalRunsInTheFrameTheIntervalEnds) {
    int calledOn = 0;
    // Starts from transparent, so that the opacity checks below can tell an unfinished fade from a
    // finished one.
    node()->setOpacity(0);
    node()->runAction(Sequence::create(FadeIn::create(0.2f), CallFunc::create([&] { calledOn = stepper.frame(); })));
    // One frame short of the fade's 12: neither the full opacity nor the call may have come yet.
    stepper.step(11);
    EXPECT_EQ(calledOn, 0);
    EXPECT_LT(node()->getOpacity(), 255);
    stepper.step();
    EXPECT_EQ(calledOn, 12);
    EXPECT_EQ(node()->getOpacity(), 255);
}

TEST_F(ActionTiming, SequenceHandsLeftoverTimeToTheNextAction) {
    // 0.025 s ends mid-frame: the second move must already have run for the rest of frame 2.
    node()->runAction(Sequence::create(MoveBy::create(0.025f, {100, 0}), MoveBy::create(1.f, {0, 600})));
    stepper.step(2);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 100.f);
    // Two frames are 0.0333 s and the first move used 0.025 s of them. The remaining 0.0083 s at
    // 600 units a second puts y at 5; a sequence that dropped the remainder would leave it at 0.
    EXPECT_NEAR(node()->getPositionY(), 600.f * (2.f / 60 - 0.025f), 0.01f);
}

struct EndCase {
    std::string name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
};

TEST_F(ActionTiming, EveryEaseEndsExactlyWhereItsActionEnds) {
    const EndCase eases[] = {
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }},
        {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }},
        {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }},
        {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }},
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }},
        {"bounce in-out", [](ActionInterval* a) { return EaseBounceInOut::create(a); }},
        {"in rate 5", [](ActionInterval* a) { return EaseIn::create(a, 5); }},
        {"out rate 5", [](ActionInterval* a) { return EaseOut::create(a, 5); }},
        {"in-out rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }},
    };
    for (const auto& e : eases) {
        SCOPED_TRACE(e.name);
        // The case before ended on the target, so without this reset the move would have no
        // distance to cover and the check would prove nothing.
        node()->setPosition(10, 20);
        EXPECT_EQ(framesUntilDone(e.wrap(MoveTo::create(0.5f, {333, -77}))), 30);
        // Back eases leave the range from 0 to 1 on the way, so the last frame has to land on the
        // target itself, not near it.
        EXPECT_EQ(node()->getPosition(), Vec2(333, -77));
    }
}

TEST_F(ActionTiming, EaseShapesTheMiddle) {
    EXPECT_LT(ease::sineIn(0.5f), 0.5f);
    EXPECT_GT(ease::sineOut(0.5f), 0.5f);
    EXPECT_LT(ease::backIn(0.2f), 0.f);   // pulls back first
    EXPECT_GT(ease::backOut(0.8f), 1.f);  // overshoots
    // The first bounce touches the end value at 1/2.75 of the time.
    EXPECT_NEAR(ease::bounceOut(1 / 2.75f), 1.f, 1e-5);
    // Rate 2 squares the time: 0.5 becomes 0.25. In-out curves are symmetric, so their midpoint
    // stays at 0.5 whatever the rate.
    EXPECT_NEAR(ease::rateIn(0.5f, 2), 0.25f, 1e-6);
    EXPECT_NEAR(ease::rateInOut(0.5f, 3), 0.5f, 1e-6);
}

TEST_F(ActionTiming, ReverseUndoesTheMove) {
    node()->setPosition(50, 50);
    // Starts at a scale other than the default, so a reverse that went back to 1 instead of the
    // starting scale would show.
    node()->setScale(2);
    auto* go = Spawn::create(MoveBy::create(0.1f, {30, -20}), ScaleBy::create(0.1f, 2.f), RotateBy::create(0.1f, 45));
    auto* back = go->reverse();
    ASSERT_NE(back, nullptr);
    // The reverse was built before the original ran, so it cannot rely on values recorded during
    // the run. The two spawns of 0.1 s take 6 frames each.
    EXPECT_EQ(framesUntilDone(Sequence::create(go, back)), 12);
    EXPECT_NEAR(node()->getPositionX(), 50.f, 1e-4);
    EXPECT_NEAR(node()->getPositionY(), 50.f, 1e-4);
    EXPECT_NEAR(node()->getScaleX(), 2.f, 1e-5);
    EXPECT_NEAR(node()->getRotation(), 0.f, 1e-4);
}

TEST_F(ActionTiming, ShakeOfMovesAndReversesReturnsHome) {
    node()->setPosition(0, 0);
    auto* m1 = MoveBy::create(0.01f, {5, 5});
    auto* m2 = MoveBy::create(0.01f, {-5, -5});
    node()->runAction(Repeat::create(Sequence::create(m1, m1->reverse(), m2, m2->reverse()), 5));
    // A round is four moves of 0.01 s, so five rounds last 0.2 s, or 12 frames, and 20 leave room
    // to spare. Each move is shorter than a frame, so several start and end within one step and
    // none may be lost.
    stepper.step(20);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node()->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTiming, ToActionsHaveNoReverseAndSayWhy) {
    std::string logged;
    setLogSink([&](const std::string& line) { logged += line; });
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    // One part without a reverse leaves the whole sequence without one.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), MoveTo::create(1, {1, 1}))->reverse(), nullptr);
    // The sink writes into a local string, so it is taken off before that string goes out of
    // scope.
    setLogSink(nullptr);
    EXPECT_NE(logged.find("MoveTo::reverse"), std::string::npos);
}

TEST_F(ActionTiming, AnEndlessActionIsLeftOutOfFiniteOnes) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto* forever = RepeatForever::create(RotateBy::create(1, 90));
    auto* seq = Sequence::create(forever, MoveBy::create(0.1f, {10, 0}));
    EXPECT_EQ(Repeat::create(forever, 3), nullptr);
    setLogSink(nullptr);
    // One line comes from the sequence that left the endless action out, the other from the repeat
    // that had nothing else to hold and gave null.
    EXPECT_EQ(lines.size(), 2u);
    // What is left of the sequence is the move of 0.1 s: 6 frames, and no rotation.
    EXPECT_EQ(framesUntilDone(seq), 6);
    EXPECT_EQ(node()->getRotation(), 0.f);
}

// A round is one and a half frames long. Were the remainder dropped at the end of each round, a
// round would cost two whole frames and the second would hold 30 instead of 40.
TEST_F(ActionTiming, RepeatForeverCarriesOverTheRemainder) {
    node()->runAction(RepeatForever::create(MoveBy::create(0.025f, {1, 0})));
    stepper.step(60);  // 1 s holds exactly 40 rounds of 0.025 s
    EXPECT_NEAR(node()->getPositionX(), 40.f, 1e-3);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
}

// Both actions write the same position, so each has to add its own change. If each set the
// position from its own start, the later one would win and x would stay 0.
TEST_F(ActionTiming, MovesStackWithEachOther) {
    node()->runAction(MoveBy::create(0.5f, {100, 0}));
    node()->runAction(MoveBy::create(0.5f, {0, 100}));
    stepper.step(30);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 100));
}

TEST_F(ActionTiming, BezierFollowsTheCurveToItsEnd) {
    node()->setPosition(100, 100);
    node()->runAction(BezierTo::create(1.f, {{100, 200}, {300, 200}, {300, 100}}));
    stepper.step(30);
    // Halfway along a symmetric curve: the middle of it, 3/4 of the way up to the control points.
    EXPECT_NEAR(node()->getPositionX(), 200.f, 0.1f);
    // The cubic weights at the middle are 1, 3, 3 and 1 over 8: y is (100 + 600 + 600 + 100) / 8 =
    // 175.
    EXPECT_NEAR(node()->getPositionY(), 175.f, 0.1f);
    stepper.step(30);
    EXPECT_EQ(node()->getPosition(), Vec2(300, 100));
}

TEST_F(ActionTiming, ShowHideRemoveSelfAndTags) {
    int deaths = 0;
    auto* n = new Mortal<Node>();
    n->deaths = &deaths;
    n->autorelease();
    scene->addChild(n);
    auto* tagged = DelayTime::create(5);
    tagged->setTag(7);
    n->runAction(tagged);
    EXPECT_EQ(n->getActionByTag(7), tagged);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    // The two delays end at frames 6 and 12, and the looks below come at frames 1, 7 and 13. The
    // move after RemoveSelf checks that a sequence survives losing its node midway.
    n->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create(), DelayTime::create(0.1f),
                                  RemoveSelf::create(), MoveBy::create(1, {1, 1})));
    stepper.step();
    EXPECT_FALSE(n->isVisible());
    stepper.step(6);
    EXPECT_TRUE(n->isVisible());
    stepper.step(6);
    // One death means that the running sequence kept no lasting hold on the node. The pointer n is
    // dead from here on.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTiming, ActionsWaitWhileTheNodeIsPausedOrOutOfTheScene) {
    Node* loose = Node::create();
    // Keeps the node alive through the frames it spends outside the scene.
    RefPtr<Node> hold(loose);
    loose->runAction(MoveBy::create(0.1f, {60, 0}));
    stepper.step(3);
    EXPECT_EQ(loose->getPositionX(), 0.f);  // not in the running scene
    scene->addChild(loose);
    stepper.step(3);
    EXPECT_NEAR(loose->getPositionX(), 30.f, 1e-3);
    loose->pause();
    stepper.step(10);
    EXPECT_NEAR(loose->getPositionX(), 30.f, 1e-3);
    loose->resume();
    // The move needs 6 frames and had 3 before the pause. Three more finish it, so the 13 frames
    // of waiting cost it nothing.
    stepper.step(3);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 60.f);
}

// Stores the percentage it is given, so a test can read what the action set.
struct Gauge : Node, ProgressTarget {
    float pct = 0;
    void setPercentage(float p) override { pct = p; }
    float getPercentage() const override { return pct; }
};

TEST_F(ActionTiming, ProgressDrivesAPercentage) {
    auto* g = new Gauge();
    g->autorelease();
    scene->addChild(g);
    g->runAction(ProgressFromTo::create(0.5f, 0, 50));
    stepper.step(15);
    EXPECT_NEAR(g->pct, 25.f, 1e-3);
    stepper.step(15);
    EXPECT_FLOAT_EQ(g->pct, 50.f);
    // Has no start value of its own: it goes on from the 50 where the last action ended.
    g->runAction(ProgressTo::create(0.1f, 100));
    stepper.step(6);
    EXPECT_FLOAT_EQ(g->pct, 100.f);
}

TEST_F(ActionTiming, AnActionRunFromACallbackStartsInTheNextFrame) {
    // The move lasts two frames at 30 units each. The frame of the callback gives it no time, so x
    // reads 0, 30 and 60 over three frames.
    node()->runAction(CallFunc::create([this] { node()->runAction(MoveBy::create(2.f / 60, {60, 0})); }));
    stepper.step();
    EXPECT_EQ(node()->getPositionX(), 0.f);
    stepper.step();
    EXPECT_NEAR(node()->getPositionX(), 30.f, 1e-3);
    stepper.step();
    EXPECT_FLOAT_EQ(node()->getPositionX(), 60.f);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ACloneRunsOnASecondNodeAndTheOriginalIsRefusedThere) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* move = MoveBy::create(0.1f, {10, 0});
    node()->runAction(move);
    other->runAction(move);  // already running on the first node: refused with a log line
    other->runAction(move->clone());
    stepper.step(6);
    EXPECT_FLOAT_EQ(node()->getPositionX(), 10.f);
    // The clone alone moved this node; had the refused action run here too, x would be 20.
    EXPECT_FLOAT_EQ(other->getPositionX(), 10.f);
}

TEST_F(ActionTiming, StoppingFromInsideACallbackEndsTheSequence) {
    int after = 0;
    node()->runAction(Sequence::create(CallFunc::create([&] { node()->stopAllActions(); }),
                                       CallFunc::create([&] { ++after; })));
    // Without the stop, the second call would follow in the same frame. The second step shows that
    // it does not come late either.
    stepper.step(2);
    EXPECT_EQ(after, 0);
}

// A stepped action changes its node only once per interval, and keeps the inner action's pace: a
// stepped bob is where the plain one is at every step, and a stepped move ends where it would.
TEST_F(ActionTiming, ASteppedActionMovesItsNodeOncePerIntervalAndKeepsThePlainPace) {
    Node* plain = Node::create();
    scene->addChild(plain);
    // Builds a new action at each call, because one action cannot run on two nodes.
    auto bob = [] {
        return RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {0, 15}), MoveBy::create(0.5f, {0, -15})));
    };
    plain->runAction(bob());
    node()->runAction(Stepped::create(bob(), 0.25f));
    std::vector<int> moved;
    float last = node()->getPositionY();
    for (int f = 1; f <= 120; ++f) {
        stepper.step();
        if (node()->getPositionY() != last) moved.push_back(f);
        last = node()->getPositionY();
        // A step of 0.25 s is 15 frames, so the heights to match are 7.5, 15, 7.5 and 0, twice
        // over.
        if (f % 15 == 0) EXPECT_NEAR(node()->getPositionY(), plain->getPositionY(), 1e-3) << "frame " << f;
    }
    EXPECT_EQ(moved, (std::vector<int>{15, 30, 45, 60, 75, 90, 105, 120})) << "changes only at the steps";

    Node* mover = Node::create();
    scene->addChild(mover);
    // The interval does not divide the length: steps fall at 0.9 and 1.2 s, none at 1 s. The last
    // one must still bring the full 100, and 90 frames are 1.5 s, well past it.
    mover->runAction(Stepped::create(MoveBy::create(1.0f, {100, 0}), 0.3f));
    stepper.step(90);
    EXPECT_NEAR(mover->getPositionX(), 100, 1e-3) << "a stepped move ends where the plain one does";
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace eng::test
