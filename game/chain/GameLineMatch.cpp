// Matching: a run of three or more bursts, the gap closes when its two sides match, and a meeting that
// makes a run bursts again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/time/Actions.h"
#include "game/chain/ChainMedia.h"
#include "game/chain/GameLine.h"
#include "game/chain/GameSceneLink.h"
#include "game/chain/MatchGroup.h"

// Bursts runs of matching balls and closes the gaps they leave. A burst removes its balls, scores
// them and, when the two sides of the hole share a colour, queues the ball ahead of it for the
// attract job. That job draws the front side back frame by frame until the sides meet, then asks
// crush again, so one burst can set off the next. Both change the ball list and the attract
// entries while working, so balls are held by reference and entries found by id.
bool GameLine::canCrush(const Ball* a, const Ball* b) { return chainrules::canCrush(a->type, b->type); }

// With doCrush false it just answers whether the ball sits in a run that would burst, and changes
// nothing. A ball outside the chain gives false.
bool GameLine::crush(Ball* x, bool doCrush) {
    const int xi = indexOf(x);
    if (xi < 0) return false;
    std::vector<chainrules::BallKey> keys;
    keys.reserve(balls.size());
    for (const auto& b : balls) keys.push_back({b->type, b->step});
    const chainrules::MatchGroup g = chainrules::findMatchGroup(keys, xi);
    if (!g.matches()) return false;
    if (!doCrush) return true;

    Ball* ahead = g.ahead >= 0 ? balls[static_cast<std::size_t>(g.ahead)].get() : nullptr;
    Ball* behind = g.behind >= 0 ? balls[static_cast<std::size_t>(g.behind)].get() : nullptr;
    // The sides must match and stand more than two spacings (50 steps) and one step apart. Three
    // balls burst from an evenly spaced chain leave 4 * 25 = 100. Only the ahead ball is queued,
    // as the one behind becomes its next neighbour once the group has gone.
    if (ahead && behind && ahead != behind && std::abs(ahead->step - behind->step) > 51 &&
        ahead->type == behind->type) {
        addBallToAttract(ahead);
        startJob("attract", &GameLine::attract);
    }

    // A copy, both because removal shifts the indexes in balls and because it keeps the balls
    // alive through the loop; hi is inclusive, hence the + 1.
    std::vector<eng::RefPtr<Ball>> group(balls.begin() + g.lo, balls.begin() + g.hi + 1);
    eng::Vec2 sum;
    for (auto& b : group) {
        dispatchEffect(b->effect);
        sum += b->getPosition();
        b->crush(false, true);
        // Collision and attract records go too, or later jobs would work on a ball no longer in
        // the chain.
        removeCollisionBall(b.get());
        removeAttractBall(b.get());
        removeFromChain(b.get());
    }
    chainmedia::playEffect("Sound/xiaochu.mp3");
    const int points = 10 * static_cast<int>(group.size());
    const eng::Vec2 centre =
        getNodeToWorldTransform().apply(sum / static_cast<float>(group.size()));
    if (GameSceneLink* link = findGameScene()) {
        link->addScore(points);
        link->addCombo(centre);
        showScorePopup(points, centre);
        link->changeEmitterBallType();
    }
    // Tested after the removal, so bursting the last ball with none left to deal starts the win.
    if (isWin()) waitwin();
    return true;
}

void GameLine::showScorePopup(int points, const eng::Vec2& world) const {
    GameSceneLink* link = findGameScene();
    eng::Node* field = link ? link->getPlayField() : nullptr;
    if (!field) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    eng::Node* digits = chainmedia::digitText(text, "temp/scorenum.png", 22, 32, '0');
    if (!digits) return;
    digits->setScale(0.8f);
    const eng::Vec2 at = field->getWorldToNodeTransform().apply(world);
    // Bursts in a row near one place would pile their points into a blur: a new one takes the place
    // of those still rising close by.
    std::vector<eng::Node*> near;
    for (eng::Node* c : field->getChildren())
        if ((c->getName() == kScorePopName || c->getName() == kScorePlusName) && c->getPosition().distance(at) < kScorePopRoom)
            near.push_back(c);
    // Collected first and removed here, so the field's child list does not change while it is
    // being walked.
    for (eng::Node* c : near) c->removeFromParent();
    digits->setName(kScorePopName);
    digits->setPosition(at);
    digits->setOpacity(0);
    field->addChild(digits, 100);
    // Builds a fresh sequence for each node, since one action cannot run on two. It lasts 0.1 +
    // 0.4 + 0.4 + 0.1 = 1 second, and the plus and digits rise in step.
    auto rise = [] {
        return eng::Sequence::create(eng::FadeIn::create(0.1f),
                                      eng::EaseBackInOut::create(eng::MoveBy::create(0.4f, eng::Vec2(0, 50))),
                                      eng::DelayTime::create(0.4f), eng::FadeOut::create(0.1f),
                                      eng::RemoveSelf::create());
    };
    if (eng::Node* plus = chainmedia::frameSprite("add.png")) {
        const float w = plus->getContentSize().width;
        const float h = digits->getContentSize().height;
        const eng::Vec2 local(-w / 2, h / 2);
        // The point is half the plus's width left of the digits, at mid-height, taken through the
        // digits' own transform. They must already be placed and added to the field for this to
        // land beside them.
        plus->setPosition(field->getWorldToNodeTransform().apply(digits->getNodeToWorldTransform().apply(local)));
        plus->setName(kScorePlusName);
        plus->setOpacity(0);
        field->addChild(plus, 100);
        plus->runAction(rise());
    }
    digits->runAction(rise());
}

void GameLine::addBallToAttract(Ball* ball) {
    Attract_ball a;
    a.ball = ball;
    a.id = ++attractSerial_;
    attracts.push_back(a);
}

void GameLine::removeAttractBall(Ball* ball) {
    std::erase_if(attracts, [ball](const Attract_ball& a) { return a.ball.get() == ball; });
}

void GameLine::attract(float) {
    // Entries may leave or join while this runs (a burst removes its balls' entries, a new gap adds
    // one): walk the entries present at the start, each found again by its id.
    std::vector<int> ids;
    ids.reserve(attracts.size());
    for (const auto& a : attracts) ids.push_back(a.id);
    std::vector<int> dropped;

    for (int id : ids) {
        // Looked up afresh for each id, as a burst may have erased or moved entries; for the same
        // reason the iterator must not be used after crush.
        auto it = std::find_if(attracts.begin(), attracts.end(), [id](const Attract_ball& a) { return a.id == id; });
        if (it == attracts.end()) continue;
        eng::RefPtr<Ball> a = it->ball;
        const int ai = indexOf(a.get());
        // The ball has left the chain, or is its last and has nothing behind to meet.
        if (ai < 0 || ai + 1 >= static_cast<int>(balls.size())) {
            dropped.push_back(id);
            continue;
        }
        eng::RefPtr<Ball> b = balls[static_cast<std::size_t>(ai + 1)];
        // Something of another colour now stands behind the ball, so the sides no longer attract.
        if (b->type != a->type) {
            dropped.push_back(id);
            continue;
        }
        // Signed: should b ever stand ahead of a, the sides count as met instead of a being drawn
        // back without end.
        const int gap = a->step - b->step;
        if (gap >= 27) {
            // Five steps a frame: with b still, a gap of 100 goes 95, 90 and so on to 30, then 25,
            // which counts as met. A gap of 26 takes a single step instead.
            it->fraction += 5;
            const int k = static_cast<int>(it->fraction);
            it->fraction -= static_cast<float>(k);
            pushBallMove(a.get(), -k);
        } else if (gap == 26) {
            pushBallMove(a.get(), -1);
        } else {
            dropped.push_back(id);
            if (!crush(a.get(), false)) {
                chainmedia::playEffect("Sound/attact.mp3");
                int j = ai;
                // Walks to the front of the joined group: with steps 300, 200, 175 and the ball at
                // 175, it stops at 200, since 100 is not below 28.
                while (j > 0 && std::abs(balls[static_cast<std::size_t>(j)]->step -
                                         balls[static_cast<std::size_t>(j - 1)]->step) < 28)
                    --j;
                addBallToRollback(balls[static_cast<std::size_t>(j)].get(), 1);
                startJob("hitRollback", &GameLine::hitRollback);
            } else {
                const int count = static_cast<int>(balls.size());
                // Finds the first ball behind that will not burst with the run. It starts at ai +
                // 2 because ai + 1 is b, already known to match, and it must come before the burst
                // shifts the indexes. Each ball is tested against a as well as its neighbour, so
                // one that pairs with its neighbour alone ends the run.
                for (int j = ai + 2; j < count; ++j) {
                    Ball* prev = balls[static_cast<std::size_t>(j - 1)].get();
                    Ball* next = balls[static_cast<std::size_t>(j)].get();
                    if (std::abs(prev->step - next->step) <= 27 && canCrush(prev, next) && canCrush(a.get(), next))
                        continue;
                    addBallToRollback(next, 2);
                    startJob("hitRollback", &GameLine::hitRollback);
                    break;
                }
                // May queue a new gap; its id is not in ids, so it waits for the next frame.
                crush(a.get(), true);
            }
        }
    }
    for (int id : dropped)
        std::erase_if(attracts, [id](const Attract_ball& e) { return e.id == id; });
    // Stops once nothing is left, so an entry added by the burst above keeps the job going.
    if (attracts.empty()) stopJob("attract");
}
