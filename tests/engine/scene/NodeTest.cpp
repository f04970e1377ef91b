#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/time/Actions.h"
#include "tests/engine/support/EngineTest.h"

namespace eng::test {
namespace {

using NodeTree = EngineTest;

std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

Node* named(const char* name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

TEST_F(NodeTree, EqualZOrderKeepsInsertionOrder) {
    Node* p = Node::create();
    p->addChild(named("a"), 1);
    p->addChild(named("b"), 0);
    p->addChild(named("c"), 1);
    p->addChild(named("d"), -1);
    p->addChild(named("e"), 0);
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // A node moved to a z-order goes behind the ones already there... drawn after them.
    p->getChildByName("b")->setLocalZOrder(1);
    EXPECT_EQ(names(p), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
    // Many equal z-orders: still insertion order (an unstable sort would shuffle these).
    Node* q = Node::create();
    for (int i = 0; i < 100; ++i) q->addChild(named(std::to_string(i).c_str()), i % 2);
    int last = -1;
    for (const Node* c : q->getChildren())
        if (c->getLocalZOrder() == 1) {
            int v = std::stoi(c->getName());
            EXPECT_GT(v, last);
            last = v;
        }
}

TEST_F(NodeTree, RemovingANodeDestroysItUnlessHeld) {
    int deaths = 0;
    auto make = [&] {
        auto* m = new Mortal<Node>();
        m->deaths = &deaths;
        m->autorelease();
        return m;
    };
    Node* a = make();
    Node* b = make();
    Node* grandchild = make();
    b->addChild(grandchild);
    scene->addChild(a);
    scene->addChild(b);
    stepper.step();  // the pool drains: the tree is the only owner now
    EXPECT_EQ(deaths, 0);
    RefPtr<Node> hold(a);
    a->removeFromParent();
    b->removeFromParent();
    EXPECT_EQ(deaths, 2);  // b and its child
    EXPECT_EQ(a->getParent(), nullptr);
    scene->addChild(a);  // moved while held, then back in the tree
    hold = nullptr;
    EXPECT_EQ(deaths, 2);
    scene->removeAllChildren();
    EXPECT_EQ(deaths, 3);
}

TEST_F(NodeTree, RefusesToAdoptTwiceOrItsOwnAncestor) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Node* p = Node::create();
    Node* c = Node::create();
    scene->addChild(p);
    p->addChild(c);
    scene->addChild(c);
    c->addChild(p);
    p->addChild(nullptr);
    setLogSink(nullptr);
    EXPECT_EQ(c->getParent(), p);
    EXPECT_EQ(p->getParent(), scene);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(NodeTree, SpacesUnderARotatedAndScaledParent) {
    Node* parent = Node::create();
    parent->setContentSize({100, 50});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(400, 300);
    parent->setRotation(90);  // clockwise on screen
    parent->setScale(2, 3);
    Node* child = Node::create();
    child->setPosition(60, 25);  // 10 right of the parent's anchor, at its height
    parent->addChild(child);
    scene->addChild(parent);
    // The anchor (50, 25) sits at (400, 300). +x of the parent points down the screen after a
    // clockwise quarter turn, scaled by 2: 10 points along it land 20 below.
    Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 400.f, 1e-3);
    EXPECT_NEAR(w.y, 280.f, 1e-3);
    // +y of the parent points right, scaled by 3.
    Vec2 up = parent->convertToWorldSpace({50, 35});
    EXPECT_NEAR(up.x, 430.f, 1e-3);
    EXPECT_NEAR(up.y, 300.f, 1e-3);
    Vec2 back = parent->convertToNodeSpace({430, 300});
    EXPECT_NEAR(back.x, 50.f, 1e-3);
    EXPECT_NEAR(back.y, 35.f, 1e-3);
    Vec2 ar = parent->convertToNodeSpaceAR({430, 300});
    EXPECT_NEAR(ar.x, 0.f, 1e-3);
    EXPECT_NEAR(ar.y, 10.f, 1e-3);
    // The bounding box of the turned parent: 50*3 wide, 100*2 high, centred on its position.
    Rect box = parent->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 325.f, 1e-3);
    EXPECT_NEAR(box.size.width, 150.f, 1e-3);
    EXPECT_NEAR(box.getMinY(), 200.f, 1e-3);
    EXPECT_NEAR(box.size.height, 200.f, 1e-3);
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* p = Node::create();
    Node* c = Node::create();
    Node* g = Node::create();
    p->addChild(c);
    c->addChild(g);
    scene->addChild(p);
    c->setOpacity(128);
    p->setOpacity(128);
    EXPECT_EQ(c->getDisplayedOpacity(), 128);  // no cascade yet
    p->setCascadeOpacityEnabled(true);
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    EXPECT_EQ(g->getDisplayedOpacity(), 255);  // c does not pass it on
    c->setCascadeOpacityEnabled(true);
    EXPECT_EQ(g->getDisplayedOpacity(), 64);
    p->setOpacity(255);
    EXPECT_EQ(g->getDisplayedOpacity(), 128);
    // A fade on the parent reaches the grandchild through the chain.
    p->runAction(FadeOut::create(0.1f));
    stepper.step(6);
    EXPECT_EQ(g->getDisplayedOpacity(), 0);
    p->setCascadeColorEnabled(true);
    p->setColor({255, 0, 128});
    c->setColor({128, 255, 255});
    EXPECT_EQ(c->getDisplayedColor(), Color3B(128, 0, 128));
    // Leaving the parent restores the node's own values.
    RefPtr<Node> hold(c);
    c->removeFromParent();
    EXPECT_EQ(c->getDisplayedOpacity(), 128);
    EXPECT_EQ(c->getDisplayedColor(), Color3B(128, 255, 255));
}

TEST_F(NodeTree, EnterAndExitReachTheWholeSubtree) {
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            log->push_back("enter " + getName());
            Node::onEnter();
            EXPECT_TRUE(isRunning());
        }
        void onExit() override {
            log->push_back("exit " + getName());
            Node::onExit();
        }
    };
    std::vector<std::string> log;
    auto probe = [&](const char* name) {
        auto* p = new Probe();
        p->log = &log;
        p->setName(name);
        p->autorelease();
        return p;
    };
    Node* outer = probe("outer");
    outer->addChild(probe("inner"));
    EXPECT_TRUE(log.empty());
    scene->addChild(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"enter outer", "enter inner"}));
    EXPECT_TRUE(outer->getChildByName("inner")->isRunning());
    log.clear();
    scene->removeChild(outer);
    EXPECT_EQ(log, (std::vector<std::string>{"exit outer", "exit inner"}));
}

TEST_F(NodeTree, LookupsByNameAndTag) {
    Node* a = named("a");
    Node* b = named("b");
    b->setTag(42);
    a->addChild(b);
    Node* deep = named("deep");
    b->addChild(deep);
    scene->addChild(a);
    EXPECT_EQ(scene->getChildByName("a"), a);
    EXPECT_EQ(scene->getChildByName("deep"), nullptr);
    EXPECT_EQ(scene->findDescendantByName("deep"), deep);
    EXPECT_EQ(a->getChildByTag(42), b);
    EXPECT_EQ(deep->getScene(), scene);
    a->removeChildByTag(42);
    EXPECT_EQ(scene->findDescendantByName("deep"), nullptr);
}

TEST_F(NodeTree, LayerFillsTheWindowAndScalesAboutItsCentre) {
    director().setFrameSize(1560, 720);
    Layer* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(1560, 720));
    l->setScale(0.5f);
    Vec2 centre = l->convertToWorldSpace({780, 360});
    EXPECT_NEAR(centre.x, 780.f, 1e-3);
    EXPECT_NEAR(centre.y, 360.f, 1e-3);
    EXPECT_NEAR(l->convertToWorldSpace({0, 0}).x, 390.f, 1e-3);
}

}  // namespace
}  // namespace eng::test
