/*
 * Checks which listeners hear a touch or a key, and in what order. The tests hang listeners on
 * nodes of the scene, queue input through the stepper or the director, and run frames so that the
 * dispatcher delivers it. The callbacks write short lines into one shared log, and comparing that
 * log with an expected list checks order, claiming and swallowing together. Nothing is delivered
 * when input is queued, so a step has to come before the log is read. The random-tree test works
 * out its expected order by walking the scene itself.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "tests/engine/support/EngineTest.h"

namespace eng::test {
namespace {

// A node with a one-by-one listener that writes what it sees into a shared log.
class TouchDispatch : public EngineTest {
protected:
    EventDispatcher& dispatcher() { return *director().getEventDispatcher(); }

    // The new node hangs under the given parent, and the listener is returned so that a test can
    // reach the node through getNode(). The claims flag is what onTouchBegan answers: a listener
    // that answers false gets no later moved, ended or cancelled for that touch.
    EventListenerTouchOneByOne* button(Node* parent, const std::string& name, int z, bool swallow, bool claims = true) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the flag are captured by value because the callback runs long after this
        // helper has returned.
        l->onTouchBegan = [this, name, claims](Touch* t) {
            log.push_back(name + " began " + std::to_string(t->getId()));
            return claims;
        };
        l->onTouchMoved = [this, name](Touch* t) { log.push_back(name + " moved " + std::to_string(t->getId())); };
        l->onTouchEnded = [this, name](Touch* t) { log.push_back(name + " ended " + std::to_string(t->getId())); };
        l->onTouchCancelled = [this, name](Touch* t) {
            log.push_back(name + " cancelled " + std::to_string(t->getId()));
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    // Writes one line per call with the ids run together, so touches 1 and 3 beginning in the same
    // frame read "field began 13". Ids of one digit keep that readable.
    EventListenerTouchAllAtOnce* field(Node* on) {
        auto* l = EventListenerTouchAllAtOnce::create();
        // Builds one callback per kind of event. The inner lambda keeps only the pointer to the
        // word, which is fine for string literals, since they live as long as the program.
        auto record = [this](const char* what) {
            return [this, what](const std::vector<Touch*>& ts) {
                std::string ids;
                for (Touch* t : ts) ids += std::to_string(t->getId());
                log.push_back(std::string("field ") + what + " " + ids);
            };
        };
        l->onTouchesBegan = record("began");
        l->onTouchesMoved = record("moved");
        l->onTouchesEnded = record("ended");
        dispatcher().addEventListenerWithSceneGraphPriority(l, on);
        return l;
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatch, FrontMostFirstAndASwallowedTouchStopsThere) {
    Node* panel = Node::create();
    scene->addChild(panel, 5);
    button(scene, "back", 0, true);
    button(panel, "front", 1, true);
    // Its z of 3 is higher than the 1 of "front", yet it comes later: z is compared between
    // siblings, and the panel holding "front" stands at 5 in the scene.
    button(scene, "middle", 3, false);
    field(scene);
    stepper.touchDown(0, {10, 10});
    stepper.touchMove(0, {12, 10});
    stepper.touchUp(0, {12, 10});
    stepper.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"front began 0", "front moved 0", "front ended 0"}));
}

TEST_F(TouchDispatch, AChildBelowZeroIsBehindItsParent) {
    auto* parent = button(scene, "parent", 0, false);
    button(parent->getNode(), "under", -1, false);
    button(parent->getNode(), "over", 1, false);
    button(scene, "sibling", 0, false);  // added later at the same z: in front of the whole family
    stepper.touchDown(0, {0, 0});
    stepper.step();
    EXPECT_EQ(log, (std::vector<std::string>{"sibling began 0", "over began 0", "parent began 0", "under began 0"}));
}

TEST_F(TouchDispatch, ANodeAddedMidSceneOrAReorderedZTakesItsPlaceAtTheNextTouch) {
    Node* panel = Node::create();
    scene->addChild(panel, 1);
    auto* low = button(panel, "low", 0, false);
    button(panel, "high", 2, false);
    auto* top = button(scene, "top", 5, false);
    // Taps once and returns the names that heard the touch begin, in order. The two steps let both
    // the press and the release through, so no touch is left down for the next call. A name is cut
    // at the first space, so it can't contain one.
    auto touch = [&] {
        log.clear();
        stepper.tap({0, 0});
        stepper.step(2);
        std::vector<std::string> began;
        for (const auto& line : log)
            if (line.find(" began ") != std::string::npos) began.push_back(line.substr(0, line.find(' ')));
        return began;
    };
    EXPECT_EQ(touch(), (std::vector<std::string>{"top", "high", "low"}));
    // Added between the two after touches have been dispatched.
    button(panel, "mid", 1, false);
    button(low->getNode(), "under", -1, false);
    EXPECT_EQ(touch(), (std::vector<std::string>{"top", "high", "mid", "low", "under"}));
    // Going from 0 to 3 lifts "low" over "high" at 2 and "mid" at 1. "under" moves along with it,
    // because its z of -1 counts only inside "low".
    low->getNode()->setLocalZOrder(3);
    EXPECT_EQ(touch(), (std::vector<std::string>{"top", "low", "under", "high", "mid"}));
    panel->setLocalZOrder(9);
    EXPECT_EQ(touch(), (std::vector<std::string>{"low", "under", "high", "mid", "top"}));
    // Equal z: the one that came (or changed its z) last is in front, and a node re-added comes anew.
    panel->setLocalZOrder(5);
    EXPECT_EQ(touch(), (std::vector<std::string>{"low", "under", "high", "mid", "top"}));
    // Without this reference the node could be destroyed on leaving the tree. The listener stays
    // tied to the node, so it is heard again after the re-adding without being registered a second
    // time.
    RefPtr<Node> hold(top->getNode());
    top->getNode()->removeFromParent();
    scene->addChild(top->getNode(), 5);
    EXPECT_EQ(touch(), (std::vector<std::string>{"top", "low", "under", "high", "mid"}));
}

// Random trees: the touch reaches the listeners in exactly the reverse of the drawing order
// (children below z 0, the node, the rest), the later of two listeners on one node first.
TEST_F(TouchDispatch, ListenersHearInTheReverseDrawingOrderOfAnyTree) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 dice(seed);
        // Draws through the engine's own mapping, not a standard distribution, so a seed grows the
        // same tree with any standard library.
        auto pick = [&](int lo, int hi) { return eng::randomIntIn(dice, lo, hi); };
        scene->removeAllChildren();
        // The scene sits at index 0. The later reordering and pruning start from index 1 and so
        // leave it alone.
        std::vector<Node*> nodes{scene};
        std::vector<std::pair<Node*, std::string>> listeners;  // in the order they were added
        std::vector<RefPtr<Node>> loose;                       // branches taken out of the scene
        auto listen = [&](Node* n) {
            std::string name = "L" + std::to_string(listeners.size());
            auto* l = EventListenerTouchOneByOne::create();
            l->setSwallowTouches(false);
            l->onTouchBegan = [this, name](Touch*) {
                log.push_back(name);
                return true;
            };
            dispatcher().addEventListenerWithSceneGraphPriority(l, n);
            listeners.emplace_back(n, name);
        };
        // Each new node goes under a random earlier one, which gives trees of uneven depth. The
        // two separate draws leave some nodes with no listener, some with one and some with two.
        auto grow = [&](int count) {
            for (int i = 0; i < count; ++i) {
                Node* n = Node::create();
                nodes[std::size_t(pick(0, int(nodes.size()) - 1))]->addChild(n, pick(-2, 2));
                nodes.push_back(n);
                if (pick(0, 2) > 0) listen(n);
                if (pick(0, 5) == 0) listen(n);
            }
        };
        grow(40);
        if (pick(0, 1)) listen(scene);
        auto check = [&](const char* when) {
            std::vector<const Node*> drawn;
            // The lambda takes itself as a parameter because it can't refer to its own name while
            // its type is being deduced. It relies on getChildren() being sorted by z: the first
            // loop stops at the first child that isn't negative, and the second goes on from the
            // same index.
            auto walk = [&](auto&& self, const Node* n) -> void {
                const auto& kids = n->getChildren();
                std::size_t i = 0;
                for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) self(self, kids[i]);
                drawn.push_back(n);
                for (; i < kids.size(); ++i) self(self, kids[i]);
            };
            walk(walk, scene);
            std::vector<std::string> expected;
            // Both loops run backwards: last drawn hears first, and on one node the last added
            // hears first. Listeners on pruned branches drop out, since their nodes were not met
            // on the walk.
            for (auto d = drawn.rbegin(); d != drawn.rend(); ++d)
                for (auto l = listeners.rbegin(); l != listeners.rend(); ++l)
                    if (l->first == *d) expected.push_back(l->second);
            log.clear();
            stepper.tap({0, 0});
            stepper.step(2);
            EXPECT_EQ(log, expected) << "seed " << seed << ", " << when;
        };
        check("as built");
        // New nodes anywhere, z changed on a third of them, and a few branches taken out.
        grow(15);
        for (std::size_t i = 1; i < nodes.size(); ++i)
            if (pick(0, 2) == 0) nodes[i]->setLocalZOrder(pick(-2, 2));
        for (int i = 0; i < 3; ++i) {
            Node* n = nodes[std::size_t(pick(1, int(nodes.size()) - 1))];
            // A node picked twice, or lying inside a branch already taken out, is passed over.
            if (n->getParent() && n->isRunning()) {
                // The reference is taken before the removal, which could otherwise destroy the
                // branch while its listeners are still to be checked for silence.
                loose.emplace_back(n);
                n->removeFromParent();
            }
        }
        check("after growing, reordering and pruning");
        loose.clear();  // destroys the pruned branches and their listeners
        // The scene outlives the round, so its own listener has to be removed by hand. Left in
        // place, it would write into the next seed's log without being in that seed's list.
        dispatcher().removeEventListenersForTarget(scene);
        scene->removeAllChildren();
    }
}

TEST_F(TouchDispatch, ADeclinedTouchFallsThroughAndAnUnswallowedOneReachesEveryone) {
    button(scene, "back", 0, true);
    button(scene, "glass", 2, false, /*claims=*/false);
    button(scene, "sticky", 1, false);
    field(scene);
    stepper.touchDown(3, {0, 0});
    stepper.step();
    stepper.touchUp(3, {0, 0});
    stepper.step();
    // glass declines; sticky claims without swallowing; back claims and swallows, so the field,
    // the lowest of all, never hears of it.
    EXPECT_EQ(log, (std::vector<std::string>{"glass began 3", "sticky began 3", "back began 3", "sticky ended 3",
                                             "back ended 3"}));
}

TEST_F(TouchDispatch, AllAtOnceGetsOnlyTheTouchesNobodySwallowed) {
    Node* ui = Node::create();
    scene->addChild(ui, 10);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    // Of the three touches only number 2, at x 1200, is claimed and swallowed. Touches 1 and 3 are
    // declined and go on to the field.
    l->onTouchBegan = [](Touch* t) { return t->getLocation().x > 1000; };  // only the right edge
    dispatcher().addEventListenerWithSceneGraphPriority(l, ui);
    field(scene);
    director().queueTouchBegan(1, {100, 100});
    director().queueTouchBegan(2, {1200, 100});
    director().queueTouchBegan(3, {300, 100});
    stepper.step();
    director().queueTouchMoved(1, {110, 100});
    director().queueTouchMoved(2, {1210, 100});
    director().queueTouchEnded(3, {300, 100});
    stepper.step();
    EXPECT_EQ(log, (std::vector<std::string>{"field began 13", "field moved 1", "field ended 3"}));
    // Touch 3 has ended, while 1 and 2 are still down. A swallowed touch counts as active too.
    EXPECT_EQ(dispatcher().activeTouchCount(), 2u);
}

TEST_F(TouchDispatch, PausedOrDetachedNodesHearNothing) {
    auto* l = button(scene, "b", 0, true);
    Node* n = l->getNode();
    n->pause();
    stepper.tap({0, 0});
    stepper.step(2);
    EXPECT_TRUE(log.empty());
    n->resume();
    // Keeps the node alive outside the tree, so that the same node and listener can be tried again
    // once it is added back.
    RefPtr<Node> hold(n);
    n->removeFromParent();
    stepper.tap({0, 0});
    stepper.step(2);
    EXPECT_TRUE(log.empty());
    scene->addChild(n);
    stepper.tap({0, 0});
    stepper.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b began 0", "b ended 0"}));
}

TEST_F(TouchDispatch, DestroyingTheNodeDropsItsListener) {
    auto* l = button(scene, "gone", 0, true);
    // Our own reference lets the listener be looked at after its node has gone. Its count then
    // falls from 2 to 1 as the dispatcher lets go, and its node pointer is cleared.
    RefPtr<EventListener> keep(l);
    stepper.step();  // the pool lets go: the tree owns the node, the dispatcher the listener
    EXPECT_EQ(l->getReferenceCount(), 2);  // ours and the dispatcher's
    l->getNode()->removeFromParent();
    EXPECT_EQ(l->getReferenceCount(), 1);
    EXPECT_EQ(l->getNode(), nullptr);
    stepper.tap({0, 0});
    stepper.step(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatch, ListenersAddedOrRemovedDuringADispatchAreSafe) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a, 2);
    scene->addChild(b, 1);
    auto* la = EventListenerTouchOneByOne::create();
    auto* lb = EventListenerTouchOneByOne::create();
    // "a" stands at z 2 and is called before "b" at z 1, so these changes happen while the same
    // touch is still being handed out.
    la->onTouchBegan = [&](Touch*) {
        log.push_back("a");
        // Removes the next listener and the node it sits on, and adds a new one.
        b->removeFromParent();
        auto* fresh = EventListenerTouchOneByOne::create();
        fresh->onTouchBegan = [&](Touch*) {
            log.push_back("fresh");
            return false;
        };
        dispatcher().addEventListenerWithFixedPriority(fresh, 1);
        return false;
    };
    lb->onTouchBegan = [&](Touch*) {
        log.push_back("b");
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(la, a);
    dispatcher().addEventListenerWithSceneGraphPriority(lb, b);
    stepper.touchDown(0, {0, 0});
    stepper.step();
    // Neither the removed listener nor the one just added hears touch 0.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // Taken out so that the next touch doesn't run its callback again, which would add another
    // "fresh". That one has a fixed priority and no node, and it hears touch 1.
    dispatcher().removeEventListener(la);
    stepper.touchUp(0, {0, 0});
    stepper.touchDown(1, {0, 0});
    stepper.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "fresh"}));
}

TEST_F(TouchDispatch, CancelGoesToTheClaimer) {
    button(scene, "b", 0, true);
    stepper.touchDown(4, {0, 0});
    stepper.touchCancel(4, {0, 0});
    stepper.step();
    EXPECT_EQ(log, (std::vector<std::string>{"b began 4", "b cancelled 4"}));
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, ScriptedInputArrivesOnItsFrame) {
    button(scene, "b", 0, true);
    // Due on frame 5, so four steps leave the log empty and the fifth brings the press. Four more
    // reach frame 9 and the release.
    stepper.touchDownAt(5, 0, {0, 0});
    stepper.touchUpAt(9, 0, {0, 0});
    stepper.step(4);
    EXPECT_TRUE(log.empty());
    stepper.step();
    EXPECT_EQ(log.size(), 1u);
    stepper.step(4);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(stepper.frame(), 9);
}

TEST_F(TouchDispatch, KeysReachEveryKeyListenerAndTheBackKeyIsSix) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<int> pressed, released;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](int c) { pressed.push_back(c); };
    k->onKeyReleased = [&](int c) { released.push_back(c); };
    dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    auto* k2 = EventListenerKeyboard::create();
    // Multiplying by ten tells the two listeners apart in one list: a release of key 6 gives 6
    // from the first and 60 from this one.
    k2->onKeyReleased = [&](int c) { released.push_back(c * 10); };
    dispatcher().addEventListenerWithFixedPriority(k2, 0);
    stepper.keyDown(int(KeyCode::Back));
    stepper.keyUp(int(KeyCode::Back));
    stepper.step();
    EXPECT_EQ(pressed, (std::vector<int>{6}));
    EXPECT_EQ(released, (std::vector<int>{6, 60}));
    // Pausing silences only the listener tied to this node. The fixed-priority one has no node to
    // pause, so the next release adds just another 60.
    n->pause();
    stepper.keyUp(6);
    stepper.step();
    EXPECT_EQ(released, (std::vector<int>{6, 60, 60}));
}

}  // namespace
}  // namespace eng::test
