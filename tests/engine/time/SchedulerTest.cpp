/*
 * Checks when scheduled jobs run, in what order, and what stops them. Most tests hang jobs on
 * nodes in the running scene under a string key and let the stepper drive frames of 1/60 s; the
 * last one calls update() on a scheduler of its own. Jobs record their runs in counters, frame
 * lists or the shared log, which also shows their order within a tick. Several jobs change the
 * schedule while it is being run, which must neither skip nor repeat the others.
 */
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/time/Actions.h"
#include "engine/time/Scheduler.h"
#include "tests/engine/support/EngineTest.h"

namespace eng::test {
namespace {

class SchedulerJobs : public EngineTest {
protected:
    // The scene owns the node, so the pointer returned is good until the node is removed.
    Node* add() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    std::vector<std::string> log;
};

TEST_F(SchedulerJobs, IntervalRepeatAndDelayCountInFrames) {
    Node* n = add();
    std::vector<int> every, limited, once, delayed;
    n->schedule([&](float) { every.push_back(stepper.frame()); }, 0.1f, "every");
    // With no delay the first run waits one interval: 0.05 s is 3 frames, hence 3, 6 and 9.
    n->schedule([&](float) { limited.push_back(stepper.frame()); }, 0.05f, 2, 0.f, "limited");
    n->scheduleOnce([&](float) { once.push_back(stepper.frame()); }, 0.5f, "once");
    // A delay takes the place of the first interval and is not added to it: the first run comes at
    // 0.2 s, frame 12, and the repeat 6 frames later.
    n->schedule([&](float) { delayed.push_back(stepper.frame()); }, 0.1f, 1, 0.2f, "delayed");
    stepper.step(60);
    EXPECT_EQ(every, (std::vector<int>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_EQ(limited, (std::vector<int>{3, 6, 9}));  // the first run and two repeats
    EXPECT_EQ(once, (std::vector<int>{30}));
    EXPECT_EQ(delayed, (std::vector<int>{12, 18}));
    // A job that has used up its runs takes itself off, while the unlimited one stays.
    EXPECT_FALSE(n->isScheduled("limited"));
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_TRUE(n->isScheduled("every"));
}

// Ten frames hold 16 intervals of 0.01 s, but missed runs are not made up: a job gets one run per
// frame at most.
TEST_F(SchedulerJobs, AnIntervalBelowAFrameRunsOncePerFrame) {
    Node* n = add();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, 0.01f, "fast");
    stepper.step(10);
    EXPECT_EQ(runs, 10);
}

TEST_F(SchedulerJobs, UnschedulingInsideATickSkipsNoOtherJob) {
    Node* a = add();
    Node* b = add();
    Node* c = add();
    a->schedule([&](float) { log.push_back("a"); }, "a");
    // b stops itself and the job after it, c's; a and the later d must still run exactly once.
    b->schedule(
        [&](float) {
            log.push_back("b");
            b->unschedule("b");
            c->unschedule("c");
            // Removes a job that has already run in this tick. A loop that went by position would
            // now be off by one and could miss d.
            a->unschedule("a");
        },
        "b");
    c->schedule([&](float) { log.push_back("c"); }, "c");
    c->schedule([&](float) { log.push_back("d"); }, "d");
    stepper.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
    log.clear();
    stepper.step();
    // Keys are separate jobs: taking "c" off its node left "d" on the same node running.
    EXPECT_EQ(log, (std::vector<std::string>{"d"}));
}

TEST_F(SchedulerJobs, AJobAddedDuringATickStartsInTheNext) {
    Node* n = add();
    n->schedule(
        [&](float) {
            log.push_back("first");
            // The job removes itself while its function is still running and then reads its
            // captures again, so the function has to outlive the removal until it returns.
            n->unschedule("first");
            n->schedule([&](float) { log.push_back("second"); }, "second");
        },
        "first");
    stepper.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    stepper.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerJobs, ANodeDestroyedByAnotherJobLosesItsJobsAtOnce) {
    Node* victim = add();
    Node* killer = add();
    int victimRuns = 0;
    // Scheduled before the victim's job and so run first; the victim must lose its turn in this
    // very tick.
    killer->schedule(
        [&](float) {
            victim->removeFromParent();
            // Without this the next tick would use the victim's pointer after the node is gone.
            killer->unschedule("kill");
        },
        "kill");
    victim->schedule([&](float) { ++victimRuns; }, "run");
    stepper.step(3);
    EXPECT_EQ(victimRuns, 0);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerJobs, UpdateAndJobsPauseWithTheNodeAndKeepTheirTime) {
    struct Ticker : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto* t = new Ticker();
    t->autorelease();
    scene->addChild(t);
    t->scheduleUpdate();
    int timed = 0;
    // Due after 6 frames. The pause comes after 3, so it splits the interval in half.
    t->schedule([&](float) { ++timed; }, 0.1f, "timed");
    stepper.step(3);
    t->pause();
    stepper.step(30);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_EQ(timed, 0);
    t->resume();
    stepper.step(3);
    EXPECT_EQ(t->ticks, 6);
    EXPECT_EQ(timed, 1);  // 3 + 3 frames: the paused time did not count
}

// A hold reaches the whole subtree, nodes added under it later too, and stays apart from pause():
// releasing it leaves a node paused on its own paused, and a resume under the hold runs nothing.
TEST_F(SchedulerJobs, AHoldStopsTheSubtreeAndComposesWithPause) {
    Node* top = add();
    Node* child = Node::create();
    Node* pausedChild = Node::create();
    top->addChild(child);
    top->addChild(pausedChild);
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    // Paused on its own before any hold, to be told apart from the held nodes at the end.
    pausedChild->pause();
    int ranChild = 0, ranGrand = 0, ranPaused = 0, ranLate = 0, ranMoved = 0;
    child->schedule([&](float) { ++ranChild; }, "job");
    grandchild->schedule([&](float) { ++ranGrand; }, "job");
    pausedChild->schedule([&](float) { ++ranPaused; }, "job");
    auto* glide = MoveBy::create(1.0f, Vec2(60, 0));
    grandchild->runAction(glide);
    stepper.step(6);
    ASSERT_EQ(ranChild, 6);
    ASSERT_EQ(ranGrand, 6);
    // The glide makes one unit a frame, so x is about 6 here.
    const Vec2 at = grandchild->getPosition();

    top->setHeld(true);
    EXPECT_TRUE(grandchild->isUnderHold());
    // isHeld() speaks of the node's own flag; isUnderHold() also takes in the nodes above it.
    EXPECT_FALSE(grandchild->isHeld());
    Node* late = Node::create();
    grandchild->addChild(late);
    late->schedule([&](float) { ++ranLate; }, "job");
    child->resume();  // a resume under the hold runs nothing
    stepper.step(30);
    EXPECT_EQ(ranChild, 6);
    EXPECT_EQ(ranGrand, 6);
    EXPECT_EQ(ranLate, 0) << "a node added under a hold is held";
    EXPECT_EQ(grandchild->getPosition(), at) << "actions stand still too";

    // Taken out of the held subtree, a node runs again.
    RefPtr<Node> moved(late);
    // Leaves without cleanup, kept alive by the reference above until it has its new parent. The
    // top node is still held, so running again can only come from the move.
    late->removeFromParentAndCleanup(false);
    scene->addChild(late);
    late->schedule([&](float) { ++ranMoved; }, "again");
    stepper.step(2);
    EXPECT_EQ(ranMoved, 2);
    EXPECT_FALSE(late->isUnderHold());

    top->setHeld(false);
    stepper.step(3);
    // The 6 runs from before the hold and 3 since: the 32 frames under it are not made up.
    EXPECT_EQ(ranChild, 9);
    EXPECT_EQ(ranGrand, 9);
    EXPECT_EQ(ranPaused, 0) << "paused on its own before the hold, still paused after it";
    EXPECT_NEAR(grandchild->getPosition().x, at.x + 3.0f, 1e-3f) << "the glide goes on where it stopped";
}

TEST_F(SchedulerJobs, SchedulingAKeyTwiceKeepsOneJob) {
    Node* n = add();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, 0.f, "job");
    n->schedule([&](float) { runs += 100; }, 0.f, "job");
    stepper.step();
    // The first job stays and the second is turned away. Replacing it would give 100, and keeping
    // both 101.
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerJobs, CleanupStopsJobsOfTheWholeSubtree) {
    Node* parent = add();
    Node* child = Node::create();
    parent->addChild(child);
    int runs = 0;
    child->schedule([&](float) { ++runs; }, "c");
    parent->scheduleOnce([&](float) { ++runs; }, 0.5f, "p");
    // Keeps the parent, and the child through it, alive while out of the scene.
    RefPtr<Node> hold(parent);
    parent->removeFromParentAndCleanup(true);
    scene->addChild(parent);
    // Being back in the scene does not bring the jobs back, even past the 0.5 s at which the
    // parent's was due.
    stepper.step(60);
    EXPECT_EQ(runs, 0);
}

TEST(SchedulerAlone, TargetsThatAreNotNodesPauseAndResume) {
    Scheduler s;
    int a = 0, b = 0;
    int ta = 0, tb = 0;  // any address serves as a target
    s.schedule([&](float) { ++a; }, &ta, 0.f, false, "a");
    s.schedule([&](float) { ++b; }, &tb, 0.f, true, "b");  // starts paused
    s.update(1.f / 60);
    s.pauseTarget(&ta);
    s.resumeTarget(&tb);
    s.update(1.f / 60);
    // Each ran in one of the two updates: a in the first, before its pause, and b in the second,
    // after its resume.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(s.isTargetPaused(&ta));
    s.unscheduleAllForTarget(&tb);
    s.update(1.f / 60);
    EXPECT_EQ(b, 1);
    // The paused job of the first target still counts.
    EXPECT_EQ(s.jobCount(), 1u);
    // Clearing everything from inside a job leaves the rest of the tick alone.
    s.resumeTarget(&ta);
    // The target was cleared above and can be used again. This job comes after a's in the tick and
    // removes itself along with the rest.
    s.schedule([&](float) { s.unscheduleAll(); }, &tb, 0.f, false, "clear");
    s.update(1.f / 60);
    s.update(1.f / 60);
    EXPECT_EQ(a, 2);  // ran in the tick that cleared (it came first), then never again
    EXPECT_EQ(s.jobCount(), 0u);
}

}  // namespace
}  // namespace eng::test
